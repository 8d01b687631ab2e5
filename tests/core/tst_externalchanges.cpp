#include "contentdump.h"
#include "controllerfixture.h"
#include "schemefixture.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/store/contentdatabase.h"
#include "core/store/externalchanges.h"
#include "core/undo/undoablecommand.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A test's database open in the editor: the history recorded, the views loaded, another
// program's commits watched. "Another program" is a connection of the test's own.
class Editor
{
public:
    Editor() : m_fixture(QString::fromUtf8(SchemeFixture::Script))
    {
        c().undoLog().install();
        c().watchExternalChanges();
        m_fixture.loadViews();
        c().ReloadScales();
        m_questionTester = std::make_unique<QAbstractItemModelTester>(&c().questionTree());
    }

    TMotivationController &c() { return m_fixture.controller(); }
    ScriptedPrompts &prompts() { return m_fixture.prompts(); }
    ExternalChanges &outside() { return *c().externalChanges(); }
    QStringList content() { return contentDump(ContentDatabase::connection()); }
    QModelIndex node(int kind, int key) { return c().schemeTree().findFirst(kind, key); }

    // Another program commits (a connection of its own, in a transaction of its own).
    void otherProgram(const QString &script) { TestFolder::exec(m_fixture.db(), script); }

    // A command given in the main window.
    template <typename Command> bool command(Command &&run)
    {
        return runCommand(prompts(), &c().undoLog(), &outside(), std::forward<Command>(run));
    }
    // A group renamed through the editor: a step of the history.
    void renameGroup(int key, const QString &name)
    {
        c().focusNode(node(SchemeNodeData::Group, key));
        prompts().inputs.enqueue(name);
        QVERIFY(command([&] { c().RenameGroupNode(); }));
    }

private:
    ControllerFixture m_fixture;
    std::unique_ptr<QAbstractItemModelTester> m_questionTester;
};

QModelIndex chartNode(Editor &e, int kind, int key)
{
    return e.c().chart().findNodes(QString::number(kind), QString::number(key)).value(0);
}

QStringList captions(const SchemeTreeModel &tree, const QModelIndex &parent = {})
{
    QStringList out;
    for (int row = 0; row < tree.rowCount(parent); ++row) {
        const QModelIndex node = tree.index(row, 0, parent);
        out << tree.nodeData(node).Caption;
        out << captions(tree, node);
    }
    return out;
}

}

class TestExternalChanges : public QObject
{
    Q_OBJECT

private slots:
    void anotherProgramsCommitIsReadAgain();
    void ownWritesAreNoChange();
    void aCommandOnStaleContentWritesNothing_data();
    void aCommandOnStaleContentWritesNothing();
    void pendingPageEditsAreStoredOnlyWhenTheyStillApply_data();
    void pendingPageEditsAreStoredOnlyWhenTheyStillApply();
};

// The check sees the other program's commit: the history is forgotten (its steps name rows that
// may now be others), every view reads the content as it is now, with the branches that were
// open still open and the focus on the same items by key.
void TestExternalChanges::anotherProgramsCommitIsReadAgain()
{
    Editor e;
    e.renameGroup(100, QStringLiteral("Своя правка"));
    QVERIFY(e.c().undoLog().canUndo());
    e.c().schemeTree().setExpanded(e.node(SchemeNodeData::Motivation, 1), true);
    e.c().schemeTree().setExpanded(e.node(SchemeNodeData::Target, 10), true);
    e.c().chart().setExpanded(chartNode(e, SchemeNodeData::Motivation, 1), true);
    e.c().focusNode(e.node(SchemeNodeData::Group, 100));
    e.c().LoadGroupQuestions(e.node(SchemeNodeData::Group, 100));
    e.c().questionSelection().setCurrentIndex(e.c().questionTree().findRow(RQuestionTreeRow::Question, 1000),
                                              QItemSelectionModel::ClearAndSelect);
    QSignalSpy resets(&e.c().notifier(), &SchemeNotifier::reset);
    QSignalSpy reloaded(&e.outside(), &ExternalChanges::reloaded);

    QVERIFY(!e.outside().reloadIfChanged());
    e.otherProgram(QStringLiteral("insert into motivations (iMotivationID, vcMotivationText) values (3, 'M3 из скрипта');"
                                  "update questions set vcQuestionMale = 'Q из скрипта' where iQuestionID = 1000;"
                                  "delete from groups where iGroupID = 110"));
    QVERIFY(e.outside().reloadIfChanged());

    QCOMPARE(resets.size(), 1);
    QCOMPARE(reloaded.size(), 1);
    QVERIFY(!e.c().undoLog().canUndo());
    QVERIFY(!e.c().undoLog().canRedo());
    const QStringList shown = captions(e.c().schemeTree());
    QVERIFY(shown.contains(QStringLiteral("M3 из скрипта")));
    QVERIFY(shown.contains(QStringLiteral("Своя правка")));
    QVERIFY(!shown.contains(QStringLiteral("G110")));
    QVERIFY(chartNode(e, SchemeNodeData::Motivation, 3).isValid());
    QVERIFY(e.node(SchemeNodeData::Motivation, 1).data(SchemeTreeModel::ExpandedRole).toBool());
    QVERIFY(e.node(SchemeNodeData::Target, 10).data(SchemeTreeModel::ExpandedRole).toBool());
    QVERIFY(!e.node(SchemeNodeData::Motivation, 2).data(SchemeTreeModel::ExpandedRole).toBool());
    QVERIFY(e.c().chart().isExpanded(chartNode(e, SchemeNodeData::Motivation, 1)));
    QCOMPARE(e.c().focusedNode(), e.node(SchemeNodeData::Group, 100));
    QCOMPARE(e.c().LoadedGroupID(), 100);
    const QModelIndex row = e.c().focusedRow();
    QCOMPARE(e.c().questionTree().row(row).RowID, 1000);
    QCOMPARE(e.c().questionTree().row(row).QuestionMale, QStringLiteral("Q из скрипта"));

    // Once read, the same change is not read again.
    QVERIFY(!e.outside().reloadIfChanged());
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")), QStringList());
}

// The editor's own commits never count as another program's, whatever wrote them.
void TestExternalChanges::ownWritesAreNoChange()
{
    Editor e;
    QSignalSpy resets(&e.c().notifier(), &SchemeNotifier::reset);
    e.renameGroup(100, QStringLiteral("Раз"));
    e.renameGroup(110, QStringLiteral("Два"));
    e.c().undo();
    QVERIFY(!e.outside().reloadIfChanged());
    QVERIFY(e.c().undoLog().canRedo());
    QCOMPARE(resets.size(), 0);
}

void TestExternalChanges::aCommandOnStaleContentWritesNothing_data()
{
    QTest::addColumn<QString>("command");
    // The other program commits before the command is given, or while it asks its question.
    QTest::addColumn<bool>("whileAsking");
    QTest::newRow("add motivation, content changed before") << QStringLiteral("add") << false;
    QTest::newRow("add motivation, content changed while it asks") << QStringLiteral("add") << true;
    QTest::newRow("rename group, content changed while it asks") << QStringLiteral("rename") << true;
    QTest::newRow("undo, content changed before") << QStringLiteral("undo") << false;
}

// A command never writes over content that is no longer stored: it reads the content again
// instead, without an error box, and the history it would have acted on is gone.
void TestExternalChanges::aCommandOnStaleContentWritesNothing()
{
    QFETCH(QString, command);
    QFETCH(bool, whileAsking);
    Editor e;
    e.renameGroup(100, QStringLiteral("Своя правка"));
    const QString script = QStringLiteral("update groups set vcGroupText = 'Из скрипта' where iGroupID in (100, 110)");
    if (!whileAsking)
        e.otherProgram(script);

    bool ran = true;
    if (command == QLatin1String("undo")) {
        ran = runCommand(e.prompts(), nullptr, &e.outside(), [&] { e.c().undo(); });
    } else {
        e.c().focusNode(command == QLatin1String("add") ? QModelIndex() : e.node(SchemeNodeData::Group, 110));
        ran = e.command([&] {
            // The question the command asks is where a person may switch to a script.
            e.prompts().inputs.enqueue(QStringLiteral("Новое имя"));
            if (whileAsking)
                e.otherProgram(script);
            if (command == QLatin1String("add"))
                e.c().AddSchemeNode(false);
            else
                e.c().RenameGroupNode();
        });
    }
    QVERIFY(!ran);
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")), QStringList());

    // What the other program left, and nothing of the command or of the undone step.
    const QStringList content = e.content();
    QVERIFY(content.filter(QStringLiteral("Новое имя")).isEmpty());
    QCOMPARE(content.filter(QStringLiteral("Из скрипта")).size(), 2);
    QVERIFY(content.filter(QStringLiteral("Своя правка")).isEmpty());
    QVERIFY(!e.c().undoLog().canUndo());
    QCOMPARE(captions(e.c().schemeTree()).filter(QStringLiteral("Из скрипта")).size(), 2);

    // The next command works on what is stored now.
    e.renameGroup(110, QStringLiteral("После"));
    QCOMPARE(e.node(SchemeNodeData::Group, 110).data().toString(), QStringLiteral("После"));
}

void TestExternalChanges::pendingPageEditsAreStoredOnlyWhenTheyStillApply_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("stored");
    QTest::newRow("another group changed") << QStringLiteral("update groups set vcGroupText = 'x' where iGroupID = 110")
                                           << true;
    QTest::newRow("the same group changed")
        << QStringLiteral("update groups set vcGroupName = 'Инструкция скрипта' where iGroupID = 100") << false;
    QTest::newRow("the group deleted") << QStringLiteral("delete from groups where iGroupID = 100") << false;
}

// Edits the group page holds are stored when the group is still stored as the page showed it;
// over a group the other program changed or deleted they would overwrite its work, so they stay
// in the page and the author is told.
void TestExternalChanges::pendingPageEditsAreStoredOnlyWhenTheyStillApply()
{
    QFETCH(QString, script);
    QFETCH(bool, stored);
    Editor e;
    const QModelIndex group = e.node(SchemeNodeData::Group, 100);
    e.c().focusNode(group);
    e.c().showGroupPage(group);
    bool pending = true;
    e.c().setPageEdits(
        [&] {
            if (!pending)
                return;
            pending = false;
            e.c().saveGroupPage(QStringLiteral("Заголовок автора"), QString(), true);
        },
        [&] { return pending; });

    e.otherProgram(script);
    QVERIFY(e.outside().reloadIfChanged());
    const QStringList titles = TestFolder::rows(ContentDatabase::connection().databaseName(),
                                                QStringLiteral("select vcGroupText from groups where iGroupID = 100"));
    QCOMPARE(titles.contains(QStringLiteral("Заголовок автора")), stored);
    QCOMPARE(pending, !stored);
    QCOMPARE(e.prompts().ofKind(QStringLiteral("warning")).size(), stored ? 0 : 1);
    QCOMPARE(e.prompts().ofKind(QStringLiteral("error")), QStringList());
    // The old history is gone; stored edits are the one step of the new one, over what the other
    // program left.
    QCOMPARE(e.c().undoLog().canUndo(), stored);
    if (!stored)
        return;
    const QStringList withEdits = e.content();
    e.c().undo();
    QVERIFY(!e.c().undoLog().canUndo());
    QCOMPARE(TestFolder::rows(ContentDatabase::connection().databaseName(),
                              QStringLiteral("select vcGroupText from groups where iGroupID in (100, 110) order by 1")),
             (QStringList{QStringLiteral("G100"), QStringLiteral("x")}));
    e.c().redo();
    QCOMPARE(e.content(), withEdits);
}

QTEST_GUILESS_MAIN(TestExternalChanges)
#include "tst_externalchanges.moc"
