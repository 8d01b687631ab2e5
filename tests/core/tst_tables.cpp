/*
 * Tests column widths, the mapping between question type codes and captions, and how a dictionary
 * table stores, drops and deletes rows. The column and type tests are table-driven: a function
 * ending in _data supplies named rows and the function of the same name runs once per row. The
 * dictionary tests build a fixture over a fresh database file, move the cursor, edit cells and
 * call the table directly. They then compare what the table shows with what a query on the file
 * returns and with the questions the scripted prompts recorded, so a row that is shown but not yet
 * stored can be told from a stored one.
 */
#include "core/questions/questiontypes.h"
#include "core/workspace/columnfitting.h"
#include "core/editor/dictionarytable.h"
#include "core/store/contentdatabase.h"
#include "scriptedprompts.h"
#include "testfolder.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QtTest>

#include <memory>

namespace {

// The functions dictionary of a fresh file holding "sum" (row 0) and "avg" (row 1), read into a
// table under the model tester, with its cursor on no row.
struct Dictionary
{
    // Declared first, so it is destroyed last. The destructor's body runs before any member goes,
    // so the connection to the file in this folder is closed while the folder object still exists.
    TestFolder folder;
    ScriptedPrompts prompts;
    std::unique_ptr<DictionaryTable> table;
    std::unique_ptr<QAbstractItemModelTester> tester;
    // Stays -1 until the constructor has looked the field up; shown, moveCursorTo and type address
    // their cells through it.
    int name = -1;

    // The order counts: the database must exist before rows can go into it, and the rows must be
    // there before select reads them. The inserts give no iFunctionID, so the keys follow the
    // order of insertion and "sum" comes before "avg".
    Dictionary()
    {
        ContentDatabase::openOrCreate(folder.databasePath());
        TestFolder::exec(folder.databasePath(),
                         "insert into functions (vcFunctionName, vcFunctionCaption) values ('sum', 'Сумма');"
                         "insert into functions (vcFunctionName, vcFunctionCaption) values ('avg', 'Среднее')");
        table = std::make_unique<DictionaryTable>(QStringLiteral("functions"), ContentDatabase::connection(), prompts);
        table->select();
        tester = std::make_unique<QAbstractItemModelTester>(table.get());
        name = table->fieldIndex(QStringLiteral("vcFunctionName"));
    }
    ~Dictionary()
    {
        // The tester watches the table and the table works on the connection, so they are taken
        // down in that order before the connection closes.
        tester.reset();
        table.reset();
        ContentDatabase::close();
    }
    // The rows in the file, "name|caption" in key order.
    QStringList stored() const
    {
        // Reads by path with a query of its own instead of asking the table, so an edit still
        // pending in the table does not show up here. A caption left unset comes back as "NULL",
        // as in "max|NULL".
        return TestFolder::rows(folder.databasePath(),
                                "select vcFunctionName, vcFunctionCaption from functions order by iFunctionID");
    }
    // The names the table shows, in its order; a new row shows as "*".
    QStringList shown() const
    {
        QStringList out;
        // With no new row newRow() is -1, which equals no row number, so each row then shows its
        // name.
        for (int row = 0; row < table->rowCount(); ++row)
            out << (row == table->newRow() ? QStringLiteral("*") : table->index(row, name).data().toString());
        return out;
    }
    // NoUpdate leaves the selection alone and changes just the current index; that change is what
    // makes the table settle the row being left.
    void moveCursorTo(int row) { table->cursor()->setCurrentIndex(table->index(row, name), QItemSelectionModel::NoUpdate); }
    // What a cell editor closed on the field hands in.
    void type(int row, const QString &text) { QVERIFY(table->setData(table->index(row, name), text)); }
};

// The form in which ScriptedPrompts records a question: its kind, its title and its text, joined
// by bars. deletion() compares it with the recorded list.
const QString DeleteQuestion = QStringLiteral("confirm|Подтверждение|Удалить запись?");

}

// The small rules the windows rely on: column fitting, question type codes, and what a
// dictionary grid stores, drops and asks about.
class TestTables : public QObject
{
    Q_OBJECT

private slots:
    void columnFitting_data();
    void columnFitting();
    void widerWindowWidensNameColumns();
    void questionTypes_data();
    void questionTypes();

    void untouchedNewRowNeverReachesTheFile_data();
    void untouchedNewRowNeverReachesTheFile();
    void typedNewRowIsStoredWhenTheCursorLeaves();
    void addingStoresThePendingEditFirst();
    void deletion_data();
    void deletion();
    void deletingFromAnEmptyTableDoesNothing();
};

// The expected scales widths follow (width - 178) / 2 in whole numbers for the first two columns
// and a fixed 140 for the third: 678 gives 250, 679 gives 250.5 cut to 250, and 100 gives -39, so
// a window that is too narrow yields negative widths. For functions, the 3 extra pixels of 439
// over 436 add one to the last column and are lost to rounding in the other two.
void TestTables::columnFitting_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("columns");
    QTest::newRow("scales even") << "scales" << 678 << QList<int>{250, 250, 140};
    QTest::newRow("scales odd truncates") << "scales" << 679 << QList<int>{250, 250, 140};
    QTest::newRow("scales narrower than fixed part") << "scales" << 100 << QList<int>{-39, -39, 140};
    QTest::newRow("functions") << "functions" << 436 << QList<int>{100, 120, 180};
    QTest::newRow("functions truncates") << "functions" << 439 << QList<int>{100, 120, 181};
    QTest::newRow("question types") << "types" << 437 << QList<int>{100, 300};
}

void TestTables::columnFitting()
{
    QFETCH(QString, grid);
    QFETCH(int, width);
    QFETCH(QList<int>, columns);
    // A grid name other than "scales" and "functions" falls through to the question type columns,
    // so a misspelt name in the data would be measured against the wrong function.
    const QList<int> actual = grid == "scales"      ? ColumnFitting::scalesColumns(width)
                              : grid == "functions" ? ColumnFitting::functionColumns(width)
                                                    : ColumnFitting::questionTypeColumns(width);
    QCOMPARE(actual, columns);
}

void TestTables::widerWindowWidensNameColumns()
{
    // The windows differ by 178 pixels, which the two name columns share: 89 each. The third
    // column takes none of it.
    const QList<int> before = ColumnFitting::scalesColumns(600);
    const QList<int> after = ColumnFitting::scalesColumns(778);
    QCOMPARE(after[0] - before[0], 89);
    QCOMPARE(after[1] - before[1], 89);
    QCOMPARE(after[2], before[2]);
}

void TestTables::questionTypes_data()
{
    // An icon of -1 marks a code that is not known; questionTypes() uses it to choose which way
    // back from the caption it expects.
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("caption");
    QTest::newRow("single") << "single" << 5 << "Один выбор";
    QTest::newRow("enum with blanks and capitals") << "  ENUM " << 1 << "Выбор из списка";
    QTest::newRow("value-bar") << "value-bar[1..10]" << 0 << "Несколько значений от 1 до 10";
    QTest::newRow("click-range") << "Click-Range" << 4 << "Диапазон значений";
    QTest::newRow("unknown code passes through") << "slider" << -1 << "slider";
}

void TestTables::questionTypes()
{
    QFETCH(QString, code);
    QFETCH(int, icon);
    QFETCH(QString, caption);
    QCOMPARE(QuestionTypes::questionTypeIcon(code), icon);
    QCOMPARE(QuestionTypes::QuestionTypeCaption(code), caption);
    // For a known type the caption leads back to the code in its plain form, without blanks or
    // capitals: "  ENUM " comes back as "enum". The bounds of value-bar[1..10] must survive the
    // trip through the caption. An unknown code is its own caption and comes back unchanged.
    if (icon >= 0)
        QCOMPARE(QuestionTypes::QuestionTypeCode(caption), code.trimmed().toLower());
    else
        QCOMPARE(QuestionTypes::QuestionTypeCode(caption), code);
}

void TestTables::untouchedNewRowNeverReachesTheFile_data()
{
    // Names the step taken after the new row was added. A word the test does not compare with ends
    // in its last branch, which is how "discard" is handled.
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("cursor leaves") << "cursor" << QStringList{"sum", "avg"};
    QTest::newRow("added again") << "add" << QStringList{"*", "sum", "avg"};
    QTest::newRow("posted") << "post" << QStringList{"sum", "avg"};
    QTest::newRow("cell editor closed on it, then posted") << "editor" << QStringList{"sum", "avg"};
    QTest::newRow("text typed and taken out again") << "cleared" << QStringList{"sum", "avg"};
    QTest::newRow("page left") << "discard" << QStringList{"sum", "avg"};
}

void TestTables::untouchedNewRowNeverReachesTheFile()
{
    QFETCH(QString, then);
    QFETCH(QStringList, shown);
    Dictionary d;
    QCOMPARE(d.table->addRow(0), 0);
    d.moveCursorTo(0);
    // Arriving on it, or a cell editor closing on it, stores nothing yet and keeps the row.
    QVERIFY(d.table->submit());
    QCOMPARE(d.shown(), (QStringList{"*", "sum", "avg"}));
    QVERIFY(d.table->isUntouched(0));

    if (then == "cursor") {
        // The new row sits at 0, so row 2 is "avg". Leaving the untouched row drops it without
        // storing anything.
        d.moveCursorTo(2);
    } else if (then == "add") {
        // The first new row is taken back before the second goes in, which is why one "*" is
        // expected and not two.
        QCOMPARE(d.table->addRow(0), 0);
    } else if (then == "post") {
        QVERIFY(d.table->post());
    } else if (then == "editor") {
        // Empty text set on the still empty cell is accepted but does not count as a touch, so
        // post drops the row.
        d.type(0, "");
        QVERIFY(d.table->isUntouched(0));
        QVERIFY(d.table->post());
    } else if (then == "cleared") {
        // Typed text makes the row count as touched. Once it is taken out again, post drops the
        // row instead of storing one with an empty name.
        d.type(0, "max");
        QVERIFY(!d.table->isUntouched(0));
        d.type(0, "");
        QVERIFY(d.table->post());
    } else {
        QVERIFY(d.table->discardUntouchedNewRow());
    }
    QCOMPARE(d.shown(), shown);
    QCOMPARE(d.stored(), (QStringList{"sum|Сумма", "avg|Среднее"}));
    QVERIFY(d.prompts.asked.isEmpty());
}

void TestTables::typedNewRowIsStoredWhenTheCursorLeaves()
{
    Dictionary d;
    QCOMPARE(d.table->addRow(1), 1);
    d.moveCursorTo(1);
    d.type(1, "max");
    QVERIFY(!d.table->isUntouched(1));
    // Refused because the row holds typed text; the row and its text stay in the table, and the
    // file still has two rows.
    QVERIFY(!d.table->discardUntouchedNewRow());
    QCOMPARE(d.stored(), (QStringList{"sum|Сумма", "avg|Среднее"}));
    // The move away stores the row. In the file "max" comes last by key, although the table shows
    // it at row 1, between the other two.
    d.moveCursorTo(0);
    QCOMPARE(d.stored(), (QStringList{"sum|Сумма", "avg|Среднее", "max|NULL"}));
    QCOMPARE(d.table->newRow(), -1);
    // Stored, it is an ordinary row: an edit of it is stored in its turn, not taken for new.
    d.moveCursorTo(1);
    d.type(1, "");
    QCOMPARE(d.table->newRow(), -1);
    QVERIFY(d.table->post());
    // Emptying the name of a stored row is an ordinary edit: the file gets an empty name, not
    // NULL, and the row is kept.
    QCOMPARE(d.stored(), (QStringList{"sum|Сумма", "avg|Среднее", "|NULL"}));
}

void TestTables::addingStoresThePendingEditFirst()
{
    Dictionary d;
    d.moveCursorTo(1);
    d.type(1, "mean");
    QCOMPARE(d.table->addRow(0), 0);
    QCOMPARE(d.stored(), (QStringList{"sum|Сумма", "mean|Среднее"}));
    // Below an untouched new row: taking it back moves the place up by one.
    QCOMPARE(d.table->addRow(2), 1);
    // Before the call the table read "*", "sum", "mean", so place 2 meant in front of "mean". With
    // the "*" gone, that place is 1.
    QCOMPARE(d.shown(), (QStringList{"sum", "*", "mean"}));
    QCOMPARE(d.table->addRow(99), 2);  // kept within the table
    // The untouched row at 1 went first, leaving two rows; 99 was then cut down to 2, the end of
    // the table.
    QCOMPARE(d.shown(), (QStringList{"sum", "mean", "*"}));
    QVERIFY(d.prompts.asked.isEmpty());
}

void TestTables::deletion_data()
{
    // The answer is queued in each case, even where no question is expected. The untouched new row
    // deleted by key has the answer No and still goes, which shows that nobody was asked. The last
    // column is the file right after the call, before anything pending is posted.
    QTest::addColumn<QString>("row");  // "stored", "new" or "typed new"
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("stored");
    const QStringList both{"sum|Сумма", "avg|Среднее"};
    QTest::newRow("button, stored row: at once") << "stored" << false << true << QStringList() << true
                                                 << QStringList{"sum|Сумма"};
    QTest::newRow("key, stored row, Yes") << "stored" << true << true << QStringList{DeleteQuestion} << true
                                          << QStringList{"sum|Сумма"};
    QTest::newRow("key, stored row, No") << "stored" << true << false << QStringList{DeleteQuestion} << false
                                         << both;
    QTest::newRow("button, new row: taken back") << "new" << false << true << QStringList() << true << both;
    QTest::newRow("key, untouched new row: taken back unasked") << "new" << true << false << QStringList() << true
                                                                << both;
    QTest::newRow("button, typed new row: taken back") << "typed new" << false << true << QStringList() << true
                                                       << both;
    QTest::newRow("key, typed new row, Yes") << "typed new" << true << true << QStringList{DeleteQuestion} << true
                                             << both;
    QTest::newRow("key, typed new row, No") << "typed new" << true << false << QStringList{DeleteQuestion} << false
                                            << both;
}

void TestTables::deletion()
{
    QFETCH(QString, row);
    QFETCH(bool, confirmed);
    QFETCH(bool, answer);
    QFETCH(QStringList, asked);
    QFETCH(bool, deleted);
    QFETCH(QStringList, stored);
    Dictionary d;
    // Row 1 is "avg" in the stored cases. In the others a new row is put in at 1 and "avg" moves
    // down to 2.
    int target = 1;
    if (row != "stored") {
        target = d.table->addRow(1);
        d.moveCursorTo(target);
        if (row == "typed new")
            d.type(target, "max");
    }
    d.prompts.confirmations << answer;
    const DictionaryTable::Deletion how =
        confirmed ? DictionaryTable::Deletion::Confirmed : DictionaryTable::Deletion::AtOnce;
    QCOMPARE(d.table->deleteRow(target, how), deleted);
    QCOMPARE(d.prompts.asked, asked);
    QCOMPARE(d.stored(), stored);
    // Deleting a stored row leaves 2 - 1 = 1; taking back a new one leaves 2; a refused deletion
    // leaves 2 for a stored row and 2 + 1 = 3 for a new one.
    QCOMPARE(d.table->rowCount(), deleted ? 2 - int(row == "stored") : 2 + int(row != "stored"));
    // Whatever is left pending is stored as it stands.
    QVERIFY(d.table->post());
    // A typed new row whose deletion was refused is still pending, so post stores it and the file
    // grows from 2 rows to 3. In the other cases there is nothing left to store.
    QCOMPARE(d.stored().size(), stored.size() + int(!deleted && row == "typed new"));
}

void TestTables::deletingFromAnEmptyTableDoesNothing()
{
    Dictionary d;
    // Row 0 both times: once "sum" is gone, "avg" has moved up into its place.
    QVERIFY(d.table->deleteRow(0, DictionaryTable::Deletion::AtOnce));
    QVERIFY(d.table->deleteRow(0, DictionaryTable::Deletion::AtOnce));
    QCOMPARE(d.table->rowCount(), 0);
    // On an empty table row 0 is as invalid as -1. The call reports false and asks nothing, even
    // in the Confirmed form, for which no answer is queued here.
    QVERIFY(!d.table->deleteRow(0, DictionaryTable::Deletion::AtOnce));
    QVERIFY(!d.table->deleteRow(0, DictionaryTable::Deletion::Confirmed));
    QVERIFY(!d.table->deleteRow(-1, DictionaryTable::Deletion::AtOnce));
    QCOMPARE(d.stored(), QStringList());
    QVERIFY(d.prompts.asked.isEmpty());
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the test class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"
