/*
 * Runs the editor's commands on a scripted database and checks that undo and redo bring back both
 * the stored content and what the views show. The commands come from one table of named cases,
 * shared by the tests: the prepare part makes the clicks that lead to a command and must run
 * first, the run part gives the command and answers its dialogs. Editor joins the database, the
 * controller and the model testers. Helper functions turn models and tables into lists of lines,
 * so that two states can be compared as text. Answers to prompts are queued before the command
 * that asks for them.
 */
#include "contentdump.h"
#include "controllerfixture.h"
#include "dialogscript.h"
#include "schemefixture.h"
#include "scriptedprompts.h"

#include "core/communities/autocommunities.h"
#include "core/communities/groupcommunities.h"
#include "core/interchange/testxmlimport.h"
#include "core/undo/undoablecommand.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/scoring/interpretationdialog.h"
#include "core/editor/dictionarytable.h"
#include "core/store/contentdatabase.h"
#include "core/store/sql.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The scheme fixture plus what the commands below work on: answers with codes and positions, a
// numbered list (a new member is numbered too), a second interpretation, a condition among the
// comparisons, two questions without identifier that read alike, and both dictionaries.
const QString Extra = QStringLiteral(
    ";update answers set vcID = 'c' || iAnswerID, iOrder = 1, iScaleID = 1;"
    "insert into answers (iAnswerID, iQuestionID, iOrder, vcID, vcMale, vcGoto) values (7, 1000, 2, 'c7', 'second', '2001');"
    "update questions set iOrder = 1 where iQuestionID = 1003;"
    "insert into questions (iQuestionID, iGroupID, iQListID, bList, iOrder, vcQuestionMale) values (1010, -1, 1002, 1, 2, 'Member two');"
    "insert into questions (iQuestionID, iGroupID, iOrder, vcQuestionMale) values (2001, 200, 2, 'Q110');"
    "insert into answers (iAnswerID, iQuestionID, iOrder, vcID, vcMale) values (8, 2001, 1, 'c8', ' C ');"
    "update groups set iCommunity = 3 where iGroupID = 110;"
    "insert into interpretations (iInterpretationID, iTargetID, vcType, vcName, vcText) values (2, 10, 'text', 'J', 'Текст');"
    "insert into comparsions (iComparsionID, iTargetID, iNodeType, vcEvaluate, vcYes, vcNo) values (2, 10, 9, 'e', 'y', 'n');"
    "insert into functions (vcFunctionName, vcFunctionCaption) values ('sum', 'Сумма');"
    "insert into functions (vcFunctionName, vcFunctionCaption) values ('avg', 'Среднее');"
    "insert into questiontypes (vcDescr, vcType) values ('Один', 'single')");

// A dialog a command must open exactly once: asked for with no answer left, or never asked for,
// it fails the test.
class Dialog : public DialogScript<bool>
{
public:
    // One answer, Yes, is queued here, and verifyAllUsed tells a test whether it was taken.
    explicit Dialog(const QString &name) : DialogScript(name) { enqueue(true); }
    // Once the queue is empty next() holds no value, and the command sees a cancelled dialog.
    bool open() { return next().value_or(false); }
};

// What the views show, one line per row: the scheme tree ("kind:key:caption:order", indented),
// the chart, the scales and interpretations grids, the comparison tree and the question tree.
QStringList schemeLines(const SchemeTreeModel &model, const QModelIndex &parent = {}, int depth = 0)
{
    // Walks the tree depth first with two blanks per level, so a node that lands under another
    // parent changes the text even if its own fields stay the same.
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        const SchemeNodeData d = model.nodeData(i);
        out << QString(depth * 2, QLatin1Char(' '))
                   + QStringLiteral("%1:%2:%3:%4").arg(d.Kind).arg(d.ID).arg(d.Caption).arg(d.Order);
        out << schemeLines(model, i, depth + 1);
    }
    return out;
}

QStringList chartLines(const ChartModel &model, const QModelIndex &parent = {})
{
    // The "chart " prefix tells these lines from those of the scheme tree when schemeViews() joins
    // both lists. Depth is not written out.
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        out << QStringLiteral("chart ") + i.data(ChartModel::IdentityRole).toString();
        out << chartLines(model, i);
    }
    return out;
}

QStringList gridLines(const QString &name, const RecordTableModel &model)
{
    // Takes its values from the model's records, field by field, whereas tableLines goes through
    // data(). A NULL and an empty text both come out as an empty cell.
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QSqlRecord record = model.record(r);
        QStringList values;
        for (int c = 0; c < record.count(); ++c)
            values << record.value(c).toString();
        out << name + QLatin1Char(' ') + values.join(QLatin1Char('|'));
    }
    return out;
}

QStringList comparisonLines(const ComparisonTreeModel &model, const QModelIndex &parent = {})
{
    // Writes node type, key and shown text in tree order. Depth is not part of a line, so a change
    // of parent that keeps this order would not show.
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        const RInterpretationData item = model.item(i);
        out << QStringLiteral("comparison %1:%2:%3").arg(item.NodeType).arg(item.ComparsionID).arg(i.data().toString());
        out << comparisonLines(model, i);
    }
    return out;
}

QStringList questionLines(const QuestionTreeModel &model, const QModelIndex &parent = {}, int depth = 0)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        const RQuestionTreeRow row = model.row(i);
        // A member's position is numbered in the tree only; the rest is what the group holds.
        const int order = row.RowKind == RQuestionTreeRow::Answer ? row.AnswerOrder : depth == 0 ? row.QuestionOrder : 0;
        // Texts, codes, calculation and scale key all go into the line, so a field that undo
        // failed to refresh in the tree shows up as a difference.
        out << QStringLiteral("question ") + QString(depth * 2, QLatin1Char(' '))
                   + QStringList{QString::number(row.RowKind), QString::number(row.RowID), QString::number(order),
                                 row.QuestionMale, row.QuestionFemale, row.QuestionType, row.AnswerCode,
                                 row.AnswerMale, row.AnswerFemale, row.AnswerGoto, row.AnswerCalc,
                                 QString::number(row.ScaleID)}
                         .join(QLatin1Char('|'));
        out << questionLines(model, i, depth + 1);
    }
    return out;
}


// Every row of a grid, cell by cell.
QStringList tableLines(const QString &name, const QAbstractItemModel &model)
{
    // Asks the model for what a view would display, column by column, so it serves for any flat
    // model, the dictionary tables included.
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList values;
        for (int c = 0; c < model.columnCount(); ++c)
            values << model.index(r, c).data().toString();
        out << name + QLatin1Char(' ') + values.join(QLatin1Char('|'));
    }
    return out;
}

// What identifies a row of a view, whatever its place: the scheme's kind and key, a question
// tree row's kind and key, a comparison's key, a grid row's first column (its key).
QString identityOf(const QModelIndex &index)
{
    // The model behind the index decides what counts as a key. The trees need the kind as well,
    // since rows of different kinds may share a number: group 100 becomes its kind, a colon and
    // 100. A model that is none of the trees is taken for a grid with its key in column 0.
    const QAbstractItemModel *model = index.model();
    if (auto tree = qobject_cast<const SchemeTreeModel *>(model))
        return QStringLiteral("%1:%2").arg(tree->nodeData(index).Kind).arg(tree->nodeData(index).ID);
    if (qobject_cast<const ChartModel *>(model))
        return QStringLiteral("%1:%2").arg(index.data(ChartModel::KindRole).toInt()).arg(index.data(ChartModel::KeyRole).toInt());
    if (auto tree = qobject_cast<const QuestionTreeModel *>(model))
        return QStringLiteral("%1:%2").arg(tree->row(index).RowKind).arg(tree->row(index).RowID);
    if (auto tree = qobject_cast<const ComparisonTreeModel *>(model))
        return QString::number(tree->item(index).ComparsionID);
    return index.siblingAtColumn(0).data().toString();
}

// Every row of a model, depth first, as persistent indexes.
QList<QPersistentModelIndex> everyRow(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    // Persistent indexes follow their rows while the model inserts, moves and removes others, and
    // turn invalid when their own row goes. Plain indexes could not be kept across an undo. Column
    // 0 stands for the whole row.
    QList<QPersistentModelIndex> out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        out << QPersistentModelIndex(i);
        out << everyRow(model, i);
    }
    return out;
}

QSet<QString> identities(const QAbstractItemModel &model)
{
    // A set, because the caller asks whether a row is present somewhere in the model and not where
    // it is.
    QSet<QString> out;
    for (const QPersistentModelIndex &i : everyRow(model))
        out << identityOf(i);
    return out;
}

// The tables (and sequences) whose lines differ between two dumps.
QStringList changedTables(const QStringList &before, const QStringList &after)
{
    // Relies on each dump line starting with its table's name and a blank. The comparison runs
    // both ways: a deleted row is missing from the second dump, an inserted one from the first,
    // and an updated one shows up in both directions. A mere change in the order of lines counts
    // as no change.
    QStringList tables;
    const auto note = [&](const QStringList &lines, const QStringList &other) {
        for (const QString &line : lines) {
            const QString table = line.section(QLatin1Char(' '), 0, 0);
            if (!other.contains(line) && !tables.contains(table))
                tables << table;
        }
    };
    note(before, after);
    note(after, before);
    // Sorted, so the expected lists in the test data must be in alphabetical order too.
    tables.sort();
    return tables;
}

// A test's database and the editor over it, as the main window holds them: the history
// installed, the views loaded, the scales read; every model of the controller under the tester.
class Editor
{
public:
    explicit Editor(const QString &script = QString::fromUtf8(SchemeFixture::Script) + Extra)
        : m_fixture(script)
    {
        // The history is installed before the views load. Loading must leave no step behind, since
        // the tests expect canUndo() to be false once their first command has been taken back.
        c().undoLog().install();
        // These two testers are in place before the views load and so watch the loading too; the
        // two for the grids follow after the scales are read.
        m_questionTester = std::make_unique<QAbstractItemModelTester>(&c().questionTree());
        m_comparisonTester = std::make_unique<QAbstractItemModelTester>(&c().comparisonTree());
        m_fixture.loadViews();
        c().ReloadScales();
        m_scalesTester = std::make_unique<QAbstractItemModelTester>(&c().scales());
        m_interpretationsTester = std::make_unique<QAbstractItemModelTester>(&c().interpretations());
    }

    TMotivationController &c() { return m_fixture.controller(); }
    ScriptedPrompts &prompts() { return m_fixture.prompts(); }
    ControllerFixture &fixture() { return m_fixture; }
    QSqlDatabase db() { return ContentDatabase::connection(); }
    UndoLog &history() { return c().undoLog(); }

    // A command given in the main window: one step of the history, errors shown.
    template <typename Command> bool command(Command &&run)
    {
        // Returns false when the command failed; the error has then gone to the prompts, where the
        // tests read it. Handing over the history is what makes the whole call one step.
        return runCommand(prompts(), &history(), std::forward<Command>(run));
    }

    // Both lookups give an invalid index when the key is not in the tree, and tests use that to
    // see that a node is gone. The index is good for immediate use; a later change of the tree can
    // make it stale.
    QModelIndex node(int kind, int key) { return c().schemeTree().findFirst(kind, key); }
    QModelIndex row(int kind, int key) { return c().questionTree().findRow(kind, key); }

    // What clicking a node does: the node focused and its page shown.
    void show(int kind, int key, TMotivationController::TargetTab tab = TMotivationController::TargetTab::Interpretations)
    {
        // A failed check here returns from show() alone and the caller runs on, which is why tests
        // look at currentTestFailed() after running a case.
        const QModelIndex at = node(kind, key);
        QVERIFY2(at.isValid(), qPrintable(QStringLiteral("no node %1:%2").arg(kind).arg(key)));
        // Focus comes first, then the page that goes with the kind of node. A motivation has no
        // page here and is just focused. The state of a group page is kept, because the linking
        // case needs its communities.
        c().focusNode(at);
        if (kind == SchemeNodeData::Target)
            c().showTargetPage(at, tab);
        else if (kind == SchemeNodeData::Group)
            m_groupPage = c().showGroupPage(at);
        else if (kind == SchemeNodeData::Question)
            c().showQuestionPage(at);
    }
    // A row of the question tree clicked: a question or list of the group takes the scheme tree along.
    void focusRow(int kind, int key)
    {
        // Needs the page of the row's group to be loaded, so show() for that group goes first;
        // otherwise the key is not found and the check fails.
        const QModelIndex at = row(kind, key);
        QVERIFY2(at.isValid(), qPrintable(QStringLiteral("no row %1:%2").arg(kind).arg(key)));
        c().questionSelection().setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
        // A row without a node in the scheme tree gives an invalid index, and the focus there
        // stays on the group.
        const QModelIndex schemeNode = c().schemeNodeOfRow(at);
        if (schemeNode.isValid())
            c().focusNode(schemeNode);
    }
    const GroupPageState &groupPage() const { return m_groupPage; }

    QStringList content() { return contentDump(db()); }
    // The scheme tree and the chart, which are always filled.
    QStringList schemeViews() { return schemeLines(c().schemeTree()) + chartLines(c().chart()); }
    // Every view that shows rows whatever page is up.
    QStringList views()
    {
        // The grids and the comparison tree show the target that was last opened, so two results
        // can be compared only if no other target was shown in between.
        QStringList out = schemeViews();
        out << gridLines(QStringLiteral("scale"), c().scales());
        out << gridLines(QStringLiteral("interpretation"), c().interpretations());
        out << comparisonLines(c().comparisonTree());
        return out;
    }
    // The question tree belongs to the page of the focused group: undo and redo show it for the
    // focus the step began (ended) with.
    QStringList groupPageView()
    {
        // The leading line tells an empty page of a loaded group from no group at all, which reads
        // as "question tree of -1".
        return QStringList{QStringLiteral("question tree of %1").arg(c().LoadedGroupID())}
               + questionLines(c().questionTree());
    }

private:
    // Declared before the testers and therefore destroyed after them: the testers watch models
    // that belong to the controller in this fixture.
    ControllerFixture m_fixture;
    GroupPageState m_groupPage;
    std::unique_ptr<QAbstractItemModelTester> m_questionTester;
    std::unique_ptr<QAbstractItemModelTester> m_comparisonTester;
    std::unique_ptr<QAbstractItemModelTester> m_scalesTester;
    std::unique_ptr<QAbstractItemModelTester> m_interpretationsTester;
};

// One command of each kind, given the way the main window gives it, after the clicks that lead
// there. Each verifies its own dialogs.
struct CommandCase
{
    // May move the focus and load pages but must not change the database; severalStepsBackAndForth
    // checks this.
    std::function<void(Editor &)> prepare;
    // Must leave exactly one step in the history, since the tests take it back with a single undo.
    std::function<void(Editor &)> run;
};

QuestionDialogs answerDialog(Dialog &dialog)
{
    // The callback keeps a reference to the dialog, so the dialog has to outlive the returned
    // object. When the dialog gives no answer, the values are left as they were.
    QuestionDialogs dialogs;
    dialogs.answer = [&dialog](AnswerValues &values) {
        if (!dialog.open())
            return false;
        // Changes several columns at once, so undo has to restore each of them. For answer 7 the
        // code "c7" becomes "new-c7", scale 1 becomes -1 and the jump to 2001 is emptied. The
        // quotation marks in the texts must come through undo and redo unchanged.
        values.code = QStringLiteral("new-") + values.code;
        values.male = QStringLiteral("Ответ «изменён»");
        values.female = QStringLiteral("Ж");
        values.scaleKey = -1;
        values.calculation = QStringLiteral("x = 'y'");
        values.gotoCode = QString();
        return true;
    };
    return dialogs;
}

// A chooser that links to the group of that key.
CommunityTreeChooser linkTo(Dialog &dialog, int groupKey)
{
    // Looks through two levels, identifiers on top and their items beneath. The row is searched in
    // the filtered model, because the selection takes indexes of that model. The key alone is not
    // enough for a match; the row must be an item too.
    return [&dialog, groupKey](CommunityTreeState &state) {
        if (!dialog.open())
            return false;
        QAbstractItemModel &model = state.filter();
        for (int top = 0; top < model.rowCount(); ++top) {
            const QModelIndex identifier = model.index(top, 0);
            for (int r = 0; r < model.rowCount(identifier); ++r) {
                const QModelIndex item = model.index(r, 0, identifier);
                if (item.data(CommunityTreeModel::IsItemRole).toBool()
                    && item.data(CommunityTreeModel::KeyRole).toInt() == groupKey) {
                    state.selection().setCurrentIndex(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                    return true;
                }
            }
        }
        // The QFAIL macro contains a plain return, which a callback that returns bool cannot use.
        // The function records the failure, and returning false then cancels the dialog.
        QTest::qFail("the group to link to is not offered", __FILE__, __LINE__);
        return false;
    };
}

const QHash<QString, CommandCase> &commandCases()
{
    using Tab = TMotivationController::TargetTab;
    // Built once, on first use. The keys double as test row names, so a renamed case must be
    // renamed in the data functions and name lists below. Looking up an unknown name yields a case
    // with empty functions, and calling one of those would throw.
    static const QHash<QString, CommandCase> cases = {
        {QStringLiteral("add group"),
         {[](Editor &e) { e.show(SchemeNodeData::Target, 10); },
          [](Editor &e) {
              e.prompts().inputs.enqueue(QStringLiteral("Новая группа"));
              QVERIFY(e.command([&] { e.c().AddSchemeNode(true); }));
              // An empty queue proves that the command did ask for the name.
              QVERIFY(e.prompts().inputs.isEmpty());
              // The new group has the focus after the command; undoPutsTheFocusBack relies on this
              // when it reads the new key.
              QCOMPARE(e.c().focusedData().Caption, QStringLiteral("Новая группа"));
          }}},
        {QStringLiteral("rename group"),
         {[](Editor &e) {
              e.show(SchemeNodeData::Group, 100);
              // An answer is the current row here, yet the command must rename the group that has
              // the focus; the test data expects a change in groups alone.
              e.focusRow(RQuestionTreeRow::Answer, 1);
          },
          [](Editor &e) {
              e.prompts().inputs.enqueue(QStringLiteral("Переименована"));
              QVERIFY(e.command([&] { e.c().RenameGroupNode(); }));
              QVERIFY(e.prompts().inputs.isEmpty());
          }}},
        {QStringLiteral("motivation properties"),
         {[](Editor &e) { e.show(SchemeNodeData::Motivation, 1); },
          [](Editor &e) {
              Dialog dialog(QStringLiteral("the properties dialog"));
              QVERIFY(e.command([&] {
                  // The callback writes the new values first and then answers for the dialog. The
                  // apostrophe in the name has to survive being stored, undone and redone.
                  e.c().EditMotivationProperties(1, [&](MotivationProperties &values) {
                      values.caption = QStringLiteral("Мотив «один»");
                      values.name = QStringLiteral("m-1'");
                      return dialog.open();
                  });
              }));
              QVERIFY(dialog.verifyAllUsed());
          }}},
        {QStringLiteral("delete motivation with everything under it"),
         {[](Editor &e) { e.show(SchemeNodeData::Motivation, 1); },
          [](Editor &e) {
              e.prompts().confirmations.enqueue(true);
              QVERIFY(e.command([&] { e.c().DeleteSchemeNode(); }));
              QVERIFY(e.prompts().confirmations.isEmpty());
              QVERIFY(!e.node(SchemeNodeData::Motivation, 1).isValid());
          }}},
        {QStringLiteral("move question"),
         {[](Editor &e) {
              e.show(SchemeNodeData::Group, 100);
              e.focusRow(RQuestionTreeRow::Question, 1000);
          },
          [](Editor &e) { QVERIFY(e.command([&] { e.c().MoveQuestionItem(true); })); }}},
        {QStringLiteral("answer edited in its dialog"),
         {[](Editor &e) {
              e.show(SchemeNodeData::Group, 100);
              e.focusRow(RQuestionTreeRow::Answer, 7);
          },
          [](Editor &e) {
              Dialog dialog(QStringLiteral("the answer dialog"));
              QVERIFY(e.command([&] { e.c().editQuestionItemCommand(answerDialog(dialog)); }));
              QVERIFY(dialog.verifyAllUsed());
          }}},
        {QStringLiteral("question edited in its dialog, with a community"),
         {[](Editor &e) {
              e.show(SchemeNodeData::Group, 100);
              e.focusRow(RQuestionTreeRow::Question, 1001);
          },
          [](Editor &e) {
              Dialog dialog(QStringLiteral("the question dialog"));
              QuestionDialogs dialogs;
              dialogs.question = [&](QuestionValues &values) {
                  values.male = QStringLiteral("Вопрос");
                  values.female = QString();
                  values.community = 7;
                  values.type = QStringLiteral("multiple");
                  return dialog.open();
              };
              QVERIFY(e.command([&] { e.c().editQuestionItemCommand(dialogs); }));
              QVERIFY(dialog.verifyAllUsed());
          }}},
        {QStringLiteral("group linked to a group without identifier"),
         {[](Editor &e) {
              e.show(SchemeNodeData::Group, 100);
              e.focusRow(RQuestionTreeRow::Answer, 1);
          },
          [](Editor &e) {
              Dialog dialog(QStringLiteral("the community tree"));
              // Starts from the communities that showing the group returned, so it depends on
              // prepare having opened the page of group 100.
              CommunityComboState combo{e.groupPage().communities, e.groupPage().communityIndex};
              QVERIFY(e.command([&] {
                  // A failed check returns from the inner function only; the failure is recorded,
                  // and the checks after the command still run.
                  QVERIFY(GroupCommunities(e.db()).linkThroughTree(e.prompts(), e.c().CurrentGroupID(), combo,
                                                                   linkTo(dialog, 101)));
              }));
              QVERIFY(dialog.verifyAllUsed());
              // The combo must end on the identifier made for the link, expected to be 4; the
              // extra script has already given 3 to group 110.
              QCOMPARE(combo.items.at(combo.index), QStringLiteral("4"));
          }}},
        {QStringLiteral("automatic linking in the communities window"),
         {[](Editor &) {},
          [](Editor &e) {
              // The window runs its commands at an edge of its own, outside any step.
              AutoCommunities communities(e.db(), e.prompts());
              QAbstractItemModelTester tester(&communities.model());
              // The window's model has to be filled before linking can work on it. Neither call is
              // handed the history, yet the test expects the change to be undoable, so recording
              // does not depend on runCommand being given the log.
              QVERIFY(runCommand(e.prompts(), [&] { communities.fill(); }));
              QVERIFY(runCommand(e.prompts(), [&] { QVERIFY(communities.linkCommonQuestions()); }));
          }}},
        {QStringLiteral("dictionary row edited in its grid"),
         {[](Editor &) {},
          [](Editor &e) {
              // The table lives only until the end of this function, so the undo that follows
              // happens with no grid open on the dictionary. It is handed the history because it
              // stores its rows itself, without the editor's command().
              DictionaryTable table(QStringLiteral("functions"), e.db(), e.prompts(), &e.history());
              QVERIFY(table.select());
              QAbstractItemModelTester tester(&table);
              QVERIFY(table.setData(table.index(1, table.fieldIndex(QStringLiteral("vcFunctionCaption"))),
                                    QStringLiteral("Среднее «арифметическое»")));
              QVERIFY(table.post());
          }}},
        {QStringLiteral("dictionary row added in its grid"),
         {[](Editor &) {},
          [](Editor &e) {
              DictionaryTable table(QStringLiteral("questiontypes"), e.db(), e.prompts(), &e.history());
              QVERIFY(table.select());
              QAbstractItemModelTester tester(&table);
              // The extra script stores a question type, so there is a row for the new one to
              // follow and 1 is a valid place. The description is never filled in; a typed vcType
              // alone is enough for the row to be stored.
              const int added = table.addRow(1);
              QCOMPARE(added, 1);
              QVERIFY(table.setData(table.index(added, table.fieldIndex(QStringLiteral("vcType"))), QStringLiteral("value")));
              QVERIFY(table.post());
          }}},
        {QStringLiteral("scale edited in its dialog"),
         {[](Editor &) {},
          [](Editor &e) {
              Dialog dialog(QStringLiteral("the scale dialog"));
              QVERIFY(e.command([&] {
                  e.c().editScaleCommand(0, [&](RScaleData &scale) {
                      scale.Caption = QStringLiteral("Шкала 'один'");
                      // A text of several lines, to see that its line breaks come back exactly as
                      // they were.
                      scale.ValuesList = QStringLiteral("да\r\nнет\r\n");
                      return dialog.open();
                  });
              }));
              QVERIFY(dialog.verifyAllUsed());
          }}},
        {QStringLiteral("interpretation edited in its dialog"),
         {[](Editor &e) { e.show(SchemeNodeData::Target, 10, Tab::Interpretations); },
          [](Editor &e) {
              Dialog dialog(QStringLiteral("the interpretation dialog"));
              QVERIFY(e.command([&] {
                  // The command reports a number back, expected to be the 1 it was given. As the
                  // check sits in the inner function, a mismatch does not skip the check on the
                  // dialog below.
                  QCOMPARE(e.c().editInterpretationCommand(1, [&](InterpretationDialog &edited) {
                      edited.setName(QStringLiteral("Новое имя"));
                      edited.setText(QStringLiteral("Другой текст"));
                      return dialog.open();
                  }),
                           1);
              }));
              QVERIFY(dialog.verifyAllUsed());
          }}},
        {QStringLiteral("comparison condition edited in its dialog"),
         {[](Editor &e) {
              e.show(SchemeNodeData::Target, 10, Tab::Comparisons);
              ComparisonTreeModel &tree = e.c().comparisonTree();
              // Finds the condition by its key among the top rows, because its place depends on
              // the rows of the fixture.
              for (int r = 0; r < tree.rowCount(); ++r) {
                  if (tree.item(tree.index(r, 0)).ComparsionID == 2)
                      e.c().comparisonSelection().setCurrentIndex(tree.index(r, 0), QItemSelectionModel::ClearAndSelect);
              }
              // Without a match the loop would leave the current row as it was, and the command
              // would edit something else; this check catches that.
              QCOMPARE(tree.item(e.c().comparisonSelection().currentIndex()).ComparsionID, 2);
          },
          [](Editor &e) {
              Dialog dialog(QStringLiteral("the condition dialog"));
              ComparisonDialogs dialogs;
              dialogs.condition = [&](ConditionDialogState &condition) {
                  // Replaces the whole state at once, the last text by an empty one, so undo also
                  // has to bring back a text that was cleared.
                  condition = {QStringLiteral("a > 'b'"), QStringLiteral("да"), QString()};
                  return dialog.open();
              };
              QVERIFY(e.command([&] { e.c().editComparisonCommand(dialogs); }));
              QVERIFY(dialog.verifyAllUsed());
          }}},
    };
    return cases;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // The file object closes when the function returns, so the bytes are on disk before the import
    // opens the path.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

}

class TestUndoCommands : public QObject
{
    Q_OBJECT

private slots:
    void undoAndRedoGiveBackContentAndViews_data();
    void undoAndRedoGiveBackContentAndViews();
    void severalStepsBackAndForth();
    void failedCommandLeavesNoStep();
    void failedCommandWithoutTransactionIsOneStep();
    void undoPutsTheFocusBack();
    void importForgetsTheHistoryAndRecordingGoesOn();
    void followedViewsEqualAFreshLoad();
    void undoAndRedoKeepTheViewsInPlace_data();
    void undoAndRedoKeepTheViewsInPlace();
    void commandsNameTheirSteps();
};

void TestUndoCommands::undoAndRedoGiveBackContentAndViews_data()
{
    QTest::addColumn<QStringList>("changed");

    // The tables (and sequences) the command changes, separated by blanks.
    const auto row = [](const char *name, const char *changed) {
        // The row name is the key into commandCases(). The table names must be in alphabetical
        // order, as changedTables returns them.
        QTest::newRow(name) << QString::fromLatin1(changed).split(QLatin1Char(' '));
    };
    // A new row with a generated key also moves SQLite's counter in sqlite_sequence. The counter
    // is part of the compared content, so undo has to set it back as well.
    row("add group", "groups sqlite_sequence");
    row("rename group", "groups");
    row("motivation properties", "motivations");
    row("delete motivation with everything under it", "answers groups motivations questions targets");
    row("move question", "questions");
    row("answer edited in its dialog", "answers");
    row("question edited in its dialog, with a community", "questions");
    row("group linked to a group without identifier", "groups");
    row("automatic linking in the communities window", "questions");
    row("dictionary row edited in its grid", "functions");
    row("dictionary row added in its grid", "questiontypes sqlite_sequence");
    row("scale edited in its dialog", "scales");
    row("interpretation edited in its dialog", "interpretations");
    row("comparison condition edited in its dialog", "comparsions");
}

void TestUndoCommands::undoAndRedoGiveBackContentAndViews()
{
    QFETCH(QStringList, changed);
    const CommandCase &command = commandCases().value(QString::fromLatin1(QTest::currentDataTag()));
    // Catches a row name that commandCases() does not know before its empty function is called.
    QVERIFY(command.run);

    Editor e;
    command.prepare(e);
    // Taken after prepare, because the clicks load pages and would otherwise show up as changes
    // made by the command.
    const QStringList contentBefore = e.content();
    const QStringList viewsBefore = e.views();
    const QStringList pageBefore = e.groupPageView();

    command.run(e);
    // A check that fails inside run returns from run alone; without this test the comparisons
    // below would add misleading failures.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")), QStringList());
    const QStringList contentAfter = e.content();
    const QStringList viewsAfter = e.views();
    const QStringList pageAfter = e.groupPageView();
    // The command did what it is there for, and only that.
    QCOMPARE(changedTables(contentBefore, contentAfter), changed);
    QVERIFY(e.history().canUndo());
    QVERIFY(!e.history().canRedo());

    // Goes through the controller and not straight to the log, since the views and the loaded
    // group page have to follow as well.
    e.c().undo();
    QCOMPARE(e.content(), contentBefore);
    QCOMPARE(e.views(), viewsBefore);
    QCOMPARE(e.groupPageView(), pageBefore);
    QVERIFY(!e.history().canUndo());
    QVERIFY(e.history().canRedo());

    // Redo must reproduce the result exactly, generated keys and sqlite_sequence included. None of
    // the dialogs is opened again.
    e.c().redo();
    QCOMPARE(e.content(), contentAfter);
    QCOMPARE(e.views(), viewsAfter);
    QCOMPARE(e.groupPageView(), pageAfter);
    QVERIFY(e.history().canUndo());
    QVERIFY(!e.history().canRedo());

    // And once more, from the state redo left.
    e.c().undo();
    QCOMPARE(e.content(), contentBefore);
    QCOMPARE(e.views(), viewsBefore);
    e.c().redo();
    QCOMPARE(e.content(), contentAfter);
    QCOMPARE(e.views(), viewsAfter);
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")), QStringList());
}

void TestUndoCommands::severalStepsBackAndForth()
{
    Editor e;
    const QStringList names = {QStringLiteral("answer edited in its dialog"), QStringLiteral("add group"),
                               QStringLiteral("scale edited in its dialog"), QStringLiteral("rename group"),
                               QStringLiteral("delete motivation with everything under it")};
    // Entry i is the content before command i and entry i + 1 the content after it, so the five
    // commands make six entries.
    QList<QStringList> contents{e.content()};
    // The grids keep whatever target was shown last, so the scheme views are compared here.
    QList<QStringList> views{e.schemeViews()};
    for (const QString &name : names) {
        const CommandCase &command = commandCases().value(name);
        command.prepare(e);
        // The clicks that lead to a command read and change nothing.
        QCOMPARE(e.content(), contents.last());
        command.run(e);
        if (QTest::currentTestFailed())
            return;
        contents << e.content();
        views << e.schemeViews();
        // A command that changed nothing would make the comparisons on the way back meaningless.
        QVERIFY(contents.last() != contents.at(contents.size() - 2));
    }

    // Taking back command i must give entry i: the first round, with i = 4, undoes the deletion
    // and arrives at entry 4.
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        e.c().undo();
        QCOMPARE(e.content(), contents.at(i));
        QCOMPARE(e.schemeViews(), views.at(i));
    }
    QVERIFY(!e.history().canUndo());
    e.c().undo(); // nothing to do is no error
    QCOMPARE(e.content(), contents.first());

    // Three redos from the start lead to entry 3, and one undo goes back to entry 2. From there
    // the scale edit, the rename and the deletion could be redone.
    e.c().redo();
    e.c().redo();
    e.c().redo();
    QCOMPARE(e.content(), contents.at(3));
    e.c().undo();
    QCOMPARE(e.content(), contents.at(2));
    QVERIFY(e.history().canRedo());

    // A new edit drops what could be redone.
    e.show(SchemeNodeData::Motivation, 2);
    Dialog dialog(QStringLiteral("the properties dialog"));
    QVERIFY(e.command([&] {
        e.c().EditMotivationProperties(2, [&](MotivationProperties &values) {
            values.caption = QStringLiteral("Другая ветка");
            return dialog.open();
        });
    }));
    QVERIFY(dialog.verifyAllUsed());
    // The edit has replaced those three steps, so the history now holds the answer edit, the added
    // group and this one.
    QVERIFY(!e.history().canRedo());
    const QStringList branch = e.content();
    e.c().redo(); // nothing to redo
    QCOMPARE(e.content(), branch);

    // One undo takes back the new edit and gives entry 2; two more reach the start. The three
    // redos below then follow the new branch and end at its content.
    e.c().undo();
    QCOMPARE(e.content(), contents.at(2));
    e.c().undo();
    e.c().undo();
    QCOMPARE(e.content(), contents.first());
    QCOMPARE(e.schemeViews(), views.first());
    QVERIFY(!e.history().canUndo());
    e.c().redo();
    e.c().redo();
    e.c().redo();
    QCOMPARE(e.content(), branch);
    QVERIFY(!e.history().canRedo());
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")), QStringList());
}

void TestUndoCommands::failedCommandLeavesNoStep()
{
    Editor e;
    const QStringList start = e.content();
    const QStringList startViews = e.views();
    const CommandCase &rename = commandCases().value(QStringLiteral("rename group"));
    // The rename gives the history a step that must survive the failure below.
    rename.prepare(e);
    rename.run(e);
    const QStringList renamed = e.content();
    const QStringList renamedViews = e.views();

    // The cascade stops at the targets, after the answers, questions and groups went.
    Sql::run(e.db(), QStringLiteral("create temp trigger refuse before delete on main.targets "
                                    "begin select raise(abort, 'цели заперты'); end"));
    e.show(SchemeNodeData::Motivation, 1);
    // Taken after the motivation was shown, as the click itself may change what the views hold.
    // The failed command has to leave exactly this.
    const QStringList shown = e.views();
    e.prompts().confirmations.enqueue(true);
    QVERIFY(!e.command([&] { e.c().DeleteSchemeNode(); }));
    // The message raised by the trigger reaches the author as the text of the error prompt, and
    // there is exactly one such prompt.
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")), QStringList{QStringLiteral("error|Ошибка|цели заперты")});
    // A temp trigger belongs to the connection and not to the database file, so creating and
    // dropping it leaves the stored schema alone.
    Sql::run(e.db(), QStringLiteral("drop trigger temp.refuse"));
    QCOMPARE(e.content(), renamed);
    QCOMPARE(e.views(), shown);
    // The motivation that could not be deleted is still there and still has the focus.
    QCOMPARE(e.c().focusedData().ID, 1);

    // Undo takes back the rename, not the failed deletion.
    QVERIFY(!e.history().canRedo());
    e.c().undo();
    QCOMPARE(e.content(), start);
    QCOMPARE(e.views(), startViews);
    QVERIFY(!e.history().canUndo());
    e.c().redo();
    QCOMPARE(e.content(), renamed);
    QCOMPARE(e.views(), renamedViews);
}

void TestUndoCommands::failedCommandWithoutTransactionIsOneStep()
{
    Editor e;
    e.show(SchemeNodeData::Group, 100);
    e.focusRow(RQuestionTreeRow::List, 1002);
    // Content, views and group page are all taken with list 1002 as the current row, the state
    // that undo has to bring back.
    const QStringList before = e.content();
    const QStringList viewsBefore = e.views();
    const QStringList pageBefore = e.groupPageView();

    // A member added to a numbered list is stored, and then numbering it fails.
    Sql::run(e.db(), QStringLiteral("create temp trigger refuse before update of iOrder on main.questions "
                                    "begin select raise(abort, 'порядок заперт'); end"));
    Dialog dialog(QStringLiteral("the question dialog"));
    QuestionDialogs dialogs;
    dialogs.question = [&](QuestionValues &values) {
        values.male = QStringLiteral("Третий");
        return dialog.open();
    };
    QVERIFY(!e.command([&] { e.c().addQuestionCommand(dialogs); }));
    QVERIFY(dialog.verifyAllUsed());
    Sql::run(e.db(), QStringLiteral("drop trigger temp.refuse"));
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")), QStringList{QStringLiteral("error|Ошибка|порядок заперт")});
    // The command reported a failure, yet its insert stays: a row in questions and the counter for
    // its key.
    QCOMPARE(changedTables(before, e.content()), (QStringList{QStringLiteral("questions"), QStringLiteral("sqlite_sequence")}));
    // The scheme tree shows no members: it is as it was.
    QCOMPARE(e.views(), viewsBefore);

    // What got stored is one step, and undo takes all of it back.
    QVERIFY(e.history().canUndo());
    e.c().undo();
    QCOMPARE(e.content(), before);
    QCOMPARE(e.views(), viewsBefore);
    QCOMPARE(e.groupPageView(), pageBefore);
    QVERIFY(!e.history().canUndo());
    // The focus returns to the list the member was added to, in the question tree as well.
    QCOMPARE(e.c().focusedRow(), e.row(RQuestionTreeRow::List, 1002));
}

void TestUndoCommands::undoPutsTheFocusBack()
{
    Editor e;
    // A deleted group comes back focused.
    e.show(SchemeNodeData::Group, 101);
    e.prompts().confirmations.enqueue(true);
    QVERIFY(e.command([&] { e.c().DeleteSchemeNode(); }));
    QVERIFY(!e.node(SchemeNodeData::Group, 101).isValid());
    // Moves the focus elsewhere first, so that undo really has to bring it back.
    e.show(SchemeNodeData::Motivation, 2);
    e.c().undo();
    QCOMPARE(e.c().focusedData().Kind, int(SchemeNodeData::Group));
    QCOMPARE(e.c().focusedData().ID, 101);
    // The deleted node's old index is of no use, so the node is looked up again by kind and key
    // and compared with the focus.
    QCOMPARE(e.c().focusedNode(), e.node(SchemeNodeData::Group, 101));
    // Redo deletes it again; the focus cannot go back to it and the tree stays usable.
    e.c().redo();
    QVERIFY(!e.node(SchemeNodeData::Group, 101).isValid());
    // Keys are compared together with the kind, since a node of another kind may carry the number
    // 101 too.
    QVERIFY(e.c().focusedData().ID != 101 || e.c().focusedData().Kind != SchemeNodeData::Group);

    // An edited answer: its group and its row, although the author has moved on to another group.
    e.show(SchemeNodeData::Group, 100);
    e.focusRow(RQuestionTreeRow::Answer, 2);
    Dialog dialog(QStringLiteral("the answer dialog"));
    QVERIFY(e.command([&] { e.c().editQuestionItemCommand(answerDialog(dialog)); }));
    QVERIFY(dialog.verifyAllUsed());
    e.show(SchemeNodeData::Group, 200);
    e.focusRow(RQuestionTreeRow::Question, 2000);
    e.c().undo();
    QCOMPARE(e.c().focusedNode(), e.node(SchemeNodeData::Group, 100));
    QCOMPARE(e.c().LoadedGroupID(), 100);
    QCOMPARE(e.c().focusedRow(), e.row(RQuestionTreeRow::Answer, 2));
    // Checks the text as well as the position: the row has its old wording back, and after redo it
    // must have the new one.
    QCOMPARE(e.c().questionTree().row(e.c().focusedRow()).AnswerMale, QStringLiteral("b"));
    e.show(SchemeNodeData::Motivation, 2);
    e.c().redo();
    QCOMPARE(e.c().focusedNode(), e.node(SchemeNodeData::Group, 100));
    QCOMPARE(e.c().focusedRow(), e.row(RQuestionTreeRow::Answer, 2));
    QCOMPARE(e.c().questionTree().row(e.c().focusedRow()).AnswerMale, QStringLiteral("Ответ «изменён»"));

    // An added group: undo goes back to the target it was added under, redo to the new group.
    e.show(SchemeNodeData::Target, 11);
    e.prompts().inputs.enqueue(QStringLiteral("Ещё группа"));
    QVERIFY(e.command([&] { e.c().AddSchemeNode(true); }));
    // The key is kept, not the index, because undo removes the node. Redo must bring the group
    // back under the same key for the lookup below to find it.
    const int added = e.c().focusedData().ID;
    QCOMPARE(e.c().focusedData().Kind, int(SchemeNodeData::Group));
    e.c().undo();
    QCOMPARE(e.c().focusedNode(), e.node(SchemeNodeData::Target, 11));
    e.c().redo();
    QCOMPARE(e.c().focusedNode(), e.node(SchemeNodeData::Group, added));
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")), QStringList());
}

void TestUndoCommands::importForgetsTheHistoryAndRecordingGoesOn()
{
    Editor e;
    const CommandCase &rename = commandCases().value(QStringLiteral("rename group"));
    rename.prepare(e);
    rename.run(e);
    const CommandCase &scale = commandCases().value(QStringLiteral("scale edited in its dialog"));
    // This case has an empty prepare, so it can be run directly. Two commands and one undo leave a
    // step on either side, and the import can be seen to clear both.
    scale.run(e);
    e.c().undo();
    QVERIFY(e.history().canUndo());
    QVERIFY(e.history().canRedo());

    const QString path = e.fixture().folder().file(QStringLiteral("test.xml"));
    writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<test>"
                    "<scale name='s' caption='Шкала' type='enum'><value>Да</value></scale>"
                    "<group id='1'><question male='Выберите' type='single'/></group>"
                    "<group id='2000'><question male='Вопрос' type='single'/></group></test>");
    QVERIFY(TestXmlImport::ImportTestXml(e.c(), e.prompts(), path));
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")), QStringList());
    QVERIFY(!e.history().canUndo());
    QVERIFY(!e.history().canRedo());
    const QStringList imported = e.content();
    const QStringList importedViews = e.views();
    // The document holds no goal: nothing of the old scheme may still be shown.
    QCOMPARE(e.c().schemeTree().rowCount(), 0);
    QCOMPARE(e.c().chart().rowCount(), 0);
    QCOMPARE(e.groupPageView(), QStringList{QStringLiteral("question tree of -1")});
    e.c().undo(); // nothing to take back
    QCOMPARE(e.content(), imported);

    // Recording goes on: an edit after the import is taken back to the imported test exactly.
    e.c().focusNode(QModelIndex());
    e.prompts().inputs.enqueue(QStringLiteral("После импорта"));
    QVERIFY(e.command([&] { e.c().AddSchemeNode(false); }));
    const QStringList edited = e.content();
    QCOMPARE(changedTables(imported, edited), (QStringList{QStringLiteral("motivations"), QStringLiteral("sqlite_sequence")}));
    QVERIFY(e.history().canUndo());
    e.c().undo();
    QCOMPARE(e.content(), imported);
    QCOMPARE(e.views(), importedViews);
    QVERIFY(!e.history().canUndo());
    // Redo has to restore the motivation with the same key, so that the content equals the dump
    // taken after the edit.
    e.c().redo();
    QCOMPARE(e.content(), edited);
}


// After a series of commands, undos and redos, every followed view shows what a view loaded
// afresh from the database shows.
void TestUndoCommands::followedViewsEqualAFreshLoad()
{
    Editor e;
    // Opening both tabs of target 10 fills the comparison tree and the interpretations grid, which
    // are compared with a fresh load at the end.
    e.show(SchemeNodeData::Target, 10, TMotivationController::TargetTab::Comparisons);
    e.show(SchemeNodeData::Target, 10, TMotivationController::TargetTab::Interpretations);
    DictionaryTable functions(QStringLiteral("functions"), e.db(), e.prompts(), &e.history());
    QVERIFY(functions.select());
    // From here on the table hears of changes made elsewhere. The dictionary case edits through a
    // table of its own, so this one can learn of that edit, its undo and its redo only through the
    // notifier.
    functions.follow(e.c().notifier());
    QAbstractItemModelTester functionsTester(&functions);

    const QStringList names = {QStringLiteral("comparison condition edited in its dialog"),
                               QStringLiteral("interpretation edited in its dialog"),
                               QStringLiteral("scale edited in its dialog"),
                               QStringLiteral("dictionary row edited in its grid"),
                               QStringLiteral("add group"),
                               QStringLiteral("move question"),
                               QStringLiteral("answer edited in its dialog"),
                               QStringLiteral("question edited in its dialog, with a community"),
                               QStringLiteral("rename group")};
    for (const QString &name : names) {
        const CommandCase &command = commandCases().value(name);
        command.prepare(e);
        command.run(e);
        if (QTest::currentTestFailed())
            return;
    }
    // Nine steps less seven leave two. The calls after the loop add two, take one away and add two
    // more, so five commands stand at the end, up to "add group", and the other four are undone.
    for (int i = 0; i < 7; ++i)
        e.c().undo();
    e.c().redo();
    e.c().redo();
    e.c().undo();
    e.c().redo();
    e.c().redo();
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")), QStringList());

    ScriptedPrompts prompts;
    // A second controller on the same connection, with prompts of its own. It reads just what the
    // database holds and has followed none of the changes.
    TMotivationController fresh(e.db(), prompts);
    fresh.LoadSchemeTree();
    fresh.RebuildChart();
    fresh.ReloadScales();
    fresh.LoadInterpretations(10);
    fresh.LoadComparisonTree(10);
    QCOMPARE(schemeLines(e.c().schemeTree()), schemeLines(fresh.schemeTree()));
    QCOMPARE(chartLines(e.c().chart()), chartLines(fresh.chart()));
    QCOMPARE(tableLines(QStringLiteral("scale"), e.c().scales()), tableLines(QStringLiteral("scale"), fresh.scales()));
    QCOMPARE(tableLines(QStringLiteral("interpretation"), e.c().interpretations()),
             tableLines(QStringLiteral("interpretation"), fresh.interpretations()));
    QCOMPARE(comparisonLines(e.c().comparisonTree()), comparisonLines(fresh.comparisonTree()));
    // With no group loaded both question trees would be empty, and comparing them would prove
    // nothing.
    QVERIFY(e.c().LoadedGroupID() != -1);
    fresh.LoadGroupQuestions(fresh.schemeTree().findFirst(SchemeNodeData::Group, e.c().LoadedGroupID()));
    QCOMPARE(questionLines(e.c().questionTree()), questionLines(fresh.questionTree()));
    DictionaryTable freshFunctions(QStringLiteral("functions"), e.db(), prompts);
    QVERIFY(freshFunctions.select());
    QCOMPARE(tableLines(QStringLiteral("function"), functions), tableLines(QStringLiteral("function"), freshFunctions));
}

void TestUndoCommands::undoAndRedoKeepTheViewsInPlace_data()
{
    // The name is passed as a column too, because the test compares it later to know whether a row
    // may have gone.
    QTest::addColumn<QString>("command");
    for (const char *name : {"add group", "rename group", "motivation properties", "move question",
                             "answer edited in its dialog", "question edited in its dialog, with a community",
                             "scale edited in its dialog", "interpretation edited in its dialog",
                             "comparison condition edited in its dialog", "dictionary row edited in its grid"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// A small edit taken back and made again resets no view: every row that is still there keeps its
// persistent index (so the selection and a view's scroll position stay), the expanded branches
// stay expanded, and the rows that went are gone from the view.
void TestUndoCommands::undoAndRedoKeepTheViewsInPlace()
{
    QFETCH(QString, command);
    Editor e;
    // Both tabs are opened so that the comparison tree and the interpretations grid have rows; the
    // test requires rows in each of its six models.
    e.show(SchemeNodeData::Target, 10, TMotivationController::TargetTab::Comparisons);
    e.show(SchemeNodeData::Target, 10, TMotivationController::TargetTab::Interpretations);
    const CommandCase &run = commandCases().value(command);
    run.prepare(e);
    run.run(e);
    if (QTest::currentTestFailed())
        return;
    // The group page stays on group 100 whatever the command focused.
    e.c().LoadGroupQuestions(e.node(SchemeNodeData::Group, 100));
    QCOMPARE(e.c().LoadedGroupID(), 100);

    // resets is filled in the same order, and the loop that checks it pairs a model with its spy
    // by position.
    const QList<QAbstractItemModel *> models = {&e.c().schemeTree(), &e.c().chart(), &e.c().questionTree(),
                                                &e.c().comparisonTree(), &e.c().scales(), &e.c().interpretations()};
    // The walk finishes before the first node is expanded, so the changes made here cannot disturb
    // it.
    for (const QPersistentModelIndex &node : everyRow(e.c().schemeTree()))
        e.c().schemeTree().setExpanded(node, true);
    for (const QPersistentModelIndex &node : everyRow(e.c().chart()))
        e.c().chart().setExpanded(node, true);
    struct Row
    {
        const QAbstractItemModel *model;
        QPersistentModelIndex index;
        QString identity;
    };
    // QSignalSpy cannot be copied, so the list holds pointers, and the scope guard below deletes
    // the spies whichever way the test ends from there.
    QList<QSignalSpy *> resets;
    QList<Row> rows;
    for (QAbstractItemModel *model : models) {
        QVERIFY(model->rowCount() > 0);
        // Connected after the pages are loaded, so that resets caused by loading do not count; the
        // ones that matter come from undo and redo.
        resets << new QSignalSpy(model, &QAbstractItemModel::modelAboutToBeReset);
        for (const QPersistentModelIndex &row : everyRow(*model))
            rows << Row{model, row, identityOf(row)};
    }
    const auto cleanup = qScopeGuard([&] { qDeleteAll(resets); });

    // Two full rounds and one more undo end in the state before the command. A row the command
    // added is removed again, while the rows that were there before must have lived through five
    // changes.
    for (int round = 0; round < 2; ++round) {
        e.c().undo();
        e.c().redo();
    }
    e.c().undo();
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")), QStringList());
    for (qsizetype i = 0; i < models.size(); ++i)
        QVERIFY2(resets.at(i)->isEmpty(), models.at(i)->metaObject()->className());
    // Iterating over a const view keeps the shared list from being copied.
    for (const auto &[model, index, identity] : std::as_const(rows)) {
        if (!index.isValid()) {
            // Only a row the step made may have gone, and then it is gone from the view.
            QVERIFY2(!identities(*model).contains(identity), qPrintable(identity));
            QCOMPARE(command, QStringLiteral("add group"));
            continue;
        }
        // A valid index is not enough: it could have slipped to a neighbour. The identity noted at
        // the start shows that it still points at the same row.
        QCOMPARE(identityOf(index), identity);
        // Used for the scheme tree alone, to which this role belongs. The chart is asked through
        // isExpanded, and the other models are not checked for expansion.
        const QVariant expanded = index.data(SchemeTreeModel::ExpandedRole);
        if (index.model() == &e.c().schemeTree())
            QVERIFY2(expanded.toBool(), qPrintable(identity));
        if (index.model() == &e.c().chart())
            QVERIFY2(e.c().chart().isExpanded(index), qPrintable(identity));
    }
}

// Each command names its step; the names are what the window's tooltips show.
void TestUndoCommands::commandsNameTheirSteps()
{
    Editor e;
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("add group"), QStringLiteral("добавление группы «Новая группа»")},
        {QStringLiteral("rename group"), QStringLiteral("переименование «G100»")},
        {QStringLiteral("answer edited in its dialog"), QStringLiteral("изменение ответа «second»")},
        {QStringLiteral("delete motivation with everything under it"), QStringLiteral("удаление мотивации «M1»")},
    };
    QStringList labels;
    for (const auto &[name, label] : cases) {
        const CommandCase &command = commandCases().value(name);
        command.prepare(e);
        command.run(e);
        if (QTest::currentTestFailed())
            return;
        // Read right after the command, while its step is the one undo would take back. The labels
        // quote the text from before the edit: the group is still "G100" in the label of its
        // renaming.
        labels << e.history().undoLabel();
    }
    QStringList expected;
    for (const auto &c : cases)
        expected << c.second;
    QCOMPARE(labels, expected);
    e.c().undo();
    // The undone deletion is now the step to redo, and the one before it, the answer edit at
    // position 2, is next to be undone.
    QCOMPARE(e.history().redoLabel(), expected.last());
    QCOMPARE(e.history().undoLabel(), expected.at(2));
}

QTEST_GUILESS_MAIN(TestUndoCommands)
#include "tst_undocommands.moc"
