#include "controllerfixture.h"
#include "dialogscript.h"
#include "scriptedprompts.h"
#include "testfolder.h"

#include "core/prompts/commandguard.h"
#include "core/questions/questiontreeloader.h"
#include "core/questions/questiontreemodel.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/store/contentdatabase.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Group 100: a list without position (read first), three questions at 1..3, answers at 1..3 of
// the first one (one of them without a position); group 101: two questions; group 102: one
// question and a row that is neither a list nor a question of the group.
const char *const Content =
    "insert into motivations (iMotivationID, vcMotivationText) values (1, 'M');"
    "insert into targets (iTargetID, iMotivationID, vcTargetText) values (10, 1, 'T');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (100, 10, 'G100', '2000');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (101, 10, 'G101', '2001');"
    "insert into groups (iGroupID, iTargetID, vcGroupText, vcGroupCaption) values (102, 10, 'G102', '2002');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType, vcQuestionMale, vcQuestionFemale) values (1000, 100, 1, 'single', 'Q one', '');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType, vcQuestionMale, vcQuestionFemale) values (1001, 100, 2, 'multiple', '', 'Q two');"
    "insert into questions (iQuestionID, iGroupID, bList, vcQuestionMale) values (1002, 100, 1, 'List');"
    "insert into questions (iQuestionID, iGroupID, iQListID, bList, vcQuestionType, vcQuestionMale) values (1003, -1, 1002, 1, 'value', 'Member one');"
    "insert into questions (iQuestionID, iGroupID, iQListID, bList, vcQuestionType, vcQuestionMale) values (1004, -1, 1002, 1, 'enum', 'Member two');"
    "insert into questions (iQuestionID, iGroupID, iQListID, bList, vcQuestionType, vcQuestionMale) values (1007, -1, 1002, 1, 'enum', 'Member three');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionType, vcQuestionMale) values (1005, 100, 3, 'value', 'Q three');"
    "insert into answers (iAnswerID, iQuestionID, iOrder, vcID, vcMale, vcGoto, iScaleID) values (1, 1000, 1, 'c1', 'a one', 'G2', 1);"
    "insert into answers (iAnswerID, iQuestionID, iOrder, vcMale, vcIfChecked) values (2, 1000, 2, 'a two', 'x=1');"
    "insert into answers (iAnswerID, iQuestionID, iOrder, vcMale) values (3, 1000, 3, 'a three');"
    "insert into answers (iAnswerID, iQuestionID, vcFemale) values (4, 1001, 'no position');"
    "insert into answers (iAnswerID, iQuestionID, iOrder, vcMale) values (5, 1003, 1, 'member answer');"
    "insert into answers (iAnswerID, iQuestionID, iOrder, vcMale) values (6, 1004, 1, 'm2 answer');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale) values (1100, 101, 1, 'G101 first');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale) values (1101, 101, 2, 'G101 second');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale) values (1200, 102, 1, 'G102 only');"
    "insert into questions (iQuestionID, iGroupID, iQListID, iOrder, vcQuestionMale) values (1201, 102, 9999, 2, 'Stray');"
    "insert into scales (iScaleID, iMotivationID, vcScaleCaption, vcScaleName) values (1, 1, 'Cap', 'Name');"
    "insert into scales (iScaleID, iMotivationID, vcScaleName) values (2, 1, 'No caption')";

// The tree as text: one line per row, indented by level, "kind:key:position" (the question's
// position for questions and lists of the group, the answer's for answers; a member's is left
// out: a new member is numbered in the tree only).
QStringList dump(const QuestionTreeModel &model, const QModelIndex &parent = {}, int depth = 0)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        const RQuestionTreeRow row = model.row(i);
        const int order = row.RowKind == RQuestionTreeRow::Answer ? row.AnswerOrder : row.QuestionOrder;
        QString line = QString(depth * 2, ' ') + QString("%1:%2").arg(row.RowKind).arg(row.RowID);
        if (depth == 0 || row.RowKind == RQuestionTreeRow::Answer)
            line += QString(":%1").arg(order);
        out << line;
        out << dump(model, i, depth + 1);
    }
    return out;
}

// The scheme nodes under a group: "key:caption:order".
QStringList schemeDump(TMotivationController &c, int group)
{
    QStringList out;
    const QModelIndex g = c.schemeTree().findFirst(3, group);
    for (int r = 0; r < c.schemeTree().rowCount(g); ++r) {
        const SchemeNodeData d = c.schemeTree().nodeData(c.schemeTree().index(r, 0, g));
        out << QString("%1:%2:%3").arg(d.ID).arg(d.Caption).arg(d.Order);
    }
    return out;
}

template <typename Answer>
class Scripted : public DialogScript<Answer>
{
public:
    explicit Scripted(const QString &name) : DialogScript<Answer>(name) {}
    using DialogScript<Answer>::enqueue;
    using DialogScript<Answer>::next;
};

struct QuestionReply
{
    bool ok = true;
    QString male, female, type;
    int community = 0;
};

struct AnswerReply
{
    bool ok = true;
    QString code, male, female;
    int scaleKey = -1;
    QString calculation, gotoCode;
};

struct TitleReply
{
    bool ok = true;
    QString title;
};

// The three dialogs as scripts. Each records what it was opened with:
// "question|key|male|female|type", "list|title", "answer|code|male|female|scale|calc|goto".
struct Dialogs
{
    Scripted<QuestionReply> question{"the question dialog"};
    Scripted<TitleReply> list{"the list title dialog"};
    Scripted<AnswerReply> answer{"the answer dialog"};
    QStringList asked;

    QuestionDialogs bind()
    {
        QuestionDialogs d;
        d.question = [this](QuestionValues &values) {
            asked << QString("question|%1|%2|%3|%4").arg(values.key).arg(values.male, values.female, values.type);
            const auto r = question.next();
            if (!r)
                return false;
            values.male = r->male;
            values.female = r->female;
            values.type = r->type;
            values.community = r->community;
            return r->ok;
        };
        d.listTitle = [this](ListTitleState &state) {
            asked << "list|" + state.title;
            const auto r = list.next();
            if (!r)
                return false;
            state.title = r->title;
            return r->ok;
        };
        d.answer = [this](AnswerValues &values) {
            asked << QString("answer|%1|%2|%3|%4|%5|%6")
                         .arg(values.code, values.male, values.female)
                         .arg(values.scaleKey)
                         .arg(values.calculation, values.gotoCode);
            const auto r = answer.next();
            if (!r)
                return false;
            values = {r->code, r->male, r->female, r->scaleKey, r->calculation, r->gotoCode};
            return r->ok;
        };
        return d;
    }
};

}

class TestQuestionTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsListsMembersAndAnswersInOrder();
    void sameGroupIsNotReadAgain();
    void groupThatFailsToLoadIsReadAgain();
    void rowsSayAndMeasure_data();
    void rowsSayAndMeasure();
    void fullScaleName_data();
    void fullScaleName();
    void commandsDispatchOnFocusedRow_data();
    void commandsDispatchOnFocusedRow();
    void editsStoreAndShow_data();
    void editsStoreAndShow();
    void deletionAsksFirst_data();
    void deletionAsksFirst();
    void deletingListTakesMembersAndTheirAnswers();
    void failedDeleteRemovesNothing();
    void moves_data();
    void moves();
    void moveAfterGapTakesTheFreePosition();
    void membersMoveWithinTheirList();
    void failedMoveLeavesTreeAsTheDatabase();
    void treesFollowEachOther();
    void addsQuestionToGroupWithSchemeNode();
    void addsQuestionIntoLists();
    void addsNothingWithoutAGroup();
    void addsListWithShortCaption();
    void addsAnswersLast();
    void textsAreStoredAsTyped_data();
    void textsAreStoredAsTyped();

private:
    std::unique_ptr<ControllerFixture> m_fixture;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    TMotivationController *m_c = nullptr;

    QString db() const { return m_fixture->db(); }
    QuestionTreeModel &tree() { return m_c->questionTree(); }
    QModelIndex schemeNode(int kind, int key) { return m_c->schemeTree().findFirst(kind, key); }
    // Shows the group page of the group, as the window does.
    void showGroup(int group) { m_c->showGroupPage(schemeNode(3, group)); m_c->focusNode(schemeNode(3, group)); }
    QModelIndex row(int kind, int key) { return tree().findRow(kind, key); }
    void focus(int kind, int key) { m_c->questionSelection().setCurrentIndex(row(kind, key), QItemSelectionModel::ClearAndSelect); }
    // The group as a fresh read of the database shows it.
    QStringList stored(int group)
    {
        QuestionTreeModel fresh;
        fresh.setRows(QuestionTreeLoader(ContentDatabase::connection()).read(group));
        return dump(fresh);
    }
    QString query(const QString &statement) { return TestFolder::rows(db(), statement).join(','); }
};

void TestQuestionTree::init()
{
    m_fixture = std::make_unique<ControllerFixture>(Content);
    m_c = &m_fixture->controller();
    m_tester = std::make_unique<QAbstractItemModelTester>(&m_c->questionTree());
    m_fixture->loadViews();
}

void TestQuestionTree::cleanup()
{
    m_tester.reset();
    m_fixture.reset();
}

void TestQuestionTree::loadsListsMembersAndAnswersInOrder()
{
    QCOMPARE(m_c->LoadedGroupID(), -1);
    showGroup(100);
    QCOMPARE(m_c->LoadedGroupID(), 100);
    // The list has no position and comes first; its members follow in the order stored, with
    // their answers; an answer without a position reads as 0.
    QCOMPARE(dump(tree()), (QStringList{
        "12:1002:0",
        "  10:1003",
        "    11:5:1",
        "  10:1004",
        "    11:6:1",
        "  10:1007",
        "10:1000:1",
        "  11:1:1",
        "  11:2:2",
        "  11:3:3",
        "10:1001:2",
        "  11:4:0",
        "10:1005:3",
    }));
    const RQuestionTreeRow answer = tree().row(row(11, 1));
    QCOMPARE(answer.AnswerCode, QString("c1"));
    QCOMPARE(answer.AnswerGoto, QString("G2"));
    QCOMPARE(answer.ScaleID, 1);
    QCOMPARE(tree().row(row(10, 1001)).QuestionFemale, QString("Q two"));
    QCOMPARE(tree().row(row(10, 1003)).QuestionType, QString("value"));

    // A question node of another group loads that group; a row that is neither a list nor a
    // question of the group is left out.
    m_c->showQuestionPage(schemeNode(4, 1200));
    QCOMPARE(m_c->LoadedGroupID(), 102);
    QCOMPARE(dump(tree()), QStringList{"10:1200:1"});
    QCOMPARE(m_c->focusedRow(), row(10, 1200));

    // Other nodes load nothing.
    m_c->LoadGroupQuestions(schemeNode(2, 10));
    m_c->LoadGroupQuestions(QModelIndex());
    QCOMPARE(m_c->LoadedGroupID(), 102);
}

void TestQuestionTree::sameGroupIsNotReadAgain()
{
    showGroup(100);
    focus(11, 2);
    QSignalSpy resets(&tree(), &QAbstractItemModel::modelReset);
    m_c->showGroupPage(schemeNode(3, 100));
    m_c->showQuestionPage(schemeNode(4, 1005));
    QCOMPARE(resets.count(), 0);
    // Showing a question node focuses its row in the tree that stays.
    QCOMPARE(m_c->focusedRow(), row(10, 1005));
    m_c->showGroupPage(schemeNode(3, 101));
    QCOMPARE(resets.count(), 1);
    QCOMPARE(dump(tree()), (QStringList{"10:1100:1", "10:1101:2"}));
}

void TestQuestionTree::groupThatFailsToLoadIsReadAgain()
{
    showGroup(101);
    Sql::run(ContentDatabase::connection(), "alter table answers rename to answers_away");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_c->LoadGroupQuestions(schemeNode(3, 100)));
    QCOMPARE(tree().rowCount(), 0);
    QCOMPARE(m_c->LoadedGroupID(), -1);
    Sql::run(ContentDatabase::connection(), "alter table answers_away rename to answers");
    m_c->LoadGroupQuestions(schemeNode(3, 100));
    QCOMPARE(m_c->LoadedGroupID(), 100);
    QCOMPARE(dump(tree()), stored(100));
}

void TestQuestionTree::rowsSayAndMeasure_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("texts"); // male, female, goto, calc, type
    QTest::addColumn<int>("scale");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("maleMark");
    QTest::addColumn<bool>("femaleMark");

    QTest::newRow("question, male") << 10 << QStringList{"He", "She", "", "", "single"} << 0 << QStringList{"He"} << 34 << 5 << true << true;
    QTest::newRow("question, blank male") << 10 << QStringList{"  ", "She", "", "", "value-bar[1..10]"} << 0 << QStringList{"She"} << 34 << 0 << false << true;
    QTest::newRow("question, no text") << 10 << QStringList{" ", "\t", "", "", "click-range"} << 0 << QStringList{"[без названия]"} << 34 << 4 << false << false;
    QTest::newRow("type with blanks and capitals") << 10 << QStringList{"Q", "", "", "", "  SiNgLe "} << 0 << QStringList{"Q"} << 34 << 5 << true << false;
    QTest::newRow("unknown type") << 10 << QStringList{"Q", "", "", "", "slider"} << 0 << QStringList{"Q"} << 34 << -1 << true << false;
    QTest::newRow("answer, plain") << 11 << QStringList{"Yes", "", "", "", ""} << 0 << QStringList{"Yes"} << 26 << -1 << true << false;
    QTest::newRow("answer, female only") << 11 << QStringList{"", "Da", "", "", ""} << -1 << QStringList{"Da"} << 26 << -1 << false << true;
    QTest::newRow("answer, no text") << 11 << QStringList{" ", "", " ", "  ", ""} << 0 << QStringList{""} << 26 << -1 << false << false;
    QTest::newRow("answer, goto and scale") << 11 << QStringList{"A", "", "2001", "", ""} << 1 << QStringList{"A", "Переход: 2001", "Шкала: Cap Name"} << 58 << -1 << true << false;
    QTest::newRow("answer, calculation") << 11 << QStringList{"A", "", "", "s1+1", ""} << 0 << QStringList{"A", "Расчет: s1+1"} << 42 << -1 << true << false;
    QTest::newRow("answer, everything") << 11 << QStringList{"A", "B", "g", "c", ""} << 2 << QStringList{"A", "Переход: g", "Расчет: c", "Шкала: "} << 74 << -1 << true << true;
    QTest::newRow("answer, unknown scale") << 11 << QStringList{"A", "", "", "", ""} << 99 << QStringList{"A", "Шкала: "} << 42 << -1 << true << false;
    QTest::newRow("list") << 12 << QStringList{"Title", "", "", "", ""} << 0 << QStringList{"Список вопросов", "Title"} << 44 << -1 << false << false;
    // Every line of a text with line breaks gets a line of the row's height.
    QTest::newRow("question, two lines") << 10 << QStringList{"He\r\nsays", "", "", "", "single"} << 0 << QStringList{"He\r\nsays"} << 50 << 5 << true << false;
    QTest::newRow("question, three lines, lone breaks") << 10 << QStringList{"a\nb\rc", "", "", "", "single"} << 0 << QStringList{"a\nb\rc"} << 66 << 5 << true << false;
    QTest::newRow("answer, two lines and a goto") << 11 << QStringList{"Yes\r\nreally", "", "2001", "", ""} << 0 << QStringList{"Yes\r\nreally", "Переход: 2001"} << 58 << -1 << true << false;
    QTest::newRow("list, two-line title") << 12 << QStringList{"Title\nmore", "", "", "", ""} << 0 << QStringList{"Список вопросов", "Title\nmore"} << 60 << -1 << false << false;
}

void TestQuestionTree::rowsSayAndMeasure()
{
    QFETCH(int, kind);
    QFETCH(QStringList, texts);
    QFETCH(int, scale);
    QFETCH(QStringList, lines);
    QFETCH(int, height);
    QFETCH(int, icon);
    QFETCH(bool, maleMark);
    QFETCH(bool, femaleMark);

    RQuestionTreeRow r;
    r.RowKind = kind;
    r.RowID = 7;
    if (kind == RQuestionTreeRow::Answer) {
        r.AnswerMale = texts[0];
        r.AnswerFemale = texts[1];
        r.AnswerGoto = texts[2];
        r.AnswerCalc = texts[3];
        r.ScaleID = scale;
    } else {
        r.QuestionMale = texts[0];
        r.QuestionFemale = texts[1];
        r.QuestionType = texts[4];
    }
    // In the controller's tree, so that scale names come from the database.
    QModelIndex parent;
    if (kind == RQuestionTreeRow::Answer) {
        RQuestionTreeRow q;
        q.RowKind = RQuestionTreeRow::Question;
        parent = tree().appendRow({}, q);
    }
    const QModelIndex i = tree().appendRow(parent, r);
    QCOMPARE(i.data(QuestionTreeModel::LinesRole).toStringList(), lines);
    QCOMPARE(i.data(Qt::DisplayRole).toString(), lines.join(' '));
    QCOMPARE(i.data(QuestionTreeModel::RowHeightRole).toInt(), height);
    QCOMPARE(i.data(QuestionTreeModel::TypeIconRole).toInt(), icon);
    QCOMPARE(i.data(QuestionTreeModel::MaleMarkRole).toBool(), maleMark);
    QCOMPARE(i.data(QuestionTreeModel::FemaleMarkRole).toBool(), femaleMark);
    QCOMPARE(i.data(QuestionTreeModel::KindRole).toInt(), kind);
    QCOMPARE(i.data(QuestionTreeModel::LevelRole).toInt(), parent.isValid() ? 1 : 0);
    QCOMPARE(i.data(QuestionTreeModel::RowRole).value<RQuestionTreeRow>().RowID, 7);
}

void TestQuestionTree::fullScaleName_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("caption and name") << 1 << "Cap Name";
    QTest::newRow("no caption") << 2 << " No caption";
    QTest::newRow("none (0)") << 0 << "";
    QTest::newRow("none (-1)") << -1 << "";
    QTest::newRow("unknown") << 99 << "";
}

void TestQuestionTree::fullScaleName()
{
    QFETCH(int, key);
    QFETCH(QString, name);
    // SQLite's || gives NULL when a part is NULL; the scale without a caption has an empty one.
    Sql::run(ContentDatabase::connection(), "update scales set vcScaleCaption = '' where iScaleID = 2");
    QCOMPARE(m_c->FullScaleName(key), name);
}

void TestQuestionTree::commandsDispatchOnFocusedRow_data()
{
    QTest::addColumn<QString>("focused");   // "kind key", or empty for none
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("opened");    // the dialog line recorded
    QTest::addColumn<QStringList>("after"); // the new row's place: "parentKind:parentKey" or "top"

    QTest::newRow("add, nothing focused") << "" << "add" << "question|-1|||single" << QStringList{"top"};
    QTest::newRow("add on a question") << "10 1005" << "add" << "question|-1|||value" << QStringList{"top"};
    QTest::newRow("add on a member") << "10 1004" << "add" << "question|-1|||enum" << QStringList{"12:1002"};
    QTest::newRow("add on a list") << "12 1002" << "add" << "question|-1|||single" << QStringList{"12:1002"};
    QTest::newRow("add on an answer") << "11 2" << "add" << "answer||||-1||" << QStringList{"10:1000"};
    QTest::newRow("insert on a question") << "10 1000" << "insert" << "question|-1|||" << QStringList{"top"};
    QTest::newRow("insert on a list") << "12 1002" << "insert" << "question|-1|||" << QStringList{"top"};
    QTest::newRow("insert on a member") << "10 1003" << "insert" << "question|-1|||" << QStringList{"12:1002"};
    QTest::newRow("nest on a list") << "12 1002" << "nest" << "question|-1|||" << QStringList{"12:1002"};
    QTest::newRow("nest on a question") << "10 1001" << "nest" << "answer||||-1||" << QStringList{"10:1001"};
    QTest::newRow("nest on a member") << "10 1007" << "nest" << "answer||||-1||" << QStringList{"10:1007"};
    QTest::newRow("nest on an answer") << "11 5" << "nest" << "answer||||-1||" << QStringList{"10:1003"};
    QTest::newRow("nest, nothing focused") << "" << "nest" << "answer||||-1||" << QStringList{};
    QTest::newRow("add list on an answer") << "11 1" << "list" << "list|" << QStringList{"top"};
    QTest::newRow("add list, nothing focused") << "" << "list" << "list|" << QStringList{"top"};
}

void TestQuestionTree::commandsDispatchOnFocusedRow()
{
    QFETCH(QString, focused);
    QFETCH(QString, command);
    QFETCH(QString, opened);
    QFETCH(QStringList, after);
    showGroup(100);
    if (!focused.isEmpty())
        focus(focused.section(' ', 0, 0).toInt(), focused.section(' ', 1, 1).toInt());

    Dialogs dialogs;
    dialogs.question.enqueue({true, "New", "", "enum-multiple", 0});
    dialogs.answer.enqueue({true, "", "New", "", -1, "", ""});
    dialogs.list.enqueue({true, "New"});
    const QuestionDialogs bound = dialogs.bind();
    const int questionsBefore = query("select count(*) from questions").toInt();
    const int answersBefore = query("select count(*) from answers").toInt();
    if (command == "add")
        m_c->addQuestionCommand(bound);
    else if (command == "insert")
        m_c->addQuestionWithoutTypeCommand(bound);
    else if (command == "nest")
        m_c->nestCommand(bound);
    else
        m_c->addListCommand(bound);

    QCOMPARE(dialogs.asked, QStringList{opened});
    // Only the dialog that opened took its answer; the others are dropped here.
    while (dialogs.question.pending() && !opened.startsWith("question"))
        dialogs.question.next();
    while (dialogs.answer.pending() && !opened.startsWith("answer"))
        dialogs.answer.next();
    while (dialogs.list.pending() && !opened.startsWith("list"))
        dialogs.list.next();

    const int added = query("select count(*) from questions").toInt() - questionsBefore
                      + query("select count(*) from answers").toInt() - answersBefore;
    QCOMPARE(added, after.size());
    if (after.isEmpty())
        return;
    // The new row is focused, under the expected parent, and the tree is the database.
    const QModelIndex newRow = m_c->focusedRow();
    QVERIFY(newRow.isValid());
    QCOMPARE(newRow.data(QuestionTreeModel::LinesRole).toStringList().last(), QString("New"));
    const RQuestionTreeRow parent = tree().row(newRow.parent());
    QCOMPARE(newRow.parent().isValid() ? QString("%1:%2").arg(parent.RowKind).arg(parent.RowID) : QString("top"),
             after.first());
    // It stands where a load of the group puts it: the tree is the database.
    QCOMPARE(dump(tree()), stored(100));
    if (opened.startsWith("question"))
        QCOMPARE(tree().row(newRow).QuestionType, QString("enum-multiple"));
}

void TestQuestionTree::editsStoreAndShow_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("storedRow");
    QTest::addColumn<QStringList>("scheme");

    const QStringList schemeBefore{"1002:List:0", "1000:Q one:1", "1001:Q two:2", "1005:Q three:3"};
    const QString long60 = QString(60, 'x');
    QTest::newRow("question") << "10 1000" << true << "question|1000|Q one||single"
                              << "single|" + long60 + "|Жен|7"
                              << QStringList{"1002:List:0", "1000:" + long60.left(55) + ":1", "1001:Q two:2", "1005:Q three:3"};
    QTest::newRow("question, cancelled") << "10 1000" << false << "question|1000|Q one||single"
                                         << "single|Q one||NULL" << schemeBefore;
    QTest::newRow("member") << "10 1003" << true << "question|1003|Member one||value"
                            << "single|" + long60 + "|Жен|7" << schemeBefore;
    QTest::newRow("list") << "12 1002" << true << "list|List" << "NULL|" + long60 + "|NULL|NULL"
                          << QStringList{"1002:" + long60.left(55) + ":0", "1000:Q one:1", "1001:Q two:2", "1005:Q three:3"};
    QTest::newRow("answer keeps its code") << "11 1" << true << "answer|c1|a one||1||G2"
                                           << "c1|" + long60 + "|Жен|g|calc|2" << schemeBefore;
    QTest::newRow("answer, cancelled") << "11 1" << false << "answer|c1|a one||1||G2"
                                       << "c1|a one|NULL|G2|NULL|1" << schemeBefore;
}

void TestQuestionTree::editsStoreAndShow()
{
    QFETCH(QString, focused);
    QFETCH(bool, ok);
    QFETCH(QString, opened);
    QFETCH(QString, storedRow);
    QFETCH(QStringList, scheme);
    showGroup(100);
    const int kind = focused.section(' ', 0, 0).toInt();
    const int key = focused.section(' ', 1, 1).toInt();
    focus(kind, key);
    const QString long60 = QString(60, 'x');

    Dialogs dialogs;
    if (kind == 10)
        dialogs.question.enqueue({ok, long60, "Жен", "single", 7});
    else if (kind == 12)
        dialogs.list.enqueue({ok, long60});
    else
        dialogs.answer.enqueue({ok, "c1", long60, "Жен", 2, "calc", "g"});
    QSignalSpy layouts(&tree(), &QAbstractItemModel::layoutChanged);
    m_c->editQuestionItemCommand(dialogs.bind());

    QCOMPARE(dialogs.asked, QStringList{opened});
    QCOMPARE(layouts.count(), 1); // every row measured anew, confirmed or not
    QCOMPARE(schemeDump(*m_c, 100), scheme);
    if (kind == 11) {
        QCOMPARE(query(QString("select vcID, vcMale, vcFemale, vcGoto, vcIfChecked, iScaleID from answers where iAnswerID = %1").arg(key)),
                 storedRow);
    } else {
        QCOMPARE(query(QString("select vcQuestionType, vcQuestionMale, vcQuestionFemale, iCommunity from questions where iQuestionID = %1").arg(key)),
                 storedRow);
    }
    // The row shows what is stored.
    QCOMPARE(dump(tree()), stored(100));
    const RQuestionTreeRow r = tree().row(row(kind, key));
    const RQuestionTreeRow fresh = [&] {
        QuestionTreeModel model;
        model.setRows(QuestionTreeLoader(ContentDatabase::connection()).read(100));
        return model.row(model.findRow(kind, key));
    }();
    QCOMPARE(r.QuestionMale, fresh.QuestionMale);
    QCOMPARE(r.QuestionFemale, fresh.QuestionFemale);
    QCOMPARE(r.QuestionType, fresh.QuestionType);
    QCOMPARE(r.AnswerCode, fresh.AnswerCode);
    QCOMPARE(r.AnswerMale, fresh.AnswerMale);
    QCOMPARE(r.AnswerFemale, fresh.AnswerFemale);
    QCOMPARE(r.AnswerGoto, fresh.AnswerGoto);
    QCOMPARE(r.AnswerCalc, fresh.AnswerCalc);
    QCOMPARE(r.ScaleID, fresh.ScaleID);
}

void TestQuestionTree::deletionAsksFirst_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("male");
    QTest::addColumn<QString>("female");
    QTest::addColumn<QString>("prompt");

    const QString a100 = QString(100, 'a');
    const QString b44 = QString(44, 'b');
    QTest::newRow("question, 144 characters as they are")
        << "10 1000" << a100 << b44 << "Вы действительно хотите удалить вопрос \"" + a100 + b44 + "\"?";
    QTest::newRow("question, 145 characters cut")
        << "10 1000" << a100 << b44 + "c" << "Вы действительно хотите удалить вопрос \"" + a100 + b44 + "...\"?";
    QTest::newRow("member") << "10 1003" << "M" << "F" << "Вы действительно хотите удалить вопрос \"MF\"?";
    QTest::newRow("answer, cut") << "11 2" << a100 << a100 << "Вы действительно хотите удалить ответ \"" + QString(144, 'a') + "...\"?";
    QTest::newRow("list") << "12 1002" << "" << "" << "Вы действительно хотите удалить список?";
}

void TestQuestionTree::deletionAsksFirst()
{
    QFETCH(QString, focused);
    QFETCH(QString, male);
    QFETCH(QString, female);
    QFETCH(QString, prompt);
    const int kind = focused.section(' ', 0, 0).toInt();
    const int key = focused.section(' ', 1, 1).toInt();
    if (kind == 10)
        Sql::run(ContentDatabase::connection(), "update questions set vcQuestionMale = :1, vcQuestionFemale = :2 where iQuestionID = :3",
                 Sql::args(male, female, key));
    if (kind == 11)
        Sql::run(ContentDatabase::connection(), "update answers set vcMale = :1, vcFemale = :2 where iAnswerID = :3",
                 Sql::args(male, female, key));
    showGroup(100);
    const QStringList treeBefore = dump(tree());
    const QStringList schemeBefore = schemeDump(*m_c, 100);
    const QString table = kind == 11 ? "answers" : "questions";
    const QString column = kind == 11 ? "iAnswerID" : "iQuestionID";
    const QString rowsBefore = query(QString("select %1 from %2 order by %1").arg(column, table));

    // No keeps everything.
    focus(kind, key);
    m_fixture->prompts().confirmations.enqueue(false);
    m_c->deleteQuestionItemCommand();
    QCOMPARE(m_fixture->prompts().asked, QStringList{"confirm|Подтверждение|" + prompt});
    QCOMPARE(dump(tree()), treeBefore);
    QCOMPARE(query(QString("select %1 from %2 order by %1").arg(column, table)), rowsBefore);

    // Yes deletes the row, with what hangs under it, and its scheme node.
    m_fixture->prompts().confirmations.enqueue(true);
    m_c->deleteQuestionItemCommand();
    QVERIFY(!row(kind, key).isValid());
    QCOMPARE(dump(tree()), stored(100));
    QVERIFY(query(QString("select count(*) from %1 where %2 = %3").arg(table, column).arg(key)) == "0");
    QVERIFY(!schemeNode(4, key).isValid());
    // A member or an answer has no node; the group's nodes stay.
    if (kind == 11 || key == 1003)
        QCOMPARE(schemeDump(*m_c, 100), schemeBefore);
    else
        QCOMPARE(schemeDump(*m_c, 100).size(), schemeBefore.size() - 1);
    if (kind == 10 && key == 1000)
        QCOMPARE(query("select count(*) from answers where iQuestionID = 1000"), QString("0"));
}

void TestQuestionTree::deletingListTakesMembersAndTheirAnswers()
{
    showGroup(100);
    m_c->DeleteList(1002);
    QCOMPARE(query("select iQuestionID from questions where iGroupID = 100 or iQListID = 1002 order by iQuestionID"),
             QString("1000,1001,1005"));
    QCOMPARE(query("select iAnswerID from answers order by iAnswerID"), QString("1,2,3,4"));
    QCOMPARE(dump(tree()), stored(100));
    QVERIFY(!schemeNode(4, 1002).isValid());
}

void TestQuestionTree::failedDeleteRemovesNothing()
{
    showGroup(100);
    // The last statement of a list's deletion fails after its members and their answers went.
    Sql::run(ContentDatabase::connection(),
             "create trigger refuse before delete on questions when old.iQuestionID = 1002 "
             "begin select raise(abort, 'lists are locked'); end");
    const QStringList treeBefore = dump(tree());
    const QStringList schemeBefore = schemeDump(*m_c, 100);
    focus(12, 1002);
    const bool ran = runCommand(m_fixture->prompts(), [&] { m_c->deleteQuestionItemCommand(); });
    QVERIFY(!ran);
    QCOMPARE(m_fixture->prompts().asked.last(), QString("error|Ошибка|lists are locked"));
    QCOMPARE(query("select count(*) from questions"), QString("11"));
    QCOMPARE(query("select count(*) from answers"), QString("6"));
    QCOMPARE(dump(tree()), treeBefore);
    QCOMPARE(schemeDump(*m_c, 100), schemeBefore);
}

void TestQuestionTree::moves_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("questions"); // "key|iOrder" of the group's questions by key, after
    QTest::addColumn<QString>("answers");   // "key|iOrder" of question 1000's answers by key, after
    QTest::addColumn<QStringList>("scheme");

    const QString questions100 = "1000|1,1001|2,1002|NULL,1005|3";
    const QString answers1000 = "1|1,2|2,3|3";
    const QStringList scheme100{"1002:List:0", "1000:Q one:1", "1001:Q two:2", "1005:Q three:3"};
    QTest::newRow("question up") << 100 << "10 1001" << true << "1000|2,1001|1,1002|NULL,1005|3" << answers1000
                                 << QStringList{"1002:List:0", "1001:Q two:1", "1000:Q one:2", "1005:Q three:3"};
    QTest::newRow("question down") << 100 << "10 1000" << false << "1000|2,1001|1,1002|NULL,1005|3" << answers1000
                                   << QStringList{"1002:List:0", "1001:Q two:1", "1000:Q one:2", "1005:Q three:3"};
    QTest::newRow("first question up: nothing") << 100 << "10 1000" << true << questions100 << answers1000 << scheme100;
    QTest::newRow("last of two down: nothing") << 101 << "10 1101" << false << "1100|1,1101|2" << answers1000
                                               << QStringList{"1100:G101 first:1", "1101:G101 second:2"};
    QTest::newRow("list up: nothing") << 100 << "12 1002" << true << questions100 << answers1000 << scheme100;
    QTest::newRow("list down: nothing") << 100 << "12 1002" << false << questions100 << answers1000 << scheme100;
    QTest::newRow("answer up") << 100 << "11 3" << true << questions100 << "1|1,2|3,3|2" << scheme100;
    QTest::newRow("answer down") << 100 << "11 1" << false << questions100 << "1|2,2|1,3|3" << scheme100;
    QTest::newRow("first answer up: nothing") << 100 << "11 1" << true << questions100 << answers1000 << scheme100;
    QTest::newRow("last answer down: nothing") << 100 << "11 3" << false << questions100 << answers1000 << scheme100;
}

void TestQuestionTree::moves()
{
    QFETCH(int, group);
    QFETCH(QString, focused);
    QFETCH(bool, up);
    QFETCH(QString, questions);
    QFETCH(QString, answers);
    QFETCH(QStringList, scheme);
    showGroup(group);
    const int kind = focused.section(' ', 0, 0).toInt();
    const int key = focused.section(' ', 1, 1).toInt();
    focus(kind, key);

    m_c->MoveQuestionItem(up);
    QCOMPARE(query(QString("select iQuestionID, iOrder from questions where iGroupID = %1 order by iQuestionID").arg(group)),
             questions);
    QCOMPARE(query("select iAnswerID, iOrder from answers where iQuestionID = 1000 order by iAnswerID"), answers);
    // Both trees show the new order, and the moved row stays focused.
    QCOMPARE(dump(tree()), stored(group));
    QCOMPARE(schemeDump(*m_c, group), scheme);
    QCOMPARE(m_c->focusedRow(), row(kind, key));
}

void TestQuestionTree::moveAfterGapTakesTheFreePosition()
{
    showGroup(100);
    focus(10, 1001);
    m_fixture->prompts().confirmations.enqueue(true);
    m_c->deleteQuestionItemCommand();
    // The gap stays: positions 1 and 3.
    QCOMPARE(query("select iQuestionID, iOrder from questions where iGroupID = 100 and iOrder is not null order by iOrder"),
             QString("1000|1,1005|3"));
    focus(10, 1005);
    m_c->MoveQuestionItem(true);
    // Nothing held position 2: the question takes it and the one above keeps its own.
    QCOMPARE(query("select iQuestionID, iOrder from questions where iGroupID = 100 and iOrder is not null order by iOrder"),
             QString("1000|1,1005|2"));
    QCOMPARE(dump(tree()), stored(100));
    QCOMPARE(schemeDump(*m_c, 100), (QStringList{"1002:List:0", "1000:Q one:1", "1005:Q three:2"}));
}

void TestQuestionTree::membersMoveWithinTheirList()
{
    showGroup(100);
    const auto members = [&] {
        QStringList out;
        for (int r = 0; r < tree().rowCount(row(12, 1002)); ++r)
            out << QString::number(tree().row(tree().index(r, 0, row(12, 1002))).RowID);
        return out.join(',');
    };
    focus(10, 1003);
    m_c->MoveQuestionItem(true); // the first member: nothing
    QCOMPARE(query("select count(*) from questions where iQListID = 1002 and iOrder is not null"), QString("0"));
    m_c->MoveQuestionItem(false);
    QCOMPARE(members(), QString("1004,1003,1007"));
    QCOMPARE(query("select iQuestionID from questions where iQListID = 1002 and iGroupID = -1 order by iOrder"),
             QString("1004,1003,1007"));
    QCOMPARE(m_c->focusedRow(), row(10, 1003));
    // The member's answer moved with it.
    QCOMPARE(tree().row(tree().index(0, 0, row(10, 1003))).RowID, 5);
    m_c->MoveQuestionItem(false);
    m_c->MoveQuestionItem(false); // the last member: nothing
    QCOMPARE(members(), QString("1004,1007,1003"));
    QCOMPARE(dump(tree()), stored(100));
    // The scheme tree knows nothing of members.
    QCOMPARE(schemeDump(*m_c, 100), (QStringList{"1002:List:0", "1000:Q one:1", "1001:Q two:2", "1005:Q three:3"}));

    // A member added later goes last in the stored order too.
    Dialogs dialogs;
    dialogs.question.enqueue({true, "Member four", "", "single", 0});
    m_c->addQuestionCommand(dialogs.bind());
    QCOMPARE(members(), QString("1004,1007,1003,%1").arg(tree().row(m_c->focusedRow()).RowID));
    QCOMPARE(dump(tree()), stored(100));
}

void TestQuestionTree::failedMoveLeavesTreeAsTheDatabase()
{
    showGroup(100);
    focus(11, 2);
    tree().setRow(row(11, 1), [&] {
        // A tree out of step with the database (as after any earlier fault) is set right too.
        RQuestionTreeRow r = tree().row(row(11, 1));
        r.AnswerMale = "stale";
        return r;
    }());
    Sql::run(ContentDatabase::connection(),
             "create trigger refuse before update of iOrder on answers when new.iAnswerID = 2 "
             "begin select raise(abort, 'answers are locked'); end");
    bool failed = false;
    try {
        m_c->MoveQuestionItem(true);
    } catch (const DatabaseError &error) {
        failed = true;
        QCOMPARE(error.text(), QString("answers are locked"));
    }
    QVERIFY(failed);
    // The first statement ran before the second failed; nothing of it stays.
    QCOMPARE(query("select iAnswerID, iOrder from answers where iQuestionID = 1000 order by iAnswerID"),
             QString("1|1,2|2,3|3"));
    QCOMPARE(dump(tree()), stored(100));
    QCOMPARE(tree().row(row(11, 1)).AnswerMale, QString("a one"));
    QCOMPARE(m_c->focusedRow(), row(11, 2));
}

void TestQuestionTree::treesFollowEachOther()
{
    showGroup(100);
    QCOMPARE(m_c->schemeNodeOfRow(row(10, 1001)), schemeNode(4, 1001));
    QCOMPARE(m_c->schemeNodeOfRow(row(12, 1002)), schemeNode(4, 1002));
    QVERIFY(!m_c->schemeNodeOfRow(row(10, 1003)).isValid());
    QVERIFY(!m_c->schemeNodeOfRow(row(11, 1)).isValid());
    QVERIFY(!m_c->schemeNodeOfRow(QModelIndex()).isValid());

    m_c->focusRowOfSchemeNode(schemeNode(4, 1002));
    QCOMPARE(m_c->focusedRow(), row(12, 1002));
    m_c->focusRowOfSchemeNode(schemeNode(3, 100)); // not a question node: the focus stays
    QCOMPARE(m_c->focusedRow(), row(12, 1002));

    // A question deleted from the scheme tree leaves the question tree as well; the group deleted
    // empties it.
    m_c->focusNode(schemeNode(4, 1005));
    m_c->DeleteSchemeNode();
    QVERIFY(!row(10, 1005).isValid());
    m_c->focusNode(schemeNode(3, 100));
    m_c->DeleteSchemeNode();
    QCOMPARE(tree().rowCount(), 0);
    QCOMPARE(m_c->LoadedGroupID(), -1);
}

void TestQuestionTree::addsQuestionToGroupWithSchemeNode()
{
    showGroup(100);
    m_c->showQuestionPage(schemeNode(4, 1001));
    m_c->focusNode(schemeNode(4, 1001));
    QSignalSpy chartResets(&m_c->chart(), &QAbstractItemModel::modelReset);
    m_c->AddQuestion("  ", "A female text of 27 letters", false, 5, "value");

    const int key = query("select Max(iQuestionID) from questions").toInt();
    QCOMPARE(query(QString("select iGroupID, iQListID, iOrder, iCommunity, vcQuestionType, vcQuestionFemale from questions where iQuestionID = %1").arg(key)),
             QString("100|-1|4|5|value|A female text of 27 letters"));
    QCOMPARE(schemeDump(*m_c, 100).last(), QString("%1:A female text o...:4").arg(key));
    QCOMPARE(m_c->focusedNode(), schemeNode(4, key));
    QVERIFY(chartResets.count() >= 1);
    QCOMPARE(m_c->focusedRow(), row(10, key));
    QCOMPARE(tree().row(row(10, key)).QuestionOrder, 4);
    QCOMPARE(m_c->focusedRow().row(), tree().rowCount() - 1);
    QCOMPARE(dump(tree()), stored(100));

    // A caption of 15 characters stays whole.
    m_c->AddQuestion("Exactly fifteen", "", false, 0, "single");
    QCOMPARE(schemeDump(*m_c, 100).last(), QString("%1:Exactly fifteen:5").arg(key + 1));
}

void TestQuestionTree::addsQuestionIntoLists()
{
    showGroup(100);
    m_c->focusNode(schemeNode(3, 100));
    const QStringList schemeBefore = schemeDump(*m_c, 100);

    // Into a focused list.
    focus(12, 1002);
    m_c->AddQuestion("Into list", "", true, 3, "single");
    const int first = query("select Max(iQuestionID) from questions").toInt();
    QCOMPARE(query(QString("select iGroupID, iQListID, bList, iOrder, iCommunity from questions where iQuestionID = %1").arg(first)),
             QString("-1|1002|1|NULL|3"));
    QCOMPARE(m_c->focusedRow(), row(10, first));
    QCOMPARE(m_c->focusedRow().parent(), row(12, 1002));

    // Beside a focused member, not into a list by name: into the member's list.
    focus(10, 1004);
    m_c->AddQuestion("Beside member", "", false, 0, "single");
    const int second = query("select Max(iQuestionID) from questions").toInt();
    QCOMPARE(query(QString("select iGroupID, iQListID from questions where iQuestionID = %1").arg(second)), QString("-1|1002"));
    QCOMPARE(m_c->focusedRow().parent(), row(12, 1002));

    // Into a list by name with a question focused: nothing.
    focus(10, 1000);
    m_c->AddQuestion("Nowhere", "", true, 0, "single");
    QCOMPARE(query("select Max(iQuestionID) from questions").toInt(), second);

    // Members get no scheme node.
    QCOMPARE(schemeDump(*m_c, 100), schemeBefore);
    QCOMPARE(dump(tree()), stored(100));
}

void TestQuestionTree::addsNothingWithoutAGroup()
{
    showGroup(100);
    const QString before = query("select count(*) from questions");
    // No focused scheme node; then a motivation focused (no group to take).
    m_c->focusNode(QModelIndex());
    m_c->AddQuestion("Q", "", false, 0, "single");
    m_c->AddList("L");
    m_c->focusNode(schemeNode(1, 1));
    m_c->AddQuestion("Q", "", false, 0, "single");
    m_c->AddList("L");
    QCOMPARE(query("select count(*) from questions"), before);
    QCOMPARE(dump(tree()), stored(100));
    // No question to take for an answer.
    focus(12, 1002);
    QCOMPARE(m_c->InsertAnswer("", "A", -1, 1, -1, "", "", ""), -1);
    QCOMPARE(query("select count(*) from answers"), QString("6"));
}

void TestQuestionTree::addsListWithShortCaption()
{
    showGroup(100);
    m_c->focusNode(schemeNode(4, 1000));
    m_c->AddList("Sixteen letters!");
    const int key = query("select Max(iQuestionID) from questions").toInt();
    // The list goes after the group's rows, as a question does.
    const int last = query("select Max(iOrder) from questions where iGroupID = 100 and iQuestionID <> " + QString::number(key)).toInt();
    QCOMPARE(query(QString("select iGroupID, bList, iOrder, vcQuestionMale, vcQuestionFemale, vcQuestionType from questions where iQuestionID = %1").arg(key)),
             QString("100|1|%1|Sixteen letters!|NULL|NULL").arg(last + 1));
    QCOMPARE(schemeDump(*m_c, 100).last(), QString("%1:Sixteen letters...:%2").arg(key).arg(last + 1));
    QCOMPARE(m_c->focusedRow(), row(12, key));
    QCOMPARE(dump(tree()), stored(100));

    // A question added next comes after the list, in the tree, the scheme and a fresh read.
    m_c->focusNode(schemeNode(3, 100));
    m_c->AddQuestion("After the list", "", false, 0, "single");
    const int after = query("select Max(iQuestionID) from questions").toInt();
    QCOMPARE(tree().index(tree().rowCount() - 2, 0), row(12, key));
    QCOMPARE(tree().index(tree().rowCount() - 1, 0), row(10, after));
    QCOMPARE(dump(tree()), stored(100));
    const QStringList scheme = schemeDump(*m_c, 100);
    QVERIFY(scheme.at(scheme.size() - 2).startsWith(QString::number(key) + ':'));
    QVERIFY(scheme.last().startsWith(QString::number(after) + ':'));
    // The scheme as read from the file, after a restart, in the same order.
    const auto keys = [](const QStringList &nodes) {
        QStringList out;
        for (const QString &n : nodes)
            out << n.section(':', 0, 0);
        return out;
    };
    m_c->LoadSchemeTree();
    QCOMPARE(keys(schemeDump(*m_c, 100)), keys(scheme));
}

void TestQuestionTree::addsAnswersLast()
{
    showGroup(100);
    // After answers at 1..3: 4, last; focused on an answer, its question takes it.
    m_c->AddAnswer(row(11, 2), "", -1, "", "", "", "Fourth");
    const int fourth = query("select Max(iAnswerID) from answers").toInt();
    QCOMPARE(query(QString("select iQuestionID, iOrder, iScaleID from answers where iAnswerID = %1").arg(fourth)), QString("1000|4|-1"));
    QCOMPARE(m_c->focusedRow(), row(11, fourth));
    QCOMPARE(m_c->focusedRow().row(), 3);
    // A question without answers: 1; under a member, the member.
    m_c->AddAnswer(row(10, 1007), "", 0, "", "", "", "First");
    QCOMPARE(query("select iQuestionID, iOrder, iScaleID from answers where iAnswerID = (select Max(iAnswerID) from answers)"),
             QString("1007|1|0"));
    QCOMPARE(m_c->focusedRow().parent(), row(10, 1007));
    // A list takes none.
    m_c->AddAnswer(row(12, 1002), "", -1, "", "", "", "None");
    m_c->AddAnswer(QModelIndex(), "", -1, "", "", "", "None");
    QCOMPARE(query("select count(*) from answers"), QString("8"));
    QCOMPARE(dump(tree()), stored(100));
    // The focused row names the question of an answer stored without one.
    focus(11, 5);
    const int key = m_c->InsertAnswer("code", "M", -1, 9, 1, "c", "g", "F");
    QCOMPARE(query(QString("select iQuestionID, vcID, iOrder from answers where iAnswerID = %1").arg(key)), QString("1003|code|9"));
}

void TestQuestionTree::textsAreStoredAsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("line breaks") << "first\r\nsecond\nthird";
    QTest::newRow("quotes") << "it's \"quoted\" -- ; drop table questions";
    QTest::newRow("10,000 characters") << QString(10000, QChar(0x0416));
    QTest::newRow("outside windows-1251") << QString::fromUtf8("数 € \xF0\x9F\x98\x80 ü");
}

void TestQuestionTree::textsAreStoredAsTyped()
{
    QFETCH(QString, text);
    showGroup(100);
    m_c->focusNode(schemeNode(3, 100));
    m_c->AddQuestion(text, text, false, 0, text);
    const int question = query("select Max(iQuestionID) from questions").toInt();
    m_c->AddAnswer(row(10, question), text, -1, text, text, text, text);
    const int answer = query("select Max(iAnswerID) from answers").toInt();
    m_c->UpdateListTitle(1002, text, QString());
    m_c->UpdateAnswer(1, text, 1, text, text, text, text);

    QSqlQuery q = Sql::run(ContentDatabase::connection(),
                           "select vcQuestionMale, vcQuestionFemale, vcQuestionType from questions where iQuestionID = :1",
                           Sql::args(question));
    QVERIFY(q.next());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(q.value(i).toString(), text);
    for (int key : {answer, 1}) {
        QSqlQuery a = Sql::run(ContentDatabase::connection(),
                               "select vcID, vcMale, vcFemale, vcGoto, vcIfChecked from answers where iAnswerID = :1",
                               Sql::args(key));
        QVERIFY(a.next());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(a.value(i).toString(), text);
    }
    QCOMPARE(Sql::scalar(ContentDatabase::connection(), "select vcQuestionMale from questions where iQuestionID = 1002").toString(), text);
    QCOMPARE(tree().row(row(10, question)).QuestionMale, text);
    QCOMPARE(tree().row(row(11, 1)).AnswerGoto, text);
    QCOMPARE(row(11, 1).data(QuestionTreeModel::LinesRole).toStringList().at(1), "Переход: " + text);
    QCOMPARE(tree().row(row(12, 1002)).QuestionMale, text);
    QCOMPARE(dump(tree()), stored(100));
}

QTEST_GUILESS_MAIN(TestQuestionTree)
#include "tst_questiontree.moc"
