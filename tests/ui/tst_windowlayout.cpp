#include "ui/app/frmmain.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/store/contentdatabase.h"
#include "mainwindowfixture.h"
#include "schemefixture.h"
#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBox>
#include <QTreeView>
#include <QToolBar>
#include <QSet>
#include <QtTest>

namespace {

QString describe(const QWidget *w)
{
    return QStringLiteral("%1 '%2' in %3 at %4,%5 %6x%7")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             w->parentWidget() ? w->parentWidget()->objectName() : QString())
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height());
}

// The part of a widget that its ancestors leave on screen, in the window's coordinates.
QRect shownArea(const QWidget *w)
{
    QRect area = w->rect();
    for (const QWidget *at = w; !at->isWindow(); at = at->parentWidget()) {
        area.translate(at->pos());
        area &= at->parentWidget()->rect();
    }
    return area;
}

// A stop the Tab key can land on, as Qt chooses them: a widget that takes the focus by Tab, is
// enabled, not hidden, and hands the focus to no proxy.
bool isTabStop(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(w->window())
           && !w->focusProxy();
}

// Something a person can see and work with: not a bare container such as a scroll area holding a
// panel, which would take the focus without showing it.
bool isControl(QWidget *w)
{
    if (qobject_cast<QScrollArea *>(w) || w->metaObject() == &QWidget::staticMetaObject)
        return false;
    const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(w);
    if (!accessible)
        return false;
    switch (accessible->role()) {
    case QAccessible::NoRole:
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Window:
    case QAccessible::Border:
    case QAccessible::Whitespace:
        return false;
    default:
        return true;
    }
}

} // namespace

// The main window's geometry and keyboard path over a small real test: where Tab goes, and what
// the panels and pages do when the window is made small.
class TestWindowLayout : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabFromTheTreeGoesToThePage_data();
    void tabFromTheTreeGoesToThePage();
    void smallWindowKeepsPanelsApart_data();
    void smallWindowKeepsPanelsApart();
    void pagesFitASmallScreen_data();
    void pagesFitASmallScreen();

private:
    // Opens a panel of the navigation bar the way a person does: a click on its caption.
    void clickPanel(const QString &caption);
    void showPageOf(const QString &panel, int kind, int id);
};

void TestWindowLayout::init()
{
    makeMainWindow(QString::fromUtf8(SchemeFixture::Script));
    QVERIFY(showMainWindow());
    QVERIFY(prompts().asked.isEmpty());
}

void TestWindowLayout::cleanup()
{
    closeMainWindow();
}

void TestWindowLayout::clickPanel(const QString &caption)
{
    auto *bar = named<QToolBox>(QStringLiteral("AdvNavBar1"));
    QAbstractButton *button = nullptr;
    for (QAbstractButton *candidate : bar->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly)) {
        if (candidate->text() == caption)
            button = candidate;
    }
    QVERIFY2(button, qPrintable(caption));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(bar->itemText(bar->currentIndex()), caption);
}

void TestWindowLayout::showPageOf(const QString &panel, int kind, int id)
{
    clickPanel(panel);
    c().focusNode(c().schemeTree().findFirst(kind, id));
    auto *tree = named<QTreeView>(QStringLiteral("vst"));
    tree->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), tree);
}

void TestWindowLayout::tabFromTheTreeGoesToThePage_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("first");
    QTest::newRow("group page") << "Содержание" << 3 << 100 << "edtGroupCaption";
    QTest::newRow("scales page") << "Содержание" << 1 << 1 << "grScales";
    QTest::newRow("target page") << "Содержание" << 2 << 10 << "PageControl2";
    QTest::newRow("chart") << "Схема" << 3 << 100 << "dxChart";
}

// From the scheme tree, Tab goes straight to the first control of the page beside it, and
// Shift+Tab back. No stop of the Tab key anywhere in the window is hidden from sight or a bare
// container (the scroll areas that hold the navigation bar's panels).
void TestWindowLayout::tabFromTheTreeGoesToThePage()
{
    QFETCH(QString, panel);
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(QString, first);
    showPageOf(panel, kind, id);
    auto *tree = named<QTreeView>(QStringLiteral("vst"));

    // A control with a focus proxy (a tab widget) is reached through the proxy (its tab bar).
    QWidget *expected = named(first);
    QWidget *expectedStop = expected->focusProxy() ? expected->focusProxy() : expected;
    bool expectedIsStop = false;
    QSet<QWidget *> stops;
    for (QWidget *at = tree->nextInFocusChain(); at != tree; at = at->nextInFocusChain()) {
        if (!isTabStop(at))
            continue;
        stops.insert(at);
        expectedIsStop = expectedIsStop || at == expectedStop;
        QVERIFY2(at->isVisible() && !shownArea(at).isEmpty(), qPrintable(describe(at)));
        QVERIFY2(isControl(at), qPrintable(describe(at)));
    }
    QVERIFY(expectedIsStop);
    // The main toolbar's commands ("Экспорт", "Настройки", "Выход" among them) are reached from
    // the keyboard too.
    auto *toolBar = named<QToolBar>(QStringLiteral("AdvMainToolBar"));
    for (QAction *action : toolBar->actions()) {
        QWidget *button = toolBar->widgetForAction(action);
        if (button && button->isVisible() && button->isEnabled())
            QVERIFY2(stops.contains(button), qPrintable(action->text()));
    }

    QTest::keyClick(tree, Qt::Key_Tab);
    QWidget *landed = QApplication::focusWidget();
    QVERIFY2(landed == expectedStop,
             qPrintable(landed ? describe(landed) : QStringLiteral("nothing")));
    QTest::keyClick(landed, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), tree);
}

void TestWindowLayout::smallWindowKeepsPanelsApart_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("splitterRight"); // the splitter then dragged as far right as it goes
    const QString content = QStringLiteral("Содержание");
    QTest::newRow("group, tiny") << content << 3 << 100 << "Panel3" << QSize(100, 100) << false;
    QTest::newRow("group, narrow") << content << 3 << 100 << "Panel3" << QSize(300, 679) << false;
    QTest::newRow("group, low") << content << 3 << 100 << "Panel3" << QSize(968, 120) << false;
    QTest::newRow("group, splitter right") << content << 3 << 100 << "Panel3" << QSize(968, 679) << true;
    QTest::newRow("group, tiny, splitter right") << content << 3 << 100 << "Panel3" << QSize(100, 100) << true;
    QTest::newRow("scales") << content << 1 << 1 << "pnlContent_motivation" << QSize(100, 100) << false;
    QTest::newRow("target") << content << 2 << 10 << "pnlContent_target" << QSize(100, 100) << false;
    QTest::newRow("chart") << "Схема" << 3 << 100 << "pnlScheme" << QSize(100, 100) << false;
}

// However small the window is made, the navigation bar keeps a readable width and the controls
// of the page beside it neither overlap nor run out of it: the window cannot get smaller than
// its panels and pages need.
void TestWindowLayout::smallWindowKeepsPanelsApart()
{
    QFETCH(QString, panel);
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(QString, page);
    QFETCH(QSize, size);
    QFETCH(bool, splitterRight);
    showPageOf(panel, kind, id);
    settleLayouts();
    window().resize(size);
    settleLayouts();
    if (splitterRight) {
        auto *splitter = named<QSplitter>(QStringLiteral("Splitter1"));
        splitter->setSizes({splitter->width(), 0});
        settleLayouts();
    }

    QWidget *left = named(QStringLiteral("pnlLeft"));
    QVERIFY2(left->width() >= 180, qPrintable(describe(left)));
    QVERIFY2(left->width() >= left->minimumSizeHint().width(), qPrintable(describe(left)));
    // The open panel of the navigation bar holds its list or tree without scrolling around it.
    auto *bar = named<QToolBox>(QStringLiteral("AdvNavBar1"));
    for (QScrollArea *area : bar->findChildren<QScrollArea *>(Qt::FindDirectChildrenOnly)) {
        if (area->isVisible()) {
            QVERIFY2(area->viewport()->rect().contains(area->widget()->geometry()),
                     qPrintable(describe(area->widget())));
            QVERIFY2(area->widget()->height() >= area->widget()->minimumSizeHint().height(),
                     qPrintable(describe(area->widget())));
        }
    }

    // Each container down to the page lies inside its parent, and the page's controls inside it
    // and apart from each other.
    QWidget *container = named(page);
    QVERIFY(container->isVisible());
    for (QWidget *inner : {container, left}) {
        for (QWidget *w = inner; w != &window(); w = w->parentWidget())
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(describe(w)));
    }

    QList<QWidget *> controls;
    for (QWidget *w : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisible())
            controls << w;
    }
    QVERIFY(!controls.isEmpty());
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QWidget *w = controls.at(i);
        QVERIFY2(container->rect().contains(w->geometry()), qPrintable(describe(w)));
        QVERIFY2(w->width() >= w->minimumSizeHint().width() && w->height() >= w->minimumSizeHint().height(),
                 qPrintable(describe(w)));
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QVERIFY2(!w->geometry().intersects(controls.at(j)->geometry()),
                     qPrintable(describe(w) + QStringLiteral(" and ") + describe(controls.at(j))));
        }
    }
}

void TestWindowLayout::pagesFitASmallScreen_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    const QString content = QStringLiteral("Содержание");
    QTest::newRow("group") << content << 3 << 100;
    QTest::newRow("scales") << content << 1 << 1;
    QTest::newRow("target") << content << 2 << 10;
    QTest::newRow("chart") << QStringLiteral("Схема") << 3 << 100;
}

// On an 800 × 600 screen no page makes the window wider or taller than the screen: what does
// not fit would lie beyond its edge, out of the author's reach.
void TestWindowLayout::pagesFitASmallScreen()
{
    QFETCH(QString, panel);
    QFETCH(int, kind);
    QFETCH(int, id);
    showPageOf(panel, kind, id);
    settleLayouts();
    const QSize least = window().minimumSizeHint().expandedTo(window().minimumSize());
    QVERIFY2(least.width() <= 800 && least.height() <= 600,
             qPrintable(QStringLiteral("%1 × %2").arg(least.width()).arg(least.height())));
}

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
