/*
 * Checks how groups, questions and answers are duplicated, cut, pasted, typed in as lines and kept
 * as named sets. Rules on codes and text are tested by direct calls over a ControllerFixture;
 * commands go through Editor, which focuses an item, runs the command as one undoable step and
 * turns the database and both trees into lists of text. Comparing those lists before the command,
 * after it and after undo shows that database, views and history agree. Fragments travel as bytes:
 * read by FragmentStore, written and read back by FragmentXml, then pasted, in some tests between
 * the editor's database and an OtherDatabase.
 */
#include "contentdump.h"
#include "controllerfixture.h"
#include "schemefixture.h"
#include "scriptedprompts.h"

#include "core/interchange/testxmlwriter.h"
#include "core/platform/windows1251.h"
#include "core/reuse/answerlines.h"
#include "core/reuse/answersetstore.h"
#include "core/reuse/fragmentstore.h"
#include "core/reuse/fragmentxml.h"
#include "core/reuse/reusecommands.h"
#include "core/scheme/groupcodes.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"
#include "core/undo/undoablecommand.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <memory>
namespace {

// Jumps for the scheme fixture: group 100 ("2000") has answers leading to itself (one on a
// list member, one with spaces around the code) and elsewhere; other groups lead to "2000" too.
const QString Jumps = QStringLiteral(
    ";update answers set vcGoto = '2000' where iAnswerID in (1, 4, 5);"
    "update answers set vcGoto = ' 2000 ' where iAnswerID = 2;"
    "update answers set vcGoto = '2003' where iAnswerID = 3;"
    "update answers set vcGoto = '20000' where iAnswerID = 6");

// Gives "key=goto" for each answer in key order, so a place in the list is fixed: at(2) is answer
// 3 in the scheme fixture. Spaces in the stored code are kept, which lets a test see whether they
// were trimmed.
QStringList gotos(const QSqlDatabase &db)
{
    QStringList out;
    QSqlQuery q = Sql::run(db, QStringLiteral("select iAnswerID, vcGoto from answers order by iAnswerID"));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return out;
}


using From = ReuseCommands::From;

// The scheme tree, one line per node: "kind:key:caption", indented by depth.
QStringList schemeLines(const SchemeTreeModel &model, const QModelIndex &parent = {}, int depth = 0)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        const SchemeNodeData d = model.nodeData(i);
        // The caption is filled in last, so a "%1" inside it is not taken for a placeholder.
        out << QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("%1:%2:%3").arg(d.Kind).arg(d.ID).arg(d.Caption);
        // The children go right behind their parent, so the list follows the tree from top to
        // bottom, and moving a node changes the list even if the set of nodes stays the same.
        out << schemeLines(model, i, depth + 1);
    }
    return out;
}

// The question tree, one line per row: "kind:key texts goto", indented by depth.
QStringList questionLines(const QuestionTreeModel &model, const QModelIndex &parent = {}, int depth = 0)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        const RQuestionTreeRow row = model.row(i);
        // The fields stand in a fixed order: question text, answer text, jump, calculation, scale
        // key. An answer "b" that jumps to " 2000 " with no calculation and no scale ends in "||b|
        // 2000 ||0": the question text before the first of these fields is empty, and 0 stands for
        // no scale.
        out << QString(depth * 2, QLatin1Char(' '))
                   + QStringList{QStringLiteral("%1:%2").arg(row.RowKind).arg(row.RowID), row.QuestionMale,
                                 row.AnswerMale, row.AnswerGoto, row.AnswerCalc, QString::number(row.ScaleID)}
                         .join(QLatin1Char('|'));
        out << questionLines(model, i, depth + 1);
    }
    return out;
}

// The question tree without keys: what the author reads.
QStringList questionTexts(const QuestionTreeModel &model)
{
    // Drops "kind:key|" and keeps the indent, so "  k:2||b| 2000 ||0", with k the number of the
    // kind, becomes "  |b| 2000 ||0". Copies get new keys, and this lets a test state the expected
    // rows without knowing them. Only digits match, so a negative kind or key would stay in the
    // line.
    static const QRegularExpression key(QStringLiteral("^(\\s*)\\d+:\\d+\\|"));
    QStringList out;
    for (QString line : questionLines(model))
        out << line.replace(key, QStringLiteral("\\1"));
    return out;
}

// The editor over a test database: the history installed, the scheme tree and the chart loaded,
// every model under the tester; commands run at the window's edge (one step, errors shown).
class Editor
{
public:
    explicit Editor(const QString &script = QString::fromUtf8(SchemeFixture::Script) + Jumps) : m_fixture(script)
    {
        // The history is installed and the tester attached before the views are loaded, so the
        // tester also watches the first filling of the question tree. The fixture already exists
        // here, as members are built before the body runs.
        c().undoLog().install();
        m_questionTester = std::make_unique<QAbstractItemModelTester>(&c().questionTree());
        m_fixture.loadViews();
    }

    TMotivationController &c() { return m_fixture.controller(); }
    ScriptedPrompts &prompts() { return m_fixture.prompts(); }
    QSqlDatabase db() { return ContentDatabase::connection(); }
    ReuseCommands &reuse() { return m_reuse; }

    template <typename Command> bool command(Command &&run)
    {
        // The result tells whether the command went through: a refused one gives false and leaves
        // its message in prompts(), where the tests look for it.
        return runCommand(prompts(), &c().undoLog(), std::forward<Command>(run));
    }

    void focusNode(int kind, int key)
    {
        const QModelIndex at = c().schemeTree().findFirst(kind, key);
        // On failure QVERIFY2 leaves only this helper, not the test that called it: the test is
        // marked as failed but goes on with the old focus, so later failures in it may be mere
        // consequences.
        QVERIFY2(at.isValid(), qPrintable(QStringLiteral("no node %1:%2").arg(kind).arg(key)));
        c().focusNode(at);
    }
    // The group's page up and a row of its question tree focused.
    void focusRow(int group, int kind, int key)
    {
        // The page has to be shown first: the row is looked up in the question tree, which holds
        // the rows of the group on show.
        c().showGroupPage(c().schemeTree().findFirst(SchemeNodeData::Group, group));
        const QModelIndex at = c().questionTree().findRow(kind, key);
        QVERIFY2(at.isValid(), qPrintable(QStringLiteral("no row %1:%2").arg(kind).arg(key)));
        c().questionSelection().setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    }

    // content() reads the database, while scheme() and questions() read the models as they stand.
    // Tests compare both kinds, because a command may store the right data and still leave a view
    // behind.
    QStringList content() { return contentDump(db()); }
    QStringList scheme() { return schemeLines(c().schemeTree()); }
    QStringList questions() { return questionLines(c().questionTree()); }

private:
    // Must stay the first member: the tester points at a model of its controller and m_reuse is
    // built from that controller. Members are destroyed in reverse order, so both are gone before
    // the fixture is.
    ControllerFixture m_fixture;
    std::unique_ptr<QAbstractItemModelTester> m_questionTester;
    ReuseCommands m_reuse{m_fixture.controller()};
};

// The test as the export writes it.
QByteArray exported(const QSqlDatabase &db, const QString &path)
{
    // These prompts are separate from the fixture's, so messages of the export do not mix with
    // those a test counts.
    ScriptedPrompts prompts;
    TestXmlWriter::WriteTestXml(db, prompts, path);
    QFile file(path);
    // An unreadable file gives empty bytes and no failure of its own, so a caller should also
    // check that something expected is in the result.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A second content database beside the editor's, on a connection of its own.
class OtherDatabase
{
public:
    OtherDatabase(const QString &path, const QString &script)
    {
        // The connection has a name, so the default connection is left as it is and both databases
        // can be used side by side.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name());
        db.setDatabaseName(path);
        db.open();
        ContentDatabase::createNewSchema(db);
        // The script is cut at every semicolon, with no regard to quotes, so a text value in it
        // must not contain one. Empty parts are skipped, which allows a semicolon at either end.
        for (const QString &statement : script.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            Sql::run(db, statement);
    }
    ~OtherDatabase()
    {
        // Order matters: prepared statements kept for this connection are dropped first, then it
        // is closed, then removed. Qt warns when a connection is removed while queries or handles
        // still use it; the handle used for closing is a temporary that ends with its own line.
        Sql::forgetPrepared(name());
        QSqlDatabase::database(name(), false).close();
        QSqlDatabase::removeDatabase(name());
    }
    // Passing false returns the connection without trying to open it. Callers should not keep the
    // handle longer than this object lives.
    QSqlDatabase db() const { return QSqlDatabase::database(name(), false); }

private:
    // One fixed name means one such object at a time: adding a connection under a name already in
    // use replaces the earlier one.
    static QString name() { return QStringLiteral("other"); }
};

}

// There is no shared fixture and no init: each test builds what it needs as local objects, so
// nothing carries over from one test or data row to the next.
class TestReuse : public QObject
{
    Q_OBJECT

private slots:
    void nextFreeCode_data();
    void nextFreeCode();
    void jumpsToCode_data();
    void jumpsToCode();
    void rewriteJumpsChangesOnlyThoseNamed();

    void duplicateIsOneStepTheViewsFollow_data();
    void duplicateIsOneStepTheViewsFollow();
    void duplicatedGroupLeadsToItselfOthersKeepTheirJumps();
    void duplicatedQuestionAndAnswerStandRightAfterTheOriginal();
    void cutTakesTheItemAwayInOneStep();
    void fragmentPastedIntoAnotherDatabaseExportsAsTheSource();
    void pasteTellsOfChangedCodesAndScalesThatCameAlong();
    void brokenOrForeignClipboardIsRefused_data();
    void brokenOrForeignClipboardIsRefused();
    void pasteNeedsAPlaceOfItsKind_data();
    void pasteNeedsAPlaceOfItsKind();
    void answerLines_data();
    void answerLines();
    void answerLinesAreAddedInOneStep();
    void answerSetsAreSavedAppliedAndTravel();
    void migrationAddsTheAnswerSetTable();
};

void TestReuse::nextFreeCode_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    // With nothing to count from, numbering begins at 2000.
    QTest::newRow("no groups") << QString() << QStringLiteral("2000");
    // The newest group is the one with the highest key, 3, not the one with the highest code.
    // Counting on from its 2004 gives 2005, which group 1 holds, so the answer is 2006.
    QTest::newRow("after the newest, skipping taken")
        << QStringLiteral("insert into groups (iGroupID, vcGroupCaption) values (1, '2005');"
                          "insert into groups (iGroupID, vcGroupCaption) values (2, '2003');"
                          "insert into groups (iGroupID, vcGroupCaption) values (3, '2004')")
        << QStringLiteral("2006");
    // The caption "intro" gives no number to count from; 2000 is taken by the older group, so 2001
    // is the first free code.
    QTest::newRow("newest is no number")
        << QStringLiteral("insert into groups (iGroupID, vcGroupCaption) values (1, '2000');"
                          "insert into groups (iGroupID, vcGroupCaption) values (2, 'intro')")
        << QStringLiteral("2001");
}

void TestReuse::nextFreeCode()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    ControllerFixture f(script);
    const QSqlDatabase db = ContentDatabase::connection();
    QCOMPARE(GroupCodes::nextFree(db), expected);
    QVERIFY(!GroupCodes::isTaken(db, expected));
    // The controller gives the same code: there is one rule.
    QCOMPARE(f.controller().NextGroupCode(), expected);
}

void TestReuse::jumpsToCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("group");
    QTest::addColumn<QList<int>>("expected");
    // Group 0 means all groups. Answers 1, 4 and 5 hold "2000" and answer 2 holds " 2000 ", so
    // stored codes are compared after trimming. Answer 6 holds "20000" and must stay out: the
    // beginning of a code is not enough.
    QTest::newRow("anywhere") << QStringLiteral("2000") << 0 << QList<int>{1, 2, 4, 5};
    QTest::newRow("spaces around the asked code") << QStringLiteral(" 2000") << 0 << QList<int>{1, 2, 4, 5};
    // Answer 4 belongs to question 1003, a member of a list, and has to be found through that
    // list. Answer 5 lies in group 110, so this row leaves it out and the next one finds it alone.
    QTest::newRow("within the group, list member included") << QStringLiteral("2000") << 100 << QList<int>{1, 2, 4};
    QTest::newRow("within another group") << QStringLiteral("2000") << 110 << QList<int>{5};
    QTest::newRow("no prefix match") << QStringLiteral("200") << 0 << QList<int>{};
}

void TestReuse::jumpsToCode()
{
    QFETCH(QString, code);
    QFETCH(int, group);
    QFETCH(QList<int>, expected);
    // Jumps begins with a semicolon so that it can be joined straight to the end of the fixture's
    // script.
    ControllerFixture f(QString::fromUtf8(SchemeFixture::Script) + Jumps);
    QCOMPARE(GroupCodes::jumpsTo(ContentDatabase::connection(), code, group), expected);
}

void TestReuse::rewriteJumpsChangesOnlyThoseNamed()
{
    ControllerFixture f(QString::fromUtf8(SchemeFixture::Script) + Jumps);
    const QSqlDatabase db = ContentDatabase::connection();
    // The last argument limits the rewriting to answers inside group 100. Answer 5 also jumps to
    // 2000 but lies in group 110, so it keeps its code, and answer 2 loses the spaces around its
    // code as it is rewritten.
    const ContentChanges changes = GroupCodes::rewriteJumps(db, QStringLiteral("2000"), QStringLiteral("2100"), 100);
    QCOMPARE(gotos(db), (QStringList{QStringLiteral("1=2100"), QStringLiteral("2=2100"), QStringLiteral("3=2003"),
                                     QStringLiteral("4=2100"), QStringLiteral("5=2000"), QStringLiteral("6=20000")}));
    // Each change names the table, the answer's key and the key of the question that holds it.
    // Only rows really written may be listed: answers 3, 5 and 6 kept their codes and are absent.
    const ContentChanges expected{{ContentChange::Changed, QStringLiteral("answers"), 1, 1000},
                                  {ContentChange::Changed, QStringLiteral("answers"), 2, 1001},
                                  {ContentChange::Changed, QStringLiteral("answers"), 4, 1003}};
    QCOMPARE(changes, expected);
    // The same code after trimming changes nothing.
    QVERIFY(GroupCodes::rewriteJumps(db, QStringLiteral("2003"), QStringLiteral(" 2003"), 0).isEmpty());
    // Nothing was written, so the stored code must not have picked up the leading space of the one
    // asked for.
    QCOMPARE(gotos(db).at(2), QStringLiteral("3=2003"));
}

void TestReuse::duplicateIsOneStepTheViewsFollow_data()
{
    QTest::addColumn<bool>("fromScheme");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    // The first column picks both the tree that gets the focus and the source named to the
    // command. The group is the one whose page is shown, and it is needed in the scheme rows too,
    // since the question tree is compared in every case.
    QTest::newRow("group, scheme tree") << true << 100 << int(SchemeNodeData::Group) << 100;
    QTest::newRow("question, scheme tree") << true << 100 << int(SchemeNodeData::Question) << 1000;
    QTest::newRow("list, question tree") << false << 100 << int(RQuestionTreeRow::List) << 1002;
    QTest::newRow("list member, question tree") << false << 100 << int(RQuestionTreeRow::Question) << 1003;
    QTest::newRow("answer, question tree") << false << 100 << int(RQuestionTreeRow::Answer) << 1;
}

void TestReuse::duplicateIsOneStepTheViewsFollow()
{
    QFETCH(bool, fromScheme);
    QFETCH(int, group);
    QFETCH(int, kind);
    QFETCH(int, key);
    Editor e;
    // The page is shown in both branches before the snapshots are taken, so the question tree has
    // rows to compare even when the command starts from the scheme tree.
    e.c().showGroupPage(e.c().schemeTree().findFirst(SchemeNodeData::Group, group));
    if (fromScheme)
        e.focusNode(kind, key);
    else
        e.focusRow(group, kind, key);
    // These three lists are taken after focusing and before the command, and are what undo has to
    // bring back exactly.
    const QStringList content = e.content();
    const QStringList scheme = e.scheme();
    const QStringList questions = e.questions();

    QVERIFY(e.command([&] { e.reuse().duplicateCommand(fromScheme ? From::Scheme : From::Questions); }));
    // Without this check a command that did nothing would pass all the comparisons below.
    QVERIFY(e.content() != content);
    const QStringList contentAfter = e.content();
    const QStringList schemeAfter = e.scheme();
    const QStringList questionsAfter = e.questions();

    // What the views show is what a fresh reading of the database shows.
    TMotivationController fresh(e.db(), e.prompts());
    // The scheme tree is loaded first because the group is then looked up in it. This second
    // controller has seen none of the command's changes, so its trees come from the database alone
    // and show whether the editor's views were updated fully.
    fresh.LoadSchemeTree();
    QCOMPARE(schemeAfter, schemeLines(fresh.schemeTree()));
    fresh.showGroupPage(fresh.schemeTree().findFirst(SchemeNodeData::Group, group));
    QCOMPARE(questionsAfter, questionLines(fresh.questionTree()));

    // One step: undo puts everything back, redo makes the copy again, the views follow both.
    e.c().undo();
    QCOMPARE(e.content(), content);
    QCOMPARE(e.scheme(), scheme);
    QCOMPARE(e.questions(), questions);
    // The history was empty before the command, so nothing left to undo after one undo means the
    // whole copy, with its questions, answers and jumps, was a single step.
    QVERIFY(!e.c().undoLog().canUndo());
    e.c().redo();
    QCOMPARE(e.content(), contentAfter);
    QCOMPARE(e.scheme(), schemeAfter);
    QCOMPARE(e.questions(), questionsAfter);
}

void TestReuse::duplicatedGroupLeadsToItselfOthersKeepTheirJumps()
{
    Editor e;
    e.focusNode(SchemeNodeData::Group, 100);
    QVERIFY(e.command([&] { e.reuse().duplicateCommand(From::Scheme); }));
    const QSqlDatabase db = e.db();
    // The copy is the group added last and so has the highest key. Below, its text and target are
    // those of group 100, while its code is the next free one, 2004.
    const int copy = Sql::scalar(db, QStringLiteral("select Max(iGroupID) from groups")).toInt();
    QCOMPARE(Sql::scalar(db, QStringLiteral("select vcGroupCaption || '|' || iTargetID || '|' || vcGroupText from groups "
                                           "where iGroupID = :1"),
                         Sql::args(copy))
                 .toString(),
             QStringLiteral("2004|10|G100"));
    // Inside the copy: the jumps to the original (spaces around the code or not, on a list's
    // member too) lead to the copy; the jump elsewhere is kept.
    QCOMPARE(GroupCodes::jumpsTo(db, QStringLiteral("2004"), copy).size(), 3);
    // The three jumps counted above are the copies of answers 1, 2 and 4, so none in the copy may
    // still lead to 2000.
    QVERIFY(GroupCodes::jumpsTo(db, QStringLiteral("2000"), copy).isEmpty());
    // This is the copy of answer 3, whose code names another group and is therefore left alone.
    QCOMPARE(GroupCodes::jumpsTo(db, QStringLiteral("2003"), copy).size(), 1);
    // Outside it nothing moved.
    QCOMPARE(GroupCodes::jumpsTo(db, QStringLiteral("2000")), (QList<int>{1, 2, 4, 5}));
    // The copy is focused, and the paste had nothing to tell.
    QCOMPARE(e.c().focusedData().ID, copy);
    // A message is expected only when a paste has something to report. The new code of a
    // duplicated group is no news to the author, unlike the changed codes of a paste from
    // elsewhere.
    QVERIFY(e.prompts().asked.isEmpty());
}

void TestReuse::duplicatedQuestionAndAnswerStandRightAfterTheOriginal()
{
    Editor e;
    e.focusRow(100, RQuestionTreeRow::Question, 1000);
    QVERIFY(e.command([&] { e.reuse().duplicateCommand(From::Questions); }));
    // The first line has no indent of its own, being at the top level: its two spaces are the text
    // of that question. The copy of "Q second" comes straight after the original and before the
    // list. Its answer still jumps to 2000, since the codes are rewritten only when the group
    // itself is copied.
    QCOMPARE(questionTexts(e.c().questionTree()),
             (QStringList{QStringLiteral("  ||||0"), QStringLiteral("  |b| 2000 ||0"),
                          QStringLiteral("Q second||||0"), QStringLiteral("  |a|2000||0"),
                          QStringLiteral("Q second||||0"), QStringLiteral("  |a|2000||0"),
                          QStringLiteral("List||||0"),
                          QStringLiteral("  Member||||0"), QStringLiteral("    |member answer|2000||0")}));
    // The copy is the focused row, right below the original.
    const QModelIndex focused = e.c().focusedRow();
    QCOMPARE(focused.row(), 2);
    // Original and copy read alike, so the key tells them apart: the original has 1000.
    QVERIFY(e.c().questionTree().row(focused).RowID > 2000);

    // Answer 4 sits in question 1003, a list member, which is one level deeper than the answers of
    // ordinary questions.
    e.focusRow(100, RQuestionTreeRow::Answer, 4);
    QVERIFY(e.command([&] { e.reuse().duplicateCommand(From::Questions); }));
    const QModelIndex member = e.c().questionTree().findRow(RQuestionTreeRow::Question, 1003);
    // The member had one answer before, so two rows mean that the copy landed in the same question
    // and not in the list around it.
    QCOMPARE(e.c().questionTree().rowCount(member), 2);
    QCOMPARE(e.c().questionTree().row(e.c().focusedRow()).AnswerMale, QStringLiteral("member answer"));
}

void TestReuse::cutTakesTheItemAwayInOneStep()
{
    Editor e;
    e.focusRow(100, RQuestionTreeRow::List, 1002);
    const QStringList content = e.content();
    // Declared outside the lambda because command() hands back only success or failure, while the
    // cut fragment is needed afterwards.
    QByteArray bytes;
    QVERIFY(e.command([&] { bytes = e.reuse().cutCommand(From::Questions); }));
    // The list has to vanish from both trees, as each shows it on its own.
    QVERIFY(!e.c().questionTree().findRow(RQuestionTreeRow::List, 1002).isValid());
    QVERIFY(!e.c().schemeTree().findFirst(SchemeNodeData::Question, 1002).isValid());
    // The bytes are read back after the list is gone from the database, so they must hold it
    // whole, with the member nested inside and not beside it.
    QCOMPARE(FragmentXml::read(bytes).questions.first().members.first().male, QStringLiteral("Member"));
    e.c().undo();
    QCOMPARE(e.content(), content);
    QVERIFY(e.c().questionTree().findRow(RQuestionTreeRow::List, 1002).isValid());
}

void TestReuse::fragmentPastedIntoAnotherDatabaseExportsAsTheSource()
{
    // Texts the document has to escape or cannot hold in its code page, a scale with ranges and
    // values, a list with members, jumps between the groups, a group that ends the test.
    const QString goal = QStringLiteral(
        "insert into motivations (iMotivationID, vcMotivationText, vcMotivationName) values (1, 'Мотив', 'm1');"
        "insert into targets (iTargetID, iMotivationID, vcTargetText, vcTargetName) values (10, 1, 'Мотив', 'm1')");
    // Both databases start from the same motivation and target, so after the paste their exports
    // can be compared byte for byte. Line breaks and tabs are made with char() in SQL. Question
    // 1002 has group -1 and names its list 1001 instead, so it comes along only if members are
    // read through their list.
    const QString source = goal + QStringLiteral(
        ";insert into scales (iScaleID, iMotivationID, vcScaleName, vcScaleCaption, vcScaleType, vcHighRangeMin, "
        "vcHighRangeMax, vcScaleValuesList) values (4, 1, 'S1', 'Шкала \"один\"', 'sum', '5', '9', 'a' || char(13, 10) || 'b')"
        ";insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption, vcGroupName, iCanExitFlag) "
        "values (100, 10, 'Первая <группа> & \"кавычки\"', '2000', 'Инструкция' || char(10) || 'в две строки', 0)"
        ";insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption, iCanExitFlag) "
        "values (101, 10, 'Вторая 中', '2001', 1)"
        ";insert into questions (iQuestionID, iGroupID, iOrder, iCommunity, vcQuestionType, vcQuestionMale, vcQuestionFemale) "
        "values (1000, 100, 1, 7, 'single', 'Он ''в'' тексте,' || char(9) || 'таб', 'Она €')"
        ";insert into questions (iQuestionID, iGroupID, iOrder, bList, vcQuestionType, vcQuestionMale) "
        "values (1001, 100, 2, 1, 'multi', 'Список')"
        ";insert into questions (iQuestionID, iGroupID, iQListID, bList, iOrder, vcQuestionType, vcQuestionMale) "
        "values (1002, -1, 1001, 1, 1, 'multi', 'Член списка')"
        ";insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType, vcQuestionMale) "
        "values (1003, 101, 1, 'single', 'Во второй')"
        ";insert into answers (iAnswerID, iQuestionID, iOrder, vcMale, vcFemale, vcIfChecked, vcGoto, iScaleID) "
        "values (1, 1000, 1, 'Да & <нет>', 'Да ж', 'S1+1', '2001', 4)"
        ";insert into answers (iAnswerID, iQuestionID, iOrder, vcMale, vcGoto) values (2, 1000, 2, 'Нет', '2000')"
        ";insert into answers (iAnswerID, iQuestionID, iOrder, vcMale, iScaleID) values (3, 1002, 1, 'Член', 4)"
        ";insert into answers (iAnswerID, iQuestionID, iOrder, vcMale, vcGoto) values (4, 1003, 1, 'Назад', '2000')");
    ControllerFixture f(source);
    const QSqlDatabase db = ContentDatabase::connection();
    // The set refers to its scale by the name S1 and not by key, because a key means nothing in
    // another database.
    AnswerSetStore(db).save({QStringLiteral("Шкала Лайкерта 5"),
                             {{QString(), QStringLiteral("Совсем нет"), QString(), QStringLiteral("1"), QString(),
                               QStringLiteral("S1")}}});
    // Only the two group keys are asked for; the scale and the answer set have to come along
    // unasked, as the outcome below shows.
    const QByteArray bytes = FragmentXml::write(FragmentStore(db).readGroups({100, 101}));

    OtherDatabase other(f.folder().file(QStringLiteral("other.db")), goal);
    // The place is target 10, which the other database got from goal; the remaining keys stay 0.
    // That database has no groups or scales yet, so no code has to change and S1 has to be added.
    const PasteOutcome outcome = FragmentStore(other.db()).paste(FragmentXml::read(bytes), {10, 0, 0, 0});
    QVERIFY(outcome.renamedCodes.isEmpty());
    QCOMPARE(outcome.addedScales, QStringList{QStringLiteral("S1")});
    QCOMPARE(outcome.addedSets, QStringList{QStringLiteral("Шкала Лайкерта 5")});

    const QByteArray original = exported(db, f.folder().file(QStringLiteral("source.xml")));
    // The character 中 is U+4E2D, 20013 in decimal, and has no place in Windows-1251, so it is
    // written as a numeric reference. Finding it also rules out an empty export, which would make
    // the next comparison meaningless.
    QVERIFY(original.contains("Вторая &#20013;") || original.contains("&#20013;"));
    QCOMPARE(exported(other.db(), f.folder().file(QStringLiteral("pasted.xml"))), original);
    // The set is asked for in lower case here: names are matched without regard to case, for
    // Cyrillic letters too.
    QCOMPARE(AnswerSetStore(other.db()).load(QStringLiteral("шкала лайкерта 5")).answers,
             AnswerSetStore(db).load(QStringLiteral("Шкала Лайкерта 5")).answers);

    // The same bytes as plain text (what another program puts on the clipboard) read alike.
    QCOMPARE(FragmentXml::readText(Windows1251::decode(bytes)).groups, FragmentXml::read(bytes).groups);
}

void TestReuse::pasteTellsOfChangedCodesAndScalesThatCameAlong()
{
    Editor e;
    QByteArray bytes;
    {
        // Code 2001 is already taken in the editor's database and 7777 is not, so one paste shows
        // both a changed and a kept code. Each group has one answer jumping to it.
        OtherDatabase other(e.c().database().databaseName() + QStringLiteral(".other"),
                            QStringLiteral("insert into motivations (iMotivationID) values (1);"
                                           "insert into targets (iTargetID, iMotivationID) values (1, 1);"
                                           "insert into scales (iScaleID, iMotivationID, vcScaleName) values (1, 1, 'Z');"
                                           "insert into groups (iGroupID, iTargetID, vcGroupCaption) values (1, 1, '2001');"
                                           "insert into groups (iGroupID, iTargetID, vcGroupCaption) values (2, 1, '7777');"
                                           "insert into questions (iQuestionID, iGroupID, iOrder) values (1, 1, 1);"
                                           "insert into answers (iAnswerID, iQuestionID, vcGoto, iScaleID) values (1, 1, '2001', 1);"
                                           "insert into answers (iAnswerID, iQuestionID, vcGoto, iScaleID) values (2, 1, '7777', 1)"));
        // The other database closes at the end of this block, so the paste can draw on nothing but
        // the bytes.
        bytes = FragmentXml::write(FragmentStore(other.db()).readGroups({1, 2}));
    }
    // A target takes groups. Target 20 belongs to motivation 2, while the scale comes from
    // motivation 1 of the other database, so the last check can tell the two apart.
    e.focusNode(SchemeNodeData::Target, 20);
    QVERIFY(e.command([&] { e.reuse().pasteCommand(From::Scheme, bytes, QString()); }));
    // All news of one paste goes into a single message. The new code is 2004, the next free one in
    // the editor's database.
    QCOMPARE(e.prompts().ofKind(QStringLiteral("information")),
             QStringList{QStringLiteral("information|Вставка|Коды групп, которые уже были заняты, изменены: 2001 → 2004\n"
                                        "Шкалы, которых в тесте не было, добавлены: Z")});
    const QSqlDatabase db = e.db();
    // The code that was free stays; the jump to the renamed group follows it.
    QCOMPARE(GroupCodes::jumpsTo(db, QStringLiteral("2004")).size(), 1);
    QCOMPARE(GroupCodes::jumpsTo(db, QStringLiteral("7777")).size(), 1);
    QVERIFY(e.c().schemeTree().findFirst(SchemeNodeData::Group,
                                         Sql::scalar(db, QStringLiteral("select iGroupID from groups where vcGroupCaption = '7777'")).toInt())
                .isValid());
    // The new scale belongs to the motivation of the target pasted into.
    QCOMPARE(Sql::scalar(db, QStringLiteral("select iMotivationID from scales where vcScaleName = 'Z'")).toInt(), 2);
}

void TestReuse::brokenOrForeignClipboardIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    // The second column is only a part of the expected message; the sentence that opens it is the
    // same for all rows and is checked in the test.
    QTest::newRow("empty") << QString() << QStringLiteral("он пуст");
    QTest::newRow("plain words") << QStringLiteral("просто текст") << QStringLiteral("не является документом XML");
    // The tags are sound as far as they go but are never closed, so reading must run to the end
    // before anything is accepted.
    QTest::newRow("cut short")
        << QStringLiteral("<test fragment=\"groups\"><group id=\"5\"><question male=\"x\">")
        << QStringLiteral("не является документом XML");
    // This is well-formed and has the right root, but lacks the fragment attribute, and gets a
    // reason of its own so that the author knows what was copied.
    QTest::newRow("a whole test") << QStringLiteral("<test><group id=\"1\"/></test>") << QStringLiteral("целый тест");
    QTest::newRow("another document") << QStringLiteral("<html><body/></html>") << QStringLiteral("не фрагмент");
    QTest::newRow("nothing in it") << QStringLiteral("<test fragment=\"groups\"/>") << QStringLiteral("пуст");
    // The attribute promises answers and the content is a group: the two have to agree, and the
    // message names the element that does not fit.
    QTest::newRow("items of another kind")
        << QStringLiteral("<test fragment=\"answers\"><group id=\"9\"/></test>") << QStringLiteral("\"group\"");
    QTest::newRow("unknown element in a group")
        << QStringLiteral("<test fragment=\"groups\"><group id=\"9\"><script/></group></test>")
        << QStringLiteral("\"script\"");
    // The entity refers to a file. Reading has to stop with an error here instead of putting
    // outside content into an answer.
    QTest::newRow("an entity of a file")
        << QStringLiteral("<!DOCTYPE test [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                          "<test fragment=\"answers\"><option male=\"&x;\"/></test>")
        << QStringLiteral("external entity");
    // The fragment behind the declaration would be accepted by itself, so this row shows that a
    // document type is refused even when it defines nothing.
    QTest::newRow("a document type")
        << QStringLiteral("<!DOCTYPE test><test fragment=\"answers\"><option male=\"x\"/></test>")
        << QStringLiteral("DOCTYPE");
}

void TestReuse::brokenOrForeignClipboardIsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, why);
    Editor e;
    // Answers can be pasted into a question, so with this focus the rows holding answers are
    // refused for their text and not for their place.
    e.focusRow(100, RQuestionTreeRow::Question, 1000);
    const QStringList content = e.content();
    const QStringList scheme = e.scheme();
    const QStringList questions = e.questions();
    // The bytes are left empty, so the command has only the plain text to read.
    QVERIFY(!e.command([&] { e.reuse().pasteCommand(From::Questions, QByteArray(), text); }));
    const QStringList errors = e.prompts().ofKind(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("В буфере обмена нет групп, вопросов или ответов теста"))
                 && errors.first().contains(why),
             qPrintable(errors.first()));
    // A refusal must leave no trace: the same database, the same two trees, and no empty step in
    // the history.
    QCOMPARE(e.content(), content);
    QCOMPARE(e.scheme(), scheme);
    QCOMPARE(e.questions(), questions);
    QVERIFY(!e.c().undoLog().canUndo());
}

void TestReuse::pasteNeedsAPlaceOfItsKind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message");
    // The three fragments are valid and as small as they can be, so the focused node is the only
    // ground for refusal.
    const QString groups = QStringLiteral("<test fragment=\"groups\"><group id=\"9\"/></test>");
    const QString questions = QStringLiteral("<test fragment=\"questions\"><question male=\"q\"/></test>");
    const QString answers = QStringLiteral("<test fragment=\"answers\"><option male=\"a\"/></test>");
    // In each row the focus is one level too high: groups need a target, or a group to stand
    // beside, and the same goes for questions and answers one level further down.
    QTest::newRow("groups on a motivation") << groups << int(SchemeNodeData::Motivation) << 1
                                            << QStringLiteral("Группы вставляются в цель: выберите цель или группу");
    QTest::newRow("questions on a target") << questions << int(SchemeNodeData::Target) << 10
                                           << QStringLiteral("Вопросы вставляются в группу: выберите группу или вопрос");
    QTest::newRow("answers on a group") << answers << int(SchemeNodeData::Group) << 100
                                        << QStringLiteral("Ответы вставляются в вопрос: выберите вопрос или ответ");
}

void TestReuse::pasteNeedsAPlaceOfItsKind()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(QString, message);
    Editor e;
    e.focusNode(kind, key);
    const QStringList content = e.content();
    QVERIFY(!e.command([&] { e.reuse().pasteCommand(From::Scheme, QByteArray(), text); }));
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")).size(), 1);
    // Only the end of the message is compared, so whatever the command puts before it may change
    // freely.
    QVERIFY(e.prompts().ofKind(QStringLiteral("error")).first().endsWith(message));
    QCOMPARE(e.content(), content);
}

void TestReuse::answerLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("problems");
    // The expected strings are text, calculation and jump joined by bars. The input ends its lines
    // with \r\n, \r and \n in turn; an empty line gives neither an answer nor a problem, and
    // spaces around a text are dropped.
    QTest::newRow("texts only, blank lines skipped, any line end")
        << QStringLiteral("Да\r\n\r\n  Нет  \rНе знаю\n") << QStringList{QStringLiteral("Да||"), QStringLiteral("Нет||"), QStringLiteral("Не знаю||")}
        << QStringList{};
    // Tabs separate the columns. A line may stop early, as the second does after its calculation,
    // and the missing jump is then empty.
    QTest::newRow("calculation and jump")
        << QStringLiteral("Часто\tS1+2\t2005\nРедко\tS1+1") << QStringList{QStringLiteral("Часто|S1+2|2005"), QStringLiteral("Редко|S1+1|")}
        << QStringList{};
    // Lines are counted from 1. The second starts with a tab and so has no text, and the third has
    // four columns. The good first line is still returned beside the problems; whether to use it
    // is up to the caller.
    QTest::newRow("lines that are no answer are named")
        << QStringLiteral("Да\n\t1\t2\nа\tб\tв\tг") << QStringList{QStringLiteral("Да||")}
        << QStringList{QStringLiteral("Строка 2: нет текста ответа"),
                       QStringLiteral("Строка 3: больше трёх столбцов (текст, расчет, переход)")};
}

void TestReuse::answerLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, problems);
    const AnswerLines::Reading reading = AnswerLines::read(text);
    QStringList read;
    for (const FragmentAnswer &answer : reading.answers)
        read << QStringList{answer.male, answer.calculation, answer.gotoCode}.join(QLatin1Char('|'));
    QCOMPARE(read, answers);
    QCOMPARE(reading.problems, problems);
}

void TestReuse::answerLinesAreAddedInOneStep()
{
    Editor e;
    // The focus is on an answer, not a question: the new answers go into the question that holds
    // it, behind the one already there.
    e.focusRow(200, RQuestionTreeRow::Answer, 6);
    const QStringList content = e.content();
    int asked = 0;
    // Builds the callback that stands for the input window. The inner lambda keeps its own copy of
    // the text, so it does not depend on how long the argument lives, while the counter is shared
    // to show how often the window was opened.
    const auto lines = [&](const QString &text) {
        return [&asked, text](AnswerLinesState &state) {
            ++asked;
            state.text = text;
            return true;
        };
    };
    QVERIFY(e.command([&] { e.reuse().addAnswerLinesCommand(lines(QStringLiteral("Да\t1\t2001\nНет\t0"))); }));
    QCOMPARE(asked, 1);
    // The input has the calculation before the jump and the tree shows them the other way round,
    // so "Да, 1, 2001" appears as "|Да|2001|1|0".
    QCOMPARE(questionTexts(e.c().questionTree()),
             (QStringList{QStringLiteral("Q200||||0"), QStringLiteral("  |d|20000||0"),
                          QStringLiteral("  |Да|2001|1|0"), QStringLiteral("  |Нет||0|0")}));
    // The focus moves to the first of the added answers, not the last.
    QCOMPARE(e.c().questionTree().row(e.c().focusedRow()).AnswerMale, QStringLiteral("Да"));
    e.c().undo();
    QCOMPARE(e.content(), content);

    // A line that is no answer: nothing is added, the author is told which line.
    QVERIFY(!e.command([&] { e.reuse().addAnswerLinesCommand(lines(QStringLiteral("Да\n\tx"))); }));
    // Reading alone would keep the good first line, but the command takes all lines or none, so
    // the author can correct the text and enter it again without getting doubles.
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")),
             QStringList{QStringLiteral("error|Ошибка|Ответы не добавлены:\nСтрока 2: нет текста ответа")});
    QCOMPARE(e.content(), content);
}

void TestReuse::answerSetsAreSavedAppliedAndTravel()
{
    // Answer 9 is added to question 1000 so that the saved set has a second answer, one with both
    // a calculation and a scale.
    Editor e(QString::fromUtf8(SchemeFixture::Script)
             + QStringLiteral(";insert into answers (iAnswerID, iQuestionID, iOrder, vcMale, vcIfChecked, iScaleID) "
                              "values (9, 1000, 2, 'Совсем нет', 'S+1', 1)"));
    const QString name = QStringLiteral("Шкала Лайкерта 5");
    e.focusRow(100, RQuestionTreeRow::Question, 1000);
    // The command asks for the name, so the reply has to be in the queue before it runs.
    e.prompts().inputs.enqueue(name);
    QVERIFY(e.command([&] { e.reuse().saveAnswerSetCommand(); }));
    // This one object is asked again after every later step, so what it returns has to follow undo
    // and redo.
    AnswerSetStore sets(e.db());
    QCOMPARE(sets.names(), QStringList{name});
    QCOMPARE(sets.load(name).answers.size(), 2);
    // The answer was stored with scale key 1, and the set holds the scale's name S in its place.
    QCOMPARE(sets.load(name).answers.at(1).scale, QStringLiteral("S"));

    // Saving under a taken name asks; No keeps the set as it was.
    e.focusRow(200, RQuestionTreeRow::Question, 2000);
    e.prompts().inputs.enqueue(QStringLiteral("шкала лайкерта 5"));
    e.prompts().confirmations.enqueue(false);
    // Answering No is a choice and not an error, so the command still succeeds.
    QVERIFY(e.command([&] { e.reuse().saveAnswerSetCommand(); }));
    QCOMPARE(sets.load(name).answers.size(), 2);

    const QStringList content = e.content();
    QStringList offered;
    QVERIFY(e.command([&] {
        e.reuse().applyAnswerSetCommand([&](const QStringList &names) -> std::optional<QString> {
            offered = names;
            return names.first();
        });
    }));
    QCOMPARE(offered, QStringList{name});
    // The set's answers are added behind the existing "d" and replace nothing. In the last row the
    // scale name S has become key 1 again.
    QCOMPARE(questionTexts(e.c().questionTree()),
             (QStringList{QStringLiteral("Q200||||0"), QStringLiteral("  |d|||0"), QStringLiteral("  |a|||0"),
                          QStringLiteral("  |Совсем нет||S+1|1")}));
    // One undo removes both added answers, so applying a set is a single step.
    e.c().undo();
    QCOMPARE(e.content(), content);
    // Saving a set is a step of its own that undo takes back too.
    e.c().undo();
    e.c().undo();
    // With the set gone after these undos, the one redo below brings it back, so saving it was the
    // earliest step in the history.
    QVERIFY(sets.names().isEmpty());
    e.c().redo();
    QCOMPARE(sets.names(), QStringList{name});

    // The sets go with whatever is copied.
    const QByteArray bytes = FragmentXml::write(FragmentStore(e.db()).readAnswers({6}));
    // This database has no sets, and only answer 6 is copied into it, an answer that has nothing
    // to do with the saved set.
    OtherDatabase other(e.db().databaseName() + QStringLiteral(".other"),
                        QStringLiteral("insert into motivations (iMotivationID) values (1);"
                                       "insert into targets (iTargetID, iMotivationID) values (1, 1);"
                                       "insert into groups (iGroupID, iTargetID) values (1, 1);"
                                       "insert into questions (iQuestionID, iGroupID) values (1, 1)"));
    PastePlace place;
    // Answers need only the question to go into; the other keys of the place keep their defaults.
    place.questionKey = 1;
    FragmentStore(other.db()).paste(FragmentXml::read(bytes), place);
    QCOMPARE(AnswerSetStore(other.db()).load(name).answers, sets.load(name).answers);
}

void TestReuse::migrationAddsTheAnswerSetTable()
{
    TestFolder folder;
    // A file of the version before: no table of answer sets.
    TestFolder::exec(folder.databasePath(), QStringLiteral("create table sys (vcParam varchar(100), vcValue varchar(100));"
                                                           "insert into sys values ('dbver', '2')"));
    {
        // The first opening may change the file, so the table is dropped and the version set back
        // to 2 by hand. This makes sure that the opening below starts from an old file.
        ContentDatabase::openOrCreate(folder.databasePath());
        Sql::run(ContentDatabase::connection(), QStringLiteral("drop table if exists answersets"));
        Sql::run(ContentDatabase::connection(), QStringLiteral("update sys set vcValue = '2' where vcParam = 'dbver'"));
        ContentDatabase::close();
    }
    ContentDatabase::openOrCreate(folder.databasePath());
    {
        // The inner block ends before close(), so this copy of the handle does not outlive the
        // connection.
        const QSqlDatabase db = ContentDatabase::connection();
        // The result is the version the database has reached, 3.
        QCOMPARE(ContentDatabase::migrate(db), 3);
        // Saving and listing a set shows that the table is there and usable, which the version
        // number alone would not.
        AnswerSetStore(db).save({QStringLiteral("Набор"), {{QString(), QStringLiteral("Да"), {}, {}, {}, {}}}});
        QCOMPARE(AnswerSetStore(db).names(), QStringList{QStringLiteral("Набор")});
    }
    ContentDatabase::close();
}

// Starts the tests with a QCoreApplication, so nothing they reach may need a window. The include
// below is required because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestReuse)
#include "tst_reuse.moc"
