/*
 * Opens each dialog of the data table, walks its widget tree and reports controls that overlap a
 * sibling or stick out of their parent. The rows carry factories, not dialogs, so a dialog exists
 * only while its own row runs. Problems are gathered as text for both window sizes and fail the
 * test once, with the whole list. The database is opened before the rows are made and closed after
 * the last one, since one of the factories takes its connection.
 */
#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include "ui/app/frmrestorebackup.h"
#include "ui/app/frmsettings.h"
#include "ui/common/frmerrorlog.h"
#include "ui/communities/frmautocommunitytree.h"
#include "ui/communities/frmcommunitytree.h"
#include "ui/publish/frmdoexport.h"
#include "ui/questions/frmeditanswer.h"
#include "ui/questions/frmquestioneditor.h"
#include "ui/questions/listtitledialog.h"
#include "ui/scheme/frmeditmotivationprop.h"
#include "ui/scoring/frmconfirmscaledelete.h"
#include "ui/scoring/frmeditcompareelement.h"
#include "ui/scoring/frmeditscale.h"
#include "ui/scoring/frminterpretation.h"
#include "ui/search/fmcommsearch.h"
#include "ui/search/fmsearch.h"

#include "core/communities/communitytreestate.h"
#include "core/search/tcommsearchcontroller.h"
#include "core/search/tsearchcontroller.h"
#include "core/store/contentdatabase.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSizeGrip>
#include <QTabBar>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Gives, for example, QLabel 'Label1' (8,12 60x16). Position is relative to the parent, so two
// siblings in one message can be compared directly.
QString describe(const QWidget *w)
{
    const QRect g = w->geometry();
    return QStringLiteral("%1 '%2' (%3,%4 %5x%6)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height());
}

// A control whose inside is its own business (a button's label, an edit's frame, a list's
// viewport): it is checked as a whole against its neighbours.
bool isControl(const QWidget *w)
{
    // The casts accept subclasses too, so a table or a text edit counts as a scroll area. What
    // sits inside a scroll area is therefore not looked into.
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QAbstractButton *>(w)
           || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QLabel *>(w)
           || qobject_cast<const QProgressBar *>(w) || qobject_cast<const QTabBar *>(w);
}

// Every visible child of parent lies inside it and clear of its visible siblings; containers are
// looked into the same way.
void findOverlaps(const QWidget *parent, QStringList &problems)
{
    QList<const QWidget *> shown;
    for (const QObject *child : parent->children()) {
        // Child windows have coordinates of their own and are left out. isVisibleTo also drops
        // widgets hidden inside the parent, such as the pages of a stack that are not on top,
        // which share one place without covering each other.
        const auto *w = qobject_cast<const QWidget *>(child);
        // A size grip sits in the window's corner over whatever is there, by design.
        if (w && !w->isWindow() && w->isVisibleTo(parent) && !w->geometry().isEmpty() && !qobject_cast<const QSizeGrip *>(w))
            shown << w;
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // A child's geometry is given in its parent's coordinates and rect() starts at (0, 0), so
        // the two compare without mapping.
        if (!parent->rect().contains(shown.at(i)->geometry()))
            problems << describe(shown.at(i)) + QStringLiteral(" sticks out of ") + describe(parent);
        // Starting at i + 1 reports each pair once and never compares a widget with itself.
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            // Touching is allowed: a 50 wide widget at x = 0 ends at pixel 49 and does not
            // intersect one that starts at 50.
            if (shown.at(i)->geometry().intersects(shown.at(j)->geometry()))
                problems << describe(shown.at(i)) + QStringLiteral(" overlaps ") + describe(shown.at(j));
        }
        if (!isControl(shown.at(i)))
            findOverlaps(shown.at(i), problems);
    }
}

// The layouts must settle between the resize and the walk, or the geometry of the previous size
// would be judged. The size put before each problem is the one asked for.
QStringList overlapsAt(QWidget *window, const QSize &size)
{
    window->resize(size);
    settleLayouts();
    QStringList problems;
    findOverlaps(window, problems);
    for (QString &problem : problems)
        problem = QStringLiteral("%1x%2: ").arg(size.width()).arg(size.height()) + problem;
    return problems;
}

using Factory = std::function<QDialog *()>;

}

// Needed to keep a Factory in a test data column and fetch it again; the macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Factory)

// Every dialog as the author sees it: at the size it opens with, and made as small as it lets
// itself be, no control covers another or is cut by the window's edge.
class TestDialogLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noControlOverlapsAnother_data();
    void noControlOverlapsAnother();

private:
    // This and the members below serve the factories. As members they outlive every dialog built
    // from them, because a dialog is destroyed at the end of its data row.
    std::unique_ptr<TestFolder> m_folder;
    ScriptedPrompts m_prompts;
    TSearchController m_search;
    TCommSearchController m_commSearch;
    CommunityTreeState m_communities;
};

void TestDialogLayout::initTestCase()
{
    m_folder = std::make_unique<TestFolder>();
    ContentDatabase::openOrCreate(m_folder->databasePath());
}

void TestDialogLayout::cleanupTestCase()
{
    // The database goes before the folder that holds its file.
    ContentDatabase::close();
    m_folder.reset();
}

void TestDialogLayout::noControlOverlapsAnother_data()
{
    QTest::addColumn<Factory>("make");
    const auto interpretation = [](int kind) {
        // kind is captured by value because the factory runs in the test function, long after this
        // call has returned.
        return Factory([kind] {
            auto *dialog = new TfrmInterpretation;
            dialog->findChild<QComboBox *>(QStringLiteral("cbType"))->setCurrentIndex(kind);
            return dialog;
        });
    };
    QTest::newRow("answer") << Factory([] { return new TfrmEditAnswer; });
    QTest::newRow("question") << Factory([] { return new TfrmQuestionEditor(QuestionCommunitySelector()); });
    QTest::newRow("list title") << Factory([] { return new ListTitleDialog; });
    QTest::newRow("motivation properties") << Factory([] { return new TfrmEditMotivationProp; });
    for (int type = 0; type < 5; ++type) {
        // One row for each index 0 to 4, so that each arrangement of the window the type brings
        // about is checked by itself.
        QTest::addRow("scale of type %d", type) << Factory([type] {
            auto *dialog = new TfrmEditScale;
            dialog->findChild<QComboBox *>(QStringLiteral("cbType"))->setCurrentIndex(type);
            return dialog;
        });
    }
    QTest::newRow("interpretation: text") << interpretation(0);
    QTest::newRow("interpretation: calc") << interpretation(1);
    QTest::newRow("interpretation: script") << interpretation(2);
    QTest::newRow("comparison condition") << Factory([] { return new TfrmEditCompareElement; });
    QTest::newRow("scale delete") << Factory([] { return new TfrmConfirmScaleDelete; });
    QTest::newRow("export") << Factory([] { return new TfrmDoExport; });
    QTest::newRow("error list") << Factory([] { return new TfrmErrorLog; });
    QTest::newRow("restore from a copy") << Factory([] { return new TfrmRestoreBackup; });
    QTest::newRow("settings") << Factory([] { return new TfrmSettings; });
    QTest::newRow("quick jump") << Factory([this] { return new TfmSearch(m_search); });
    QTest::newRow("quick jump by community") << Factory([this] { return new TfmCommSearch(m_commSearch); });
    QTest::newRow("community tree") << Factory([this] { return new TfrmCommunityTree(m_communities); });
    // The connection is asked for when the factory runs, not when the table is filled, and the
    // AutoCommunities object is handed over to the dialog.
    QTest::newRow("automatic communities") << Factory([this] {
        return new TfrmAutoCommunityTree(std::make_unique<AutoCommunities>(ContentDatabase::connection(), m_prompts),
                                         m_prompts);
    });
}

void TestDialogLayout::noControlOverlapsAnother()
{
    QFETCH(Factory, make);
    std::unique_ptr<QDialog> dialog(make());
    dialog->show();
    settleLayouts();
    // Read only after the layouts have settled, as showing a dialog can still change its size.
    const QSize opened = dialog->size();
    // An explicit minimum may be unset in one direction or both, so the layout's hint fills in. A
    // minimum of 300x0 with a hint of 250x180 gives 300x180.
    const QSize smallest = dialog->minimumSize().expandedTo(dialog->minimumSizeHint());
    QStringList problems = overlapsAt(dialog.get(), opened);
    problems += overlapsAt(dialog.get(), smallest);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestDialogLayout)
#include "tst_dialoglayout.moc"
