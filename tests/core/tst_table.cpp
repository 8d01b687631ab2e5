/*
 * Checks the CSV path from bytes to database and back, one layer at a time. The codec is tested
 * first on bare bytes and cell lists. Then whole files go through TableTransfer::importTable
 * against a fixture database, with a Preview standing in for the user who confirms the import.
 * Results are judged by exported text, by content dumps taken before and after, or by the prompts
 * the fixture recorded. The tests share the constant Header and the small helpers; every test that
 * touches a database builds its own fixture, so none relies on another having run.
 */
#include "controllerfixture.h"
#include "contentdump.h"
#include "schemefixture.h"

#include "core/interchange/answertable.h"
#include "core/interchange/csvcodec.h"
#include "core/interchange/tabletransfer.h"
#include "core/store/sql.h"

#include <QFile>
#include <QtTest>

// The spreadsheet round trip: the CSV text as spreadsheet programs write it, the answers table
// out of the database and back in, and what a faulty table or a turned-down preview leaves.
class TestTable : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data: that one fills the rows, and
    // the test then runs once per row, reading its columns with QFETCH. Rename both together, or
    // the test loses its rows.
    void awkwardCellsSurviveTheCodec_data();
    void awkwardCellsSurviveTheCodec();
    void filesAsSpreadsheetsSaveThemAreRead_data();
    void filesAsSpreadsheetsSaveThemAreRead();
    void brokenQuotingNamesItsLine_data();
    void brokenQuotingNamesItsLine();
    void exportImportIntoAnEmptyTargetExportsTheSame();
    void importIntoTheSameTestChangesNothingItShows();
    void importReplacesOnlyTheNamedGroupsAndIsOneUndoableStep();
    void faultyTableNamesItsLineAndChangesNothing_data();
    void faultyTableNamesItsLineAndChangesNothing();
    void turnedDownPreviewChangesNothing();
    void newGroupsNeedATarget();
};

namespace {

// Texts a spreadsheet cell may hold that a careless writer or reader would break.
const char *const AwkwardTexts =
    // (the fixture's script is split at semicolons, so the one inside a text is char(59))
    "update questions set vcQuestionMale = 'Вопрос, с запятой' || char(59) || ' и точкой с запятой', "
    "vcQuestionFemale = 'Она сказала \"да\"' where iQuestionID = 1000;"
    "update answers set vcMale = 'две' || char(13) || char(10) || 'строки', vcFemale = 'строка' || char(10) || 'LF', "
    "vcIfChecked = 'x:=1,y:=2', vcGoto = '2002', iScaleID = 1, iOrder = 1 where iAnswerID = 1;"
    "update answers set vcMale = '  пробелы по краям  ', vcFemale = '\"', iOrder = 2 where iAnswerID = 2;"
    "update questions set vcQuestionType = 'single' where iGroupID = 100;"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale) values (1005, 100, 4, 'без ответов')";

// Returns the path, or a null string when the file can't be opened or is written short. The QFile
// closes as it goes out of scope, so the bytes are flushed before the caller uses the path.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// A preview that says yes and remembers what it was shown; the target by index when given.
struct Preview
{
    bool answer = true;
    // -1 can't serve as the "leave it" value, because in TableImportState::targetIndex it already
    // means that no target is chosen.
    int target = -2; // -2: leave the default
    int shown = 0;
    TableImportState state;
    TableImportEditor editor()
    {
        // The callback holds a pointer to this Preview, so the object has to outlive the import
        // and stay where it is.
        return [this](TableImportState &s) {
            ++shown;
            if (target != -2)
                s.targetIndex = target;
            // Copied after the target is set, so the tests see the state as the importer gets it
            // back, including the chosen target.
            state = s;
            return answer;
        };
    }
};

// Taken from AnswerTable so that the good files follow its column names. The names are joined
// without quoting, which holds as long as none contains a comma, a quote or a line break. It is
// built before main runs, so header() must not need an application object.
const QByteArray Header = AnswerTable::header().join(QLatin1Char(',')).toUtf8() + "\r\n";

}

void TestTable::awkwardCellsSurviveTheCodec_data()
{
    QTest::addColumn<QString>("cell");
    QTest::newRow("plain") << QStringLiteral("простой текст");
    QTest::newRow("comma") << QStringLiteral("a,b");
    QTest::newRow("semicolon") << QStringLiteral("a;b");
    QTest::newRow("quotes") << QStringLiteral("он сказал \"да\"");
    QTest::newRow("only a quote") << QStringLiteral("\"");
    QTest::newRow("starts with a quote") << QStringLiteral("\"начало");
    QTest::newRow("CR LF inside") << QStringLiteral("раз\r\nдва");
    QTest::newRow("LF inside") << QStringLiteral("раз\nдва");
    QTest::newRow("lone CR inside") << QStringLiteral("раз\rдва");
    QTest::newRow("blank line inside") << QStringLiteral("раз\n\nдва");
    QTest::newRow("spaces around") << QStringLiteral("  поля  ");
    // A null QString compares equal to an empty one, so it doesn't matter which of the two the
    // reader returns.
    QTest::newRow("empty") << QString();
    QTest::newRow("everything") << QStringLiteral("\"a\",;\r\n\"\"");
}

// Whatever a cell holds comes back the same, next to cells before and after it, on a row
// before and after others.
void TestTable::awkwardCellsSurviveTheCodec()
{
    QFETCH(QString, cell);
    // The cell stands in the middle of a row, alone in a row, and last after an empty cell, so an
    // error at either edge of a row shows up as well as one between separators.
    const QList<QStringList> rows{{QStringLiteral("до"), cell, QStringLiteral("после")},
                                  {cell},
                                  {QString(), cell}};
    const QByteArray bytes = CsvCodec::write(rows);
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding; without it
    // Cyrillic text may be read in a local code page.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    const CsvCodec::Parsed back = CsvCodec::read(bytes);
    QVERIFY2(back.ok(), qPrintable(back.error));
    QList<QStringList> cells;
    for (const CsvCodec::Record &r : back.records)
        cells << r.cells;
    // A row of one empty cell is a blank line, which reading skips.
    QList<QStringList> expected = rows;
    // Index 1 is the row holding the cell alone. The third row is then two empty cells, but its
    // separator keeps it from being a blank line, so it stays.
    if (cell.isEmpty())
        expected.removeAt(1);
    QCOMPARE(cells, expected);
}

void TestTable::filesAsSpreadsheetsSaveThemAreRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<int>>("lines");
    const QList<QStringList> two{{"a", "b c"}, {"1", "2"}};
    QTest::newRow("LF, no mark") << QByteArray("a,b c\n1,2\n") << two << QList<int>{1, 2};
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: joined up, the "a" would become part of \xBF.
    QTest::newRow("CR LF, mark") << QByteArray("\xEF\xBB\xBF" "a,b c\r\n1,2\r\n") << two << QList<int>{1, 2};
    QTest::newRow("no line end at the end") << QByteArray("a,b c\r\n1,2") << two << QList<int>{1, 2};
    // read() is given no separator, so it has to find out from the bytes that this file uses
    // semicolons.
    QTest::newRow("semicolons of a comma-decimal language")
        << QByteArray("a;b c\r\n1;2\r\n") << two << QList<int>{1, 2};
    // Once the semicolon is the separator, a comma is plain text even without quotes: 1,5 stays
    // one cell.
    QTest::newRow("a comma in a semicolon file") << QByteArray("a;\"b c\"\r\n1,5;2\r\n")
                                                 << QList<QStringList>{{"a", "b c"}, {"1,5", "2"}} << QList<int>{1, 2};
    QTest::newRow("blank lines skipped") << QByteArray("a,b c\r\n\r\n1,2\r\n\r\n") << two << QList<int>{1, 3};
    QTest::newRow("a line break in a cell moves the lines after it")
        << QByteArray("\"x\ny\",z\n1,2\n") << QList<QStringList>{{"x\ny", "z"}, {"1", "2"}} << QList<int>{1, 3};
    QTest::newRow("quoted empty cells") << QByteArray("\"\",\"\"\n") << QList<QStringList>{{"", ""}} << QList<int>{1};
    // A quote opens a quoted cell only as its first character; further in, as after the 5, it is
    // ordinary text.
    QTest::newRow("a quote inside an unquoted cell stays")
        << QByteArray("5\" screen,b\n") << QList<QStringList>{{"5\" screen", "b"}} << QList<int>{1};
}

void TestTable::filesAsSpreadsheetsSaveThemAreRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, lines);
    const CsvCodec::Parsed parsed = CsvCodec::read(bytes);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    QList<QStringList> cells;
    QList<int> at;
    for (const CsvCodec::Record &r : parsed.records) {
        cells << r.cells;
        at << r.line;
    }
    QCOMPARE(cells, rows);
    QCOMPARE(at, lines);
}

void TestTable::brokenQuotingNamesItsLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::newRow("never closed") << QByteArray("a,b\n1,\"open\n2,3\n") << 2;
    QTest::newRow("text after the closing quote") << QByteArray("a,b\n1,2\n\"x\"y,3\n") << 3;
    QTest::newRow("after a cell of two lines") << QByteArray("\"a\nb\",c\n\"x\"y,3\n") << 3;
}

void TestTable::brokenQuotingNamesItsLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    const CsvCodec::Parsed parsed = CsvCodec::read(bytes);
    QVERIFY(!parsed.ok());
    QCOMPARE(parsed.errorLine, line);
}

// Compares exported text instead of database rows, since ids need not agree between the two
// databases. Scales travel by name, so the target database must already have the scale "S": the
// import refuses an unknown one.
void TestTable::exportImportIntoAnEmptyTargetExportsTheSame()
{
    // Belongs to the test and not to the source fixture, which is gone once the block below ends,
    // while the file is still needed.
    TestFolder scratch;
    QString text;
    {
        // The added semicolon ends the script's last statement; without it that statement would
        // run into the first update.
        ControllerFixture source(QString::fromUtf8(SchemeFixture::Script) + QLatin1Char(';')
                                 + QString::fromUtf8(AwkwardTexts));
        text = QString::fromUtf8(AnswerTable::exportBytes(source.controller().database()));
    }
    // The awkward texts are really there, and a list member has its own position.
    QVERIFY(text.contains(QStringLiteral("\"Она сказала \"\"да\"\"\"")));
    QVERIFY(text.contains(QStringLiteral("\"две\r\nстроки\"")));
    // The commas on both sides make this match a whole cell and not part of a longer text.
    QVERIFY(text.contains(QStringLiteral(",3.1,")));
    const QString file = writeFile(scratch.file(QStringLiteral("answers.csv")), text.toUtf8());
    QVERIFY(!file.isEmpty());

    // Another test with the same scale and one target that has no groups yet.
    ControllerFixture target(QStringLiteral("insert into motivations (vcMotivationText, vcMotivationName) values ('M', 'm');"
                                            "insert into targets (iMotivationID, vcTargetText, vcTargetName) values (1, 'T', 't');"
                                            "insert into scales (vcScaleName) values ('S')"));
    Preview preview;
    QVERIFY2(TableTransfer::importTable(target.controller(), target.prompts(), file, preview.editor()),
             qPrintable(target.prompts().asked.join(QLatin1Char('\n'))));
    QCOMPARE(preview.state.targetIndex, 0); // the only target
    QVERIFY(target.prompts().ofKind(QStringLiteral("error")).isEmpty());
    // Equal text means that line breaks, quotes, outer spaces, jumps, scales and order all came
    // through both directions.
    QCOMPARE(QString::fromUtf8(AnswerTable::exportBytes(target.controller().database())), text);
}

void TestTable::importIntoTheSameTestChangesNothingItShows()
{
    ControllerFixture f(QString::fromUtf8(SchemeFixture::Script) + QLatin1Char(';') + QString::fromUtf8(AwkwardTexts));
    const QByteArray exported = AnswerTable::exportBytes(f.controller().database());
    const QString file = writeFile(f.folder().file(QStringLiteral("answers.csv")), exported);
    Preview preview;
    QVERIFY2(TableTransfer::importTable(f.controller(), f.prompts(), file, preview.editor()),
             qPrintable(f.prompts().asked.join(QLatin1Char('\n'))));
    QCOMPARE(AnswerTable::exportBytes(f.controller().database()), exported);
    // Every group is named and none is made, retitled or changes its counts.
    QCOMPARE(preview.state.groups.size(), 4);
    for (const TableImportState::Group &g : preview.state.groups) {
        QVERIFY(!g.created);
        QVERIFY2(!g.retitled, qPrintable(g.code));
        QCOMPARE(g.questionsAfter, g.questionsBefore);
        QCOMPARE(g.answersAfter, g.answersBefore);
    }
}

// The rows of group 2000 take the place of its questions, a code no group has makes a group under
// the chosen target, every other group keeps its questions; undo puts all of it back in one step,
// and redo makes it again.
void TestTable::importReplacesOnlyTheNamedGroupsAndIsOneUndoableStep()
{
    ControllerFixture f(QString::fromUtf8(SchemeFixture::Script));
    // The undo log and the views are set up before the import, as the test later checks both undo
    // and the scheme tree. The dump follows them, so undo is measured against the state just
    // before the import.
    f.controller().undoLog().install();
    f.loadViews();
    const QStringList before = contentDump(f.controller().database());
    // The second row repeats position 1 with no question text, so it adds an answer to "Первый"
    // instead of a question: 1 question, 2 answers. Group 2500 lists position 2 before 1 to show
    // that the position column decides the order, not the order of rows. "Второй" has no answer
    // text and gets no answer.
    const QString file = writeFile(
        f.folder().file(QStringLiteral("answers.csv")),
        Header
            + QStringLiteral("2000,Новое название,1,,Первый,,да,,,2500,S\r\n"
                             "2000,Новое название,1,,,,нет,,,,\r\n"
                             "2500,Новая,2,,Второй,,,,,,\r\n"
                             "2500,Новая,1,,Первый новой,,ok,,,,\r\n")
                  .toUtf8());
    Preview preview;
    // An index into the preview's list of targets, not an id; the target's id is 20, as checked
    // below.
    preview.target = 2; // T20
    QVERIFY(TableTransfer::importTable(f.controller(), f.prompts(), file, preview.editor()));

    QCOMPARE(preview.state.summaryLines(),
             (QStringList{QStringLiteral("2000 «Новое название»: вопросы заменяются: вопросов было 4, станет 1; ответов "
                                         "было 4, станет 2; название меняется"),
                          QStringLiteral("2500 «Новая»: новая группа, вопросов 2, ответов 1")}));
    const QSqlDatabase db = f.controller().database();
    // The left join keeps "Второй", whose answer columns come out NULL for want of an answer. An
    // answer that exists but has no jump or scale holds an empty string and -1 instead. Sorting by
    // iGroupID expects the new group to get a larger id than the old one.
    QCOMPARE(TestFolder::rows(f.db(), "select g.vcGroupText, q.iOrder, q.vcQuestionMale, a.vcMale, a.vcGoto, a.iScaleID "
                                      "from groups g join questions q on q.iGroupID = g.iGroupID "
                                      "left join answers a on a.iQuestionID = q.iQuestionID "
                                      "where g.vcGroupCaption in ('2000', '2500') order by g.iGroupID, q.iOrder, a.iOrder"),
             (QStringList{"Новое название|1|Первый|да|2500|1", "Новое название|1|Первый|нет||-1",
                          "Новая|1|Первый новой|ok||-1", "Новая|2|Второй|NULL|NULL|NULL"}));
    QCOMPARE(TestFolder::rows(f.db(), "select iTargetID from groups where vcGroupCaption = '2500'"), QStringList{"20"});
    // The old members of 2000's list went with it; the other groups' rows are all still there.
    QCOMPARE(TestFolder::rows(f.db(), "select count(*) from questions where iQuestionID in (1000, 1001, 1002, 1003)"),
             QStringList{"0"});
    // Here 2000 is a question id, not the group code used in the file.
    QCOMPARE(TestFolder::rows(f.db(), "select iQuestionID from questions where iQuestionID in (1004, 1100, 2000)"),
             (QStringList{"1004", "1100", "2000"}));
    // The scheme tree follows: the new group is under its target.
    const int made = Sql::scalar(db, QStringLiteral("select iGroupID from groups where vcGroupCaption = '2500'")).toInt();
    const QModelIndex node = f.controller().schemeTree().findFirst(SchemeNodeData::Group, made);
    QVERIFY(node.isValid());
    QCOMPARE(f.controller().schemeTree().nodeData(node.parent()).ID, 20);

    QCOMPARE(f.controller().undoLog().undoLabel(), QStringLiteral("импорт из таблицы"));
    const QStringList after = contentDump(db);
    // A single call has to restore everything; an import logged as several steps would leave part
    // of its changes in the dump.
    f.controller().undo();
    QCOMPARE(contentDump(db), before);
    // Searched for again instead of reusing node, because a QModelIndex isn't valid once the model
    // has changed.
    QVERIFY(!f.controller().schemeTree().findFirst(SchemeNodeData::Group, made).isValid());
    f.controller().redo();
    QCOMPARE(contentDump(db), after);
}

void TestTable::faultyTableNamesItsLineAndChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray good = "2000,G,1,,q,,a,,,,\r\n";
    // The column goes together with its comma, leaving 10 names, and the row below has 10 cells as
    // well. The missing column is then the only fault, not a wrong cell count.
    QByteArray noJump = Header;
    noJump.replace(",Переход", "");
    QTest::newRow("missing column") << noJump + "2000,G,1,,q,,a,,,\r\n"
                                    << QStringLiteral("Строка 1: нет столбца «Переход»");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("Строка 1: нет строки с названиями столбцов");
    QTest::newRow("row too short") << Header + good + "2000,G,2,,q,,a,,,\r\n"
                                   << QStringLiteral("Строка 3: ячеек 10, а столбцов 11");
    QTest::newRow("row too long") << Header + good + good + "2000,G,2,,q,,a,,,,,\r\n"
                                  << QStringLiteral("Строка 4: ячеек 12, а столбцов 11");
    QTest::newRow("unknown type") << Header + good + "2000,G,2,радио,q,,a,,,,\r\n"
                                  << QStringLiteral("Строка 3: неизвестный тип вопроса «радио»");
    QTest::newRow("unknown scale") << Header + "2000,G,1,,q,,a,,,,Нет такой\r\n"
                                   << QStringLiteral("Строка 2: нет шкалы «Нет такой»");
    QTest::newRow("bad position") << Header + "2000,G,первый,,q,,a,,,,\r\n"
                                  << QStringLiteral("Строка 2: неверный номер вопроса «первый»");
    // Zero is a number but no position; positions count from 1.
    QTest::newRow("position zero") << Header + "2000,G,0,,q,,a,,,,\r\n"
                                   << QStringLiteral("Строка 2: неверный номер вопроса «0»");
    // A code made of spaces alone counts as missing, although outer spaces in texts are kept.
    QTest::newRow("no group code") << Header + good + " ,G,1,,q,,a,,,,\r\n"
                                   << QStringLiteral("Строка 3: не указан код группы");
    QTest::newRow("after a cell of three lines") << Header + "2000,G,1,,\"a\nb\nc\",,a,,,,\r\n2000,G,2,x,q,,a,,,,\r\n"
                                                 << QStringLiteral("Строка 5: неизвестный тип вопроса «x»");
    // A fault found by the codec reaches the user in the same form as one found in the table's
    // contents.
    QTest::newRow("unclosed quote") << Header + good + "2000,\"G,1,,q,,a,,,,\r\n"
                                    << QStringLiteral("Строка 3: кавычка не закрыта до конца файла");
}

void TestTable::faultyTableNamesItsLineAndChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    ControllerFixture f(QString::fromUtf8(SchemeFixture::Script));
    const QStringList before = contentDump(f.controller().database());
    const QString file = writeFile(f.folder().file(QStringLiteral("bad.csv")), bytes);
    Preview preview;
    QVERIFY(!TableTransfer::importTable(f.controller(), f.prompts(), file, preview.editor()));
    // The table is checked in full before the preview opens, so nobody is asked to confirm an
    // import that can't be done.
    QCOMPARE(preview.shown, 0);
    // Comparing the whole list also proves that exactly one error was shown. An entry reads kind,
    // title and message, parted by bars.
    QCOMPARE(f.prompts().ofKind(QStringLiteral("error")), QStringList{QStringLiteral("error|Импорт из таблицы|") + message});
    QCOMPARE(contentDump(f.controller().database()), before);
}

void TestTable::turnedDownPreviewChangesNothing()
{
    ControllerFixture f(QString::fromUtf8(SchemeFixture::Script));
    const QStringList before = contentDump(f.controller().database());
    const QString file = writeFile(f.folder().file(QStringLiteral("a.csv")), Header + "2000,G,1,,q,,a,,,,\r\n");
    Preview preview;
    preview.answer = false;
    // Declining returns false just as a fault does; the count below shows that the preview was
    // really reached.
    QVERIFY(!TableTransfer::importTable(f.controller(), f.prompts(), file, preview.editor()));
    QCOMPARE(preview.shown, 1);
    QCOMPARE(contentDump(f.controller().database()), before);
}

void TestTable::newGroupsNeedATarget()
{
    ControllerFixture f(QString::fromUtf8(SchemeFixture::Script));
    const QStringList before = contentDump(f.controller().database());
    // No group has the code 7777, so the import would have to make one. A file that names only
    // existing groups needs no target, as the import into the same test shows.
    const QString file = writeFile(f.folder().file(QStringLiteral("a.csv")), Header + "7777,G,1,,q,,a,,,,\r\n");
    Preview preview; // three targets and none focused: no default
    QVERIFY(!TableTransfer::importTable(f.controller(), f.prompts(), file, preview.editor()));
    // With a single target the default is index 0; with several and none focused it stays -1, and
    // saying yes to the preview isn't enough.
    QCOMPARE(preview.state.targetIndex, -1);
    QCOMPARE(f.prompts().ofKind(QStringLiteral("error")),
             QStringList{QStringLiteral("error|Импорт из таблицы|Не выбрана цель для новых групп")});
    QCOMPARE(contentDump(f.controller().database()), before);
}

// Runs under a QCoreApplication, so no display is needed. The moc file is included after it
// because a Q_OBJECT class defined in a .cpp needs its generated code in the same source file.
QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"
