/*
 * Runs renames of a group's code and of a motivation's or target's name against a scripted scheme,
 * then compares the stored rows, the prompts and the undo history with the expected ones. Each
 * test builds its own Fixture, dumps the content, calls the rename with a callback that plays the
 * dialog, and reads the tables back. Where a rename goes through, a single undo has to bring back
 * the first dump, which shows that the name and its references were stored together.
 */
#include "controllerfixture.h"
#include "contentdump.h"
#include "schemefixture.h"

#include "core/editor/groupcoderename.h"

#include <QtTest>

// Renaming what jumps and goal choices name: a group's code takes the jumps that lead to it along
// when the author agrees, a motivation's or target's name its goal choices; either way it is one
// step of the history, and a code that cannot be stored changes nothing.
class TestCodeRename : public QObject
{
    Q_OBJECT

private slots:
    void groupCodeTakesItsJumpsAlong_data();
    void groupCodeTakesItsJumpsAlong();
    void codeThatCannotBeStoredChangesNothing_data();
    void codeThatCannotBeStoredChangesNothing();
    void goalNameTakesItsChoicesAlong_data();
    void goalNameTakesItsChoicesAlong();
};

namespace {

// Jumps to 2002 from another group, from a list member and from the group itself (one written
// with spaces around it), and one to 2003 that no rename of 2002 may touch.
const char *const Jumps = "update answers set vcGoto = '2002' where iAnswerID in (1, 5);"
                          "update answers set vcGoto = ' 2002 ' where iAnswerID = 4;"
                          "update answers set vcGoto = '2003' where iAnswerID = 6;"
                          "update motivations set vcIfChecked = 'current_goal:' || vcMotivationName;"
                          "update answers set vcIfChecked = 'current_goal:t-eleven' where iAnswerID in (2, 3)";

struct Fixture : ControllerFixture
{
    // The added semicolon parts the scheme's last statement from the first one in Jumps, so both
    // run as one script.
    Fixture() : ControllerFixture(QString::fromUtf8(SchemeFixture::Script) + QLatin1Char(';') + QString::fromUtf8(Jumps))
    {
        // The base class already has its script by now, so the log starts on finished data. The
        // refused renames rely on this: canUndo() must be false there because nothing has been
        // recorded yet.
        controller().undoLog().install();
        loadViews();
    }
    // Gives "answer|code" rows with the code as stored, so answer 4 reads "4| 2002 " until it is
    // rewritten. The comparison with '' also leaves out NULL jumps.
    QStringList jumps() { return TestFolder::rows(db(), "select iAnswerID, vcGoto from answers where vcGoto <> '' order by 1"); }
    void focusGroup(int key) { controller().focusNode(controller().schemeTree().findFirst(SchemeNodeData::Group, key)); }
};

}

void TestCodeRename::groupCodeTakesItsJumpsAlong_data()
{
    QTest::addColumn<bool>("rewrite");
    QTest::addColumn<QStringList>("jumps");
    // Answer 4 ends as plain "2100": its padded jump counts as one to 2002 and is replaced
    // together with its spaces.
    QTest::newRow("taken along") << true << QStringList{"1|2100", "4|2100", "5|2100", "6|2003"};
    QTest::newRow("left as they were") << false << QStringList{"1|2002", "4| 2002 ", "5|2002", "6|2003"};
}

void TestCodeRename::groupCodeTakesItsJumpsAlong()
{
    QFETCH(bool, rewrite);
    QFETCH(QStringList, jumps);
    Fixture f;
    const QStringList before = contentDump(f.controller().database());
    f.focusGroup(110);
    GroupCodeRenameState shown;
    QVERIFY(GroupCodeRename::renameFocusedGroup(f.controller(), [&](GroupCodeRenameState &s) {
        // Copied before the edits below and checked after the call, because a failing QCOMPARE
        // leaves with a plain return, which a lambda returning bool cannot contain.
        shown = s;
        // The padding must not survive: the caption, the jumps and the undo label checked below
        // all hold "2100".
        s.newCode = QStringLiteral(" 2100 ");
        s.rewriteJumps = rewrite;
        return true;
    }));
    QCOMPARE(shown.oldCode, QStringLiteral("2002"));
    // Three places for the three answers that lead to 2002, the padded one included. The list is
    // filled before the callback decides, so it is the same whether or not the jumps are
    // rewritten.
    QCOMPARE(shown.jumps, (QStringList{QStringLiteral("группа 2000, вопрос «Q second»: ответ «a»"),
                                       QStringLiteral("группа 2000, вопрос «Member»: ответ «member answer»"),
                                       QStringLiteral("группа 2002, вопрос «Q110»: ответ «c»")}));
    QCOMPARE(TestFolder::rows(f.db(), "select vcGroupCaption from groups where iGroupID = 110"), QStringList{"2100"});
    QCOMPARE(f.jumps(), jumps);
    // The chart draws the new code.
    const ChartModel &chart = f.controller().chart();
    // The limit of one hit ends the search at the first match, so this proves that the code is
    // drawn somewhere, not that it is drawn once.
    QCOMPARE(chart.match(chart.index(0, 0), Qt::DisplayRole, QStringLiteral("2100"), 1,
                         Qt::MatchContains | Qt::MatchRecursive)
                 .size(),
             1);

    QCOMPARE(f.controller().undoLog().undoLabel(), QStringLiteral("изменение кода группы 2002 на 2100"));
    // One call has to take back the caption and the jumps together; stored as two steps, the dump
    // would still differ here.
    f.controller().undo();
    QCOMPARE(contentDump(f.controller().database()), before);
}

void TestCodeRename::codeThatCannotBeStoredChangesNothing_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("error");
    QTest::newRow("another group's") << QStringLiteral("2003") << QStringLiteral("error|Ошибка|Код 2003 уже есть у другой группы");
    QTest::newRow("blank") << QStringLiteral("  ") << QStringLiteral("error|Ошибка|Код группы не может быть пустым");
    // An empty error stands for no message at all: keeping 2002 is not refused aloud, yet the
    // rename returns false and leaves no step.
    QTest::newRow("its own") << QStringLiteral("2002") << QString();
}

void TestCodeRename::codeThatCannotBeStoredChangesNothing()
{
    QFETCH(QString, code);
    QFETCH(QString, error);
    Fixture f;
    const QStringList before = contentDump(f.controller().database());
    f.focusGroup(110);
    // The callback accepts, so the false result comes from the rename's own check of the code and
    // not from a cancelled dialog.
    QVERIFY(!GroupCodeRename::renameFocusedGroup(f.controller(), [&](GroupCodeRenameState &s) {
        s.newCode = code;
        return true;
    }));
    QCOMPARE(f.prompts().ofKind(QStringLiteral("error")), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(contentDump(f.controller().database()), before);
    QVERIFY(!f.controller().undoLog().canUndo());
}

void TestCodeRename::goalNameTakesItsChoicesAlong_data()
{
    QTest::addColumn<bool>("motivation");
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("choices");
    const QString motivations = QStringLiteral("select iMotivationID, vcIfChecked from motivations order by 1");
    const QString answers = QStringLiteral("select iAnswerID, vcIfChecked from answers where vcIfChecked <> '' order by 1");
    // Motivation 1 chooses itself as goal, so the renamed row is also the one whose choice is
    // rewritten, while motivation 2 keeps naming m-two.
    QTest::newRow("motivation, taken along") << true << true << motivations
                                             << QStringList{"1|current_goal:новое", "2|current_goal:m-two"};
    QTest::newRow("motivation, left") << true << false << motivations
                                      << QStringList{"1|current_goal:m-one", "2|current_goal:m-two"};
    QTest::newRow("target, taken along") << false << true << answers
                                         << QStringList{"2|current_goal:новое", "3|current_goal:новое"};
    QTest::newRow("target, left") << false << false << answers
                                  << QStringList{"2|current_goal:t-eleven", "3|current_goal:t-eleven"};
}

void TestCodeRename::goalNameTakesItsChoicesAlong()
{
    QFETCH(bool, motivation);
    QFETCH(bool, agree);
    QFETCH(QString, statement);
    QFETCH(QStringList, choices);
    Fixture f;
    const QStringList before = contentDump(f.controller().database());
    // Queued before the edit, since the question is asked and answered inside the call.
    f.prompts().confirmations.enqueue(agree);
    // One callback serves both edits, because a target's properties arrive as MotivationProperties
    // too.
    const auto rename = [](MotivationProperties &values) {
        values.name = QStringLiteral("новое");
        return true;
    };
    if (motivation)
        f.controller().EditMotivationProperties(1, rename);
    else
        f.controller().EditTargetProperties(11, rename);
    const QStringList asked = f.prompts().ofKind(QStringLiteral("confirm"));
    // One question covers the whole rename: target 11 is chosen by answers 2 and 3, yet the author
    // is asked once.
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().contains(motivation ? QStringLiteral("мотивация «M1»")
                                               : QStringLiteral("ответ «b» вопроса «  »")),
             qPrintable(asked.first()));
    QCOMPARE(TestFolder::rows(f.db(), statement), choices);
    // The name is stored either way, in the same one step as the choices.
    QCOMPARE(TestFolder::rows(f.db(), motivation ? "select vcMotivationName from motivations where iMotivationID = 1"
                                                 : "select vcTargetName from targets where iTargetID = 11"),
             QStringList{"новое"});
    f.controller().undo();
    QCOMPARE(contentDump(f.controller().database()), before);
}

// The moc include below has to stay in this source, after the class, because a Q_OBJECT class
// declared in a .cpp file gets its meta-object code that way.
QTEST_GUILESS_MAIN(TestCodeRename)
#include "tst_coderename.moc"
