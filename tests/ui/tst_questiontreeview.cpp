/*
 * Tests the question editor's pane, its tree, toolbar and menu, on a small hand-made model. The
 * Editor fixture fills a QStandardItemModel with the roles the tree reads, shares one selection
 * model with the pane and writes each request signal into a list of words. A test then sends keys
 * or mouse events and compares that list, or renders the viewport to an image and counts pixels.
 * The pane merely asks for changes, so the model stays as it is unless a test edits it. Pixel
 * tests depend on the offsets and heights the tree draws with.
 */
#include "ui/questions/questioneditorpane.h"
#include "ui/questions/questiontreeview.h"
#include "ui/scheme/groupcontentpage.h"
#include "core/questions/questiontreemodel.h"
#include "widgetlookup.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QItemSelectionModel>
#include <QMenu>
#include <QStandardItemModel>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

using Roles = QuestionTreeModel::Roles;

// Builds one row with the roles the tree draws from. The kinds used here are 10 for a question, 11
// for an answer and 12 for a list, and -1 means no type icon. The item belongs to the caller until
// appendRow() hands it to a parent or the model.
QStandardItem *makeRow(int kind, int level, int height, const QStringList &lines, int typeIcon = -1,
                       bool male = false, bool female = false)
{
    auto *item = new QStandardItem(lines.join(QLatin1Char(' ')));
    item->setData(kind, Roles::KindRole);
    item->setData(level, Roles::LevelRole);
    item->setData(height, Roles::RowHeightRole);
    item->setData(lines, Roles::LinesRole);
    item->setData(typeIcon, Roles::TypeIconRole);
    item->setData(male, Roles::MaleMarkRole);
    item->setData(female, Roles::FemaleMarkRole);
    // Without this the view could open its own text editor on the row, since standard items are
    // editable by default.
    item->setEditable(false);
    return item;
}

// A group as the question tree shows it, every row opened:
//   0 question (4 answers: 26, 42, 58, 74 high)
//   1 list
//       0 member question
//           0 answer of the member
//   2 question
struct Editor
{
    // The order of the members matters: they are destroyed from last to first, so the pane goes
    // before the selection model and the model it points to.
    QStandardItemModel model;
    // Attached while the model is still empty, so the rows added by the constructor are checked as
    // well as later edits.
    QAbstractItemModelTester tester{&model};
    QItemSelectionModel selection{&model};
    QuestionEditorPane pane;
    // The requests in the order they came, one word per signal. Comparing the whole list also
    // catches a request sent twice.
    QStringList asked;

    Editor()
    {
        // An answer takes 26 for one line and 16 for each further one: two lines give 42, three 58
        // and four 74.
        auto *question = makeRow(10, 0, 34, {QStringLiteral("Вопрос первый")}, 5, true, true);
        question->appendRow(makeRow(11, 1, 26, {QStringLiteral("Ответ")}, -1, true));
        question->appendRow(makeRow(11, 1, 42, {QStringLiteral("Ответ"), QStringLiteral("Переход: 3")}, -1, false,
                                    true));
        question->appendRow(makeRow(11, 1, 58,
                                    {QStringLiteral("Ответ"), QStringLiteral("Переход: 3"),
                                     QStringLiteral("Шкала: Ш1 Шкала")},
                                    -1, true, true));
        question->appendRow(makeRow(11, 1, 74,
                                    {QStringLiteral("Ответ"), QStringLiteral("Переход: 3"),
                                     QStringLiteral("Расчет: x"), QStringLiteral("Шкала: Ш1 Шкала")}));
        model.appendRow(question);
        auto *list = makeRow(12, 0, 44, {QStringLiteral("Список вопросов"), QStringLiteral("Титул")});
        auto *member = makeRow(10, 1, 34, {QStringLiteral("Член списка")}, 1, true);
        member->appendRow(makeRow(11, 2, 26, {QStringLiteral("Ответ члена")}, -1, true));
        list->appendRow(member);
        model.appendRow(list);
        model.appendRow(makeRow(10, 0, 34, {QStringLiteral("Вопрос второй")}, 6, false, true));

        // The model is set before expandAll(), which opens just the rows that exist at that
        // moment. The nine row heights add up to 372, which leaves 108 of the pane's 480 for the
        // toolbar.
        pane.setModel(&model, &selection);
        pane.resize(520, 480);
        pane.view()->expandAll();
        pane.show();
        // Geometry, visibility and rendering can be relied on once the window is exposed. If the
        // wait fails, the constructor returns early and no signal is connected.
        QVERIFY(QTest::qWaitForWindowExposed(&pane));

        connect("add", &QuestionEditorPane::addRequested);
        connect("add without type", &QuestionEditorPane::addWithoutTypeRequested);
        connect("nest", &QuestionEditorPane::nestRequested);
        connect("add list", &QuestionEditorPane::addListRequested);
        connect("edit", &QuestionEditorPane::editRequested);
        connect("delete", &QuestionEditorPane::deleteRequested);
        QObject::connect(&pane, &QuestionEditorPane::moveRequested, &pane,
                         [this](bool up) { asked << (up ? QStringLiteral("up") : QStringLiteral("down")); });
    }

    // Serves the signals without arguments; the one for moving carries a direction and is
    // connected by hand. The pointer is kept, not the text, so the name has to be a string
    // literal.
    void connect(const char *name, void (QuestionEditorPane::*signal)())
    {
        QObject::connect(&pane, signal, &pane, [this, name] { asked << QString::fromLatin1(name); });
    }

    QuestionTreeView *view() { return pane.view(); }

    // Walks down from the invisible root, so {1, 0, 0} is the first answer of the first member of
    // the second row. The path must exist: a missing row gives an invalid index, and the next step
    // would start again from the top level.
    QModelIndex at(const QList<int> &path)
    {
        QModelIndex index;
        for (const int row : path)
            index = model.index(row, 0, index);
        return index;
    }

    // Each row is followed by its children, which is the order of an expanded tree on screen.
    // Neighbours in the list are therefore neighbours in the view.
    QList<QModelIndex> allRows(const QModelIndex &parent = QModelIndex())
    {
        QList<QModelIndex> rows;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            rows << model.index(row, 0, parent);
            rows << allRows(model.index(row, 0, parent));
        }
        return rows;
    }

    // The whole width of a row in the viewport, its indentation included.
    QRect rowRect(const QModelIndex &index)
    {
        const QRect item = view()->visualRect(index);
        return QRect(0, item.top(), view()->viewport()->width(), item.height());
    }

    QImage render()
    {
        // One image pixel is one widget pixel, so rectangles from visualRect() can be used on the
        // image directly. Magenta is in neither the light nor the dark colours expected, so a
        // pixel the tree leaves unpainted counts as a mark.
        QWidget *viewport = view()->viewport();
        QImage image(viewport->size(), QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        viewport->render(&image);
        return image;
    }
};

// The colour an empty part of a row has; the pixel counts take anything else as drawn.
QColor background(const QuestionTreeView *view)
{
    return view->palette().color(QPalette::Base);
}

// Pixels on a horizontal line of the image that differ from the colour given.
int marksOnLine(const QImage &image, int y, int fromX, int toX, const QColor &colour)
{
    // Both ends belong to the line, as with QRect::left() and QRect::right(). An empty range gives
    // 0, but the coordinates have to lie inside the image.
    int marks = 0;
    for (int x = fromX; x <= toX; ++x)
        marks += image.pixelColor(x, y) != colour ? 1 : 0;
    return marks;
}

// Pixels in an area of the image that differ from the colour given.
int marksIn(const QImage &image, const QRect &area, const QColor &colour)
{
    int marks = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        marks += marksOnLine(image, y, area.left(), area.right(), colour);
    return marks;
}

// A double click as the window system delivers it: a click, then the second press as a double click.
void doubleClick(QWidget *viewport, QPoint at)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
}

QStringList names(std::initializer_list<const char *> utf8)
{
    QStringList list;
    for (const char *name : utf8)
        list << QString::fromUtf8(name);
    return list;
}

// A separator becomes "|", so one comparison checks the order of the commands and where the groups
// are divided.
QStringList texts(const QList<QAction *> &actions)
{
    QStringList shown;
    for (const QAction *action : actions)
        shown << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return shown;
}

// Gathers what a widget is asked to repaint.
class PaintRecorder : public QObject
{
public:
    // Paint events are noted from here on, so anything still waiting to be painted has to be
    // flushed before the recorder is made.
    explicit PaintRecorder(QWidget *watched) { watched->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The regions are joined because one change may arrive as several paint events. The event
        // is passed on, so the widget still paints itself.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

QPalette darkPalette()
{
    QPalette dark;
    // Both groups are set because the tree may be drawn with or without the window being active,
    // and the colours must be the same in either state.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Base, QColor(30, 30, 34));
        dark.setColor(group, QPalette::Window, QColor(45, 45, 48));
        dark.setColor(group, QPalette::Text, QColor(235, 235, 235));
        dark.setColor(group, QPalette::WindowText, QColor(235, 235, 235));
        dark.setColor(group, QPalette::Highlight, QColor(40, 90, 160));
    }
    return dark;
}

}

// Each test makes an Editor of its own, except the last one, so no test sees the selection, the
// open rows or the requests of another.
class TestQuestionTreeView : public QObject
{
    Q_OBJECT

private slots:
    void viewIsSetUpAsTheEditorNeedsIt();
    void rowHeightsComeFromTheModel_data();
    void rowHeightsComeFromTheModel();
    void keysAskForTheirCommands_data();
    void keysAskForTheirCommands();
    void commandKeysWinOverTheWindowsShortcuts();
    void toolbarAndMenuHoldTheCommandsInOrder();
    void buttonsAndMenuItemsAskForTheirCommands_data();
    void buttonsAndMenuItemsAskForTheirCommands();
    void rightButtonSelectsAndOpensTheMenu();
    void doubleClickEditsAndTogglesTheRow();
    void focusFrameMarksOnlyTheCurrentRow_data();
    void focusFrameMarksOnlyTheCurrentRow();
    void movingTheCurrentRowRepaintsBothWholeRows();
    void selectionIsNotPainted();
    void longAndBrokenTextsStayInTheirRow_data();
    void longAndBrokenTextsStayInTheirRow();
    void groupPageHoldsThePane();
};

void TestQuestionTreeView::viewIsSetUpAsTheEditorNeedsIt()
{
    // The names looked up here and in the tests below are object names; renaming one in the pane
    // breaks the lookup, not the build.
    Editor e;
    QuestionTreeView *view = child<QuestionTreeView>(&e.pane, QStringLiteral("vdtQEditor"));
    QVERIFY(view);
    QCOMPARE(view, e.view());
    QCOMPARE(view->accessibleName(), QStringLiteral("Вопросы группы"));
    QCOMPARE(view->selectionModel(), &e.selection);
    // Nothing stands above the rows but the toolbar, and the bar beside them is always there.
    QVERIFY(!view->header()->isVisible());
    QVERIFY(view->verticalScrollBar()->isVisible());

    // The view moves the cursor it is given: the row made current is the model's focused row.
    view->setCurrentIndex(e.at({1, 0}));
    QCOMPARE(e.selection.currentIndex(), e.at({1, 0}));

    // Every stop of the Tab key in the pane has a name assistive technology reads out, and the
    // buttons are such stops.
    QStringList stops;
    // Walks all the widgets inside the pane, so a control added later is checked for a name
    // without being listed here. The names after the loop make sure that the walk did find the
    // tree and the six buttons.
    for (QWidget *w : e.pane.findChildren<QWidget *>()) {
        if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        stops << w->objectName();
        const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(accessible && !accessible->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
    }
    for (const char *name : {"vdtQEditor", "btnQAdd", "btnQNest", "btnQEdit", "btnQDelete", "btnUp", "btnDown"})
        QVERIFY2(stops.contains(QLatin1String(name)), qPrintable(stops.join(QLatin1Char(','))));
}

void TestQuestionTreeView::rowHeightsComeFromTheModel_data()
{
    // The path is the one Editor::at() takes: {1, 0, 0} is the answer of the list's member.
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<int>("height");
    QTest::newRow("question") << QList<int>{0} << 34;
    QTest::newRow("answer, one line") << QList<int>{0, 0} << 26;
    QTest::newRow("answer, two lines") << QList<int>{0, 1} << 42;
    QTest::newRow("answer, three lines") << QList<int>{0, 2} << 58;
    QTest::newRow("answer, four lines") << QList<int>{0, 3} << 74;
    QTest::newRow("list") << QList<int>{1} << 44;
    QTest::newRow("member") << QList<int>{1, 0} << 34;
    QTest::newRow("answer of a member") << QList<int>{1, 0, 0} << 26;
    QTest::newRow("question after a list") << QList<int>{2} << 34;
}

void TestQuestionTreeView::rowHeightsComeFromTheModel()
{
    QFETCH(QList<int>, path);
    QFETCH(int, height);
    Editor e;
    const QModelIndex index = e.at(path);
    QCOMPARE(e.view()->visualRect(index).height(), height);

    // A new height (an answer's line added by an edit) is taken as soon as the model says so.
    e.model.itemFromIndex(index)->setData(height + 16, Roles::RowHeightRole);
    QCOMPARE(e.view()->visualRect(index).height(), height + 16);
    // Rows lie one under the other without gaps, so no row overlaps the next.
    const QList<QModelIndex> rows = e.allRows();
    for (qsizetype i = 1; i < rows.size(); ++i)
        QCOMPARE(e.view()->visualRect(rows.at(i)).top(), e.view()->visualRect(rows.at(i - 1)).bottom() + 1);
}

void TestQuestionTreeView::keysAskForTheirCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("asked");
    // The type has to be exactly that of the column. A single modifier is an enumerator of another
    // type and is wrapped explicitly below, while two joined by "|" already have the right type.
    const auto none = Qt::KeyboardModifiers();
    QTest::newRow("Insert") << int(Qt::Key_Insert) << none << names({"add without type"});
    // The keypad sets a modifier of its own, which must not count as a different key combination.
    QTest::newRow("Insert on the keypad") << int(Qt::Key_Insert) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                          << names({"add without type"});
    QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                 << names({"nest"});
    // An empty list means that the key asks for nothing. This row and Alt+Up guard against a check
    // that looks at the key and forgets the modifiers.
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                  << QStringList();
    QTest::newRow("Return") << int(Qt::Key_Return) << none << names({"edit"});
    QTest::newRow("Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                           << names({"edit"});
    QTest::newRow("F2") << int(Qt::Key_F2) << none << names({"edit"});
    QTest::newRow("Delete") << int(Qt::Key_Delete) << none << names({"delete"});
    QTest::newRow("Alt+Shift+Up") << int(Qt::Key_Up) << (Qt::AltModifier | Qt::ShiftModifier) << names({"up"});
    QTest::newRow("Alt+Shift+Down") << int(Qt::Key_Down) << (Qt::AltModifier | Qt::ShiftModifier)
                                    << names({"down"});
    QTest::newRow("Alt+Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::AltModifier) << QStringList();
    // A plain arrow is not a command and may move the current row, which is why the test compares
    // the row just for keys that ask for something.
    QTest::newRow("Down") << int(Qt::Key_Down) << none << QStringList();
}

void TestQuestionTreeView::keysAskForTheirCommands()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, asked);
    Editor e;
    // The second answer of the first question has rows above and below it, so a key that wrongly
    // moved the cursor would be noticed in either direction.
    const QModelIndex start = e.at({0, 1});
    e.view()->setCurrentIndex(start);

    QTest::keyClick(e.view(), Qt::Key(key), modifiers);
    QCOMPARE(e.asked, asked);
    // A command's key leaves the focused row where it was (a move is the listener's business).
    if (!asked.isEmpty())
        QCOMPARE(e.selection.currentIndex(), start);
}

// A key of the tree's commands goes to the tree while it has the keyboard, even when the window
// holds a shortcut on the same key.
void TestQuestionTreeView::commandKeysWinOverTheWindowsShortcuts()
{
    Editor e;
    int stolen = 0;
    // A rival for the key: the pane is the top-level window here, so its action with a window
    // shortcut is in force while the tree has the focus.
    auto *windowDelete = new QAction(&e.pane);
    windowDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    windowDelete->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(windowDelete, &QAction::triggered, &e.pane, [&stolen] { ++stolen; });
    e.pane.addAction(windowDelete);
    e.pane.activateWindow();
    // A window shortcut works just in the active window. Without this wait the rival could stay
    // silent for that reason and the test would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(&e.pane));
    e.view()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), e.view());
    e.view()->setCurrentIndex(e.at({2}));

    QTest::keyClick(e.view(), Qt::Key_Delete);
    // Both counts matter: the tree must receive the key, and the action must not fire as well.
    QCOMPARE(e.asked, names({"delete"}));
    QCOMPARE(stolen, 0);
}

void TestQuestionTreeView::toolbarAndMenuHoldTheCommandsInOrder()
{
    Editor e;
    auto *toolbar = child<QToolBar>(&e.pane, QStringLiteral("AdvToolBar4"));
    auto *menu = child<QMenu>(&e.pane, QStringLiteral("ppQEditor"));
    QVERIFY(toolbar && menu);
    // The toolbar has no entry for adding a list, and the menu has none for moving up and down;
    // the next test builds its data rows on that difference.
    QCOMPARE(texts(toolbar->actions()),
             (names({"Добавить", "Вложить", "Править", "Удалить", "|", "Вверх", "Вниз"})));
    QCOMPARE(texts(menu->actions()),
             (names({"Добавить", "Вложить", "Править", "|", "Добавить List", "|", "Добавить ответы списком…",
                     "Сохранить как набор ответов…", "Применить набор ответов…", "|", "Удалить", "|", "Дублировать",
                     "Копировать", "Вырезать", "Вставить"})));

    // The buttons stand left to right in that order, "Вверх" and "Вниз" under their names.
    QList<QToolButton *> buttons;
    for (QAction *action : toolbar->actions()) {
        if (!action->isSeparator())
            buttons << qobject_cast<QToolButton *>(toolbar->widgetForAction(action));
    }
    QCOMPARE(buttons.size(), 6);
    // QRect::right() is still inside the button, so a strict comparison means that neighbours do
    // not overlap.
    for (qsizetype i = 1; i < buttons.size(); ++i)
        QVERIFY(buttons.at(i - 1)->geometry().right() < buttons.at(i)->geometry().left());
    QCOMPARE(child<QToolButton>(&e.pane, QStringLiteral("btnUp")), buttons.at(4));
    QCOMPARE(child<QToolButton>(&e.pane, QStringLiteral("btnDown")), buttons.at(5));
    QCOMPARE(buttons.at(4)->text(), QStringLiteral("Вверх"));
    QCOMPARE(buttons.at(5)->text(), QStringLiteral("Вниз"));
    // The toolbar stands above the tree.
    QVERIFY(toolbar->geometry().bottom() < e.view()->geometry().top());
}

void TestQuestionTreeView::buttonsAndMenuItemsAskForTheirCommands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("onToolbar");
    QTest::addColumn<QString>("asked");
    // Seven commands make eleven data rows: six for the toolbar, which lacks "Добавить List", and
    // five for the menu, which lacks "Вверх" and "Вниз".
    const QList<std::pair<const char *, const char *>> commands = {
        {"Добавить", "add"}, {"Вложить", "nest"},    {"Править", "edit"},      {"Удалить", "delete"},
        {"Вверх", "up"},     {"Вниз", "down"},       {"Добавить List", "add list"},
    };
    for (const auto &[utf8Text, utf8Asked] : commands) {
        const QString text = QString::fromUtf8(utf8Text);
        const QString asked = QString::fromUtf8(utf8Asked);
        if (text != QStringLiteral("Добавить List"))
            QTest::newRow(qPrintable(QStringLiteral("button ") + text)) << text << true << asked;
        if (text != QStringLiteral("Вверх") && text != QStringLiteral("Вниз"))
            QTest::newRow(qPrintable(QStringLiteral("menu ") + text)) << text << false << asked;
    }
}

void TestQuestionTreeView::buttonsAndMenuItemsAskForTheirCommands()
{
    QFETCH(QString, text);
    QFETCH(bool, onToolbar);
    QFETCH(QString, asked);
    Editor e;
    // The list is made current first, so the last check can show that a command leaves the current
    // row to whoever listens.
    e.view()->setCurrentIndex(e.at({1}));
    if (onToolbar) {
        auto *toolbar = child<QToolBar>(&e.pane, QStringLiteral("AdvToolBar4"));
        QToolButton *button = nullptr;
        // A toolbar may own tool buttons that belong to no command, so a candidate must be visible
        // and carry the right text.
        for (QToolButton *candidate : toolbar->findChildren<QToolButton *>()) {
            if (candidate->text() == text && candidate->isVisible())
                button = candidate;
        }
        QVERIFY2(button, qPrintable(text));
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        auto *menu = child<QMenu>(&e.pane, QStringLiteral("ppQEditor"));
        QAction *item = nullptr;
        for (QAction *candidate : menu->actions()) {
            if (candidate->text() == text)
                item = candidate;
        }
        QVERIFY2(item, qPrintable(text));
        // popup() returns at once, unlike exec(), so the test can go on to click the item. The
        // item's rectangle is in the menu's own coordinates, and the menu has to be exposed before
        // it is used.
        menu->popup(e.view()->mapToGlobal(QPoint(40, 40)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // A chosen item closes the menu; the wait makes sure that this has happened before the
        // requests are compared.
        QTRY_VERIFY(!menu->isVisible());
    }
    QCOMPARE(e.asked, QStringList(asked));
    QCOMPARE(e.selection.currentIndex(), e.at({1}));
}

void TestQuestionTreeView::rightButtonSelectsAndOpensTheMenu()
{
    Editor e;
    e.view()->setCurrentIndex(e.at({0}));
    const QPoint onMember = e.view()->visualRect(e.at({1, 0})).center();
    // Press and release are sent to the viewport, since the coordinates from visualRect() belong
    // to it and not to the tree's outer frame.
    QTest::mousePress(e.view()->viewport(), Qt::RightButton, {}, onMember);
    QTest::mouseRelease(e.view()->viewport(), Qt::RightButton, {}, onMember);
    QCOMPARE(e.selection.currentIndex(), e.at({1, 0}));
    // The selection has to follow the click and leave the old row, or a command from the menu
    // could act on two rows.
    QVERIFY(e.selection.isSelected(e.at({1, 0})));
    QVERIFY(!e.selection.isSelected(e.at({0})));

    auto *menu = child<QMenu>(&e.pane, QStringLiteral("ppQEditor"));
    // The menu event is made by hand, with the point in the viewport's coordinates and again in
    // the screen's, which is where a menu is placed.
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, onMember, e.view()->viewport()->mapToGlobal(onMember));
    QApplication::sendEvent(e.view()->viewport(), &byMouse);
    QTRY_VERIFY(menu->isVisible());
    // Two pixels in from the click is well inside a menu whose corner is at or next to it.
    QVERIFY(menu->geometry().contains(e.view()->viewport()->mapToGlobal(onMember) + QPoint(2, 2)));
    // Must be hidden before the keyboard case, where the wait for a visible menu would otherwise
    // succeed at once.
    menu->hide();

    // From the keyboard the menu opens by the current row.
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(0, 0), e.view()->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(e.view()->viewport(), &byKey);
    QTRY_VERIFY(menu->isVisible());
    const QRect current = e.view()->visualRect(e.at({1, 0}));
    QCOMPARE(menu->pos(), e.view()->viewport()->mapToGlobal(QPoint(current.left(), current.bottom())));
    menu->hide();
    // Opening the menu twice and closing it without a choice must not count as a command.
    QVERIFY(e.asked.isEmpty());
}

void TestQuestionTreeView::doubleClickEditsAndTogglesTheRow()
{
    Editor e;
    // The fixture opens all rows, so they are closed first. The question is the top row, and its
    // point stays valid while rows below it open and close.
    e.view()->collapseAll();
    const QModelIndex question = e.at({0});
    const QPoint onRow = e.view()->visualRect(question).center();

    doubleClick(e.view()->viewport(), onRow);
    QVERIFY(e.view()->isExpanded(question));
    // A double click includes a plain click, yet it must ask for editing just once while it also
    // opens the row.
    QCOMPARE(e.asked, names({"edit"}));
    QCOMPARE(e.selection.currentIndex(), question);

    doubleClick(e.view()->viewport(), onRow);
    QVERIFY(!e.view()->isExpanded(question));
    QCOMPARE(e.asked, (names({"edit", "edit"})));

    // A row without children is edited and stays as it is.
    const QPoint onChildless = e.view()->visualRect(e.at({2})).center();
    doubleClick(e.view()->viewport(), onChildless);
    QCOMPARE(e.asked, (names({"edit", "edit", "edit"})));
    QCOMPARE(e.selection.currentIndex(), e.at({2}));

    // Below the last row there is nothing to edit.
    const QPoint belowRows(onRow.x(), e.view()->visualRect(e.at({2})).bottom() + 30);
    doubleClick(e.view()->viewport(), belowRows);
    QCOMPARE(e.asked.size(), 3);
}

void TestQuestionTreeView::focusFrameMarksOnlyTheCurrentRow_data()
{
    QTest::addColumn<QList<int>>("current");
    QTest::addColumn<bool>("dark");
    QTest::newRow("question") << QList<int>{0} << false;
    QTest::newRow("answer") << QList<int>{0, 3} << false;
    QTest::newRow("list") << QList<int>{1} << false;
    QTest::newRow("member") << QList<int>{1, 0} << false;
    QTest::newRow("answer of a member") << QList<int>{1, 0, 0} << false;
    QTest::newRow("question, dark") << QList<int>{2} << true;
    QTest::newRow("answer of a member, dark") << QList<int>{1, 0, 0} << true;
}

// The top edge of the frame runs along the second pixel line of the row, where no text or icon
// reaches: only the current row has marks there, in the colour of the text.
void TestQuestionTreeView::focusFrameMarksOnlyTheCurrentRow()
{
    QFETCH(QList<int>, current);
    QFETCH(bool, dark);
    Editor e;
    if (dark)
        e.view()->setPalette(darkPalette());
    e.view()->setCurrentIndex(e.at(current));
    // The frame marks the row in hand whether or not the tree has the keyboard.
    e.view()->clearFocus();
    const QImage image = e.render();
    const QColor base = background(e.view());
    const QColor ink = e.view()->palette().color(QPalette::Text);

    // Goes over all nine rows, so a frame left on a wrong row fails as surely as one missing from
    // the right row.
    for (const QModelIndex &index : e.allRows()) {
        const QRect row = e.rowRect(index);
        // The range from 45 to 30 before the right edge lies inside the frame at each depth: the
        // deepest row, at level 2, has its left side at 40, and the right side of a nested row is
        // 25 from the edge.
        const int marks = marksOnLine(image, row.top() + 1, 45, row.right() - 30, base);
        if (index == e.at(current)) {
            // More than 20 marks are asked for and not a full line, so a dotted edge passes too.
            QVERIFY2(marks > 20, qPrintable(QString::number(marks)));
            // Equal counts mean that what is drawn on this line has the pure text colour, with no
            // blended pixels and nothing else crossing it.
            int inked = 0;
            for (int x = 45; x <= row.right() - 30; ++x)
                inked += image.pixelColor(x, row.top() + 1) == ink ? 1 : 0;
            QCOMPARE(inked, marks);
            // Its sides run down the row: at the row's left edge for a top-level row, past the
            // expand buttons of its parents for a deeper one.
            int level = 0;
            // Counts the parents: the answer of a member has two, so its left side is looked for
            // at 20 * 2 = 40, while a top-level row has it at 0.
            for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
                ++level;
            const int leftSide = 20 * level;
            const int rightSide = level == 0 ? row.right() : row.right() - 25;
            for (const int x : {leftSide, rightSide}) {
                int side = 0;
                // Eight pixels are left out at both ends to stay clear of the corners. A quarter
                // of the rest is enough for a broken line: a row of 26 needs at least 3 inked
                // pixels, a row of 74 at least 15.
                for (int y = row.top() + 8; y < row.bottom() - 8; ++y)
                    side += image.pixelColor(x, y) == ink ? 1 : 0;
                QVERIFY2(side > (row.height() - 16) / 4, qPrintable(QStringLiteral("side at %1").arg(x)));
            }
        } else {
            QVERIFY2(marks == 0, qPrintable(QStringLiteral("%1 marks on a row that is not current").arg(marks)));
        }
    }

    // The text is drawn in the palette's text colour, so it reads on a dark background too.
    const QRect first = e.rowRect(e.at({0}));
    // Pixels at the edge of a letter are blended with the background and do not count; more than
    // 10 in the pure colour show that the palette's text colour was used.
    int inkedText = 0;
    for (int y = first.top() + 7; y < first.bottom(); ++y)
        for (int x = 90; x < first.right() - 30; ++x)
            inkedText += image.pixelColor(x, y) == ink ? 1 : 0;
    QVERIFY(inkedText > 10);
}

// The frame reaches into the rows' indentation, so both rows are repainted across their whole
// width, or a piece of the old frame would stay on screen.
void TestQuestionTreeView::movingTheCurrentRowRepaintsBothWholeRows()
{
    Editor e;
    e.view()->setCurrentIndex(e.at({1, 0, 0}));
    // Finishes the repainting caused by the first current row, so the recorder sees just what the
    // move causes.
    QCoreApplication::processEvents();
    PaintRecorder recorder(e.view()->viewport());
    // The focused row moves as the keyboard's Ctrl+arrows move it: the selection stays.
    e.selection.setCurrentIndex(e.at({0, 2}), QItemSelectionModel::NoUpdate);
    QTRY_VERIFY(!recorder.painted.isEmpty());
    // The list's row lies between the old and the new current row. It must stay untouched, which
    // rules out repainting the whole viewport or one rectangle around both rows.
    QVERIFY(!recorder.painted.intersects(e.rowRect(e.at({1}))));
    for (const QModelIndex &index : {e.at({1, 0, 0}), e.at({0, 2})}) {
        const QRect row = e.rowRect(index);
        QVERIFY2(recorder.painted.contains(row) || (QRegion(row) - recorder.painted).isEmpty(),
                 qPrintable(QStringLiteral("row at %1 not repainted whole").arg(row.top())));
    }
}

void TestQuestionTreeView::selectionIsNotPainted()
{
    Editor e;
    const QImage unselected = e.render();
    // select() leaves the current row alone, so the focus frame is the same in both images and the
    // selection is the sole difference that could show.
    e.selection.select(e.at({2}), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QVERIFY(e.selection.isSelected(e.at({2})));
    QCOMPARE(e.render(), unselected);
}

void TestQuestionTreeView::longAndBrokenTextsStayInTheirRow_data()
{
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("plainLines");
    QTest::addColumn<bool>("moreLinesShow");
    QTest::addColumn<int>("sameFrom"); // from this far below the row's top nothing changes; -1 none
    // One unbroken run of letters, which offers no place to wrap until its end. Its 10006
    // characters are over the 1000 from which the test expects ink at the right end of the text
    // box.
    const QString longText = QString(10000, QChar(0x0416)) + QStringLiteral(" конец");
    // Forty short lines, far more than fit into a row. Joined by a line feed they come to 669
    // characters, below that limit, so no ink is expected at the right end for them.
    QStringList longLines;
    for (int i = 0; i < 40; ++i)
        longLines << QStringLiteral("строка %1 текста").arg(i);
    // A question's first text line starts 7 below the top of the row and is 16 high, so from 23 on
    // the long text must leave the picture unchanged: it is cut, not wrapped.
    QTest::newRow("question of 10000 characters") << QList<int>{0} << QStringList{longText}
                                                  << QStringList{QStringLiteral("Вопрос")} << false << 7 + 16;
    QTest::newRow("question with line breaks") << QList<int>{2} << QStringList{longLines.join(QLatin1Char('\n'))}
                                               << QStringList{QStringLiteral("Вопрос")} << true << -1;
    // Breaks of two characters, which have to count as one break each and draw nothing of their
    // own. The title is the second line of its row, below the list's heading.
    QTest::newRow("list title with line breaks")
        << QList<int>{1} << QStringList{QStringLiteral("Список вопросов"), longLines.join(QStringLiteral("\r\n"))}
        << QStringList{QStringLiteral("Список вопросов"), QStringLiteral("Титул")} << true << -1;
    QTest::newRow("answer of a member, long with breaks")
        << QList<int>{1, 0, 0} << QStringList{longText + QLatin1Char('\n') + longText}
        << QStringList{QStringLiteral("Ответ")} << true << -1;
    // An answer's first text goes on over the lines below it, the goto line after its last line
    // (the model makes the row that high); a row kept lower is cut at its bottom.
    QTest::newRow("answer with a broken first text")
        << QList<int>{0, 1} << QStringList{longLines.join(QLatin1Char('\n')), QStringLiteral("Переход: 3")}
        << QStringList{QStringLiteral("Ответ"), QStringLiteral("Переход: 3")} << true << -1;
}

// Whatever the texts hold, a row draws inside its own rectangle and its text box: the other rows
// and the margin right of the text box look as they do with short texts.
void TestQuestionTreeView::longAndBrokenTextsStayInTheirRow()
{
    QFETCH(QList<int>, path);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, plainLines);
    QFETCH(bool, moreLinesShow);
    QFETCH(int, sameFrom);
    Editor e;
    // The frame is put on a row that no data row uses, so it is the same in both images and does
    // not touch the row under test.
    e.view()->setCurrentIndex(e.at({0, 0}));
    const QModelIndex index = e.at(path);
    QStandardItem *item = e.model.itemFromIndex(index);

    // The same row is drawn first with short texts and then with the long ones. The height role
    // stays as it was, so each pixel that differs comes from the text.
    item->setData(plainLines, Roles::LinesRole);
    const QImage plain = e.render();
    item->setData(lines, Roles::LinesRole);
    const QImage heavy = e.render();

    const QRect row = e.rowRect(index);
    const QColor base = background(e.view());
    // The first column right of the text box, which keeps a margin of 20: in a viewport 500 wide
    // row.right() is 499, so the box ends before 480.
    const int textBoxRight = row.right() + 1 - 20;
    int differences = 0;
    // Compares the whole viewport and not just the row, because text that runs over would show in
    // the rows next to it.
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) == heavy.pixel(x, y))
                continue;
            ++differences;
            QVERIFY2(sameFrom < 0 || y < row.top() + sameFrom,
                     qPrintable(QStringLiteral("drawn at %1,%2 over the next line").arg(x).arg(y)));
            QVERIFY2(row.contains(x, y), qPrintable(QStringLiteral("drawn at %1,%2 outside the row").arg(x).arg(y)));
            QVERIFY2(x < textBoxRight, qPrintable(QStringLiteral("drawn at %1,%2 right of the text").arg(x).arg(y)));
        }
    }
    // Guards the loop above: had the long text not been drawn at all, no pixel would differ and
    // its checks would pass without testing anything.
    QVERIFY(differences > 0);
    // A long line reaches the right end of the row's text box and is cut there.
    if (lines.join(QString()).size() > 1000)
        QVERIFY(marksIn(heavy, QRect(textBoxRight - 40, row.top(), 30, row.height()), base) > 0);

    // The line under the first one starts below it, down to the row's bottom.
    const int lastTop = row.top() + (e.model.data(index, Roles::KindRole).toInt() == 10 ? 7 : 5)
                        + 16 * int(lines.size() - 1);
    // What is left under the last line of the texts given. For the first question that line starts
    // at 7, so the area runs from 24 below the top and is 33 - 7 - 17 = 9 high. For the answer
    // with two lines it starts at 5 + 16 = 21, which leaves 3.
    const QRect below(row.left() + 60, lastTop + 17, textBoxRight - row.left() - 60, row.bottom() - lastTop - 17);
    if (moreLinesShow)
        QVERIFY(marksIn(heavy, below, base) > marksIn(plain, below, base));
    else if (below.height() > 0)
        QCOMPARE(marksIn(heavy, below, base), marksIn(plain, below, base));
}

void TestQuestionTreeView::groupPageHoldsThePane()
{
    // The page is never shown here; the test looks just at which widget holds which.
    GroupContentPage page;
    QuestionEditorPane *pane = page.questionPane();
    QVERIFY(pane);
    QWidget *area = child<QWidget>(&page, QStringLiteral("questionArea"));
    QVERIFY(area && area->isAncestorOf(pane));
    // Looking from the page by name has to lead to the very tree the pane gives out, not to a
    // second one with the same name.
    QCOMPARE(child<QuestionTreeView>(&page, QStringLiteral("vdtQEditor")), pane->view());
    QVERIFY(child<QToolBar>(&page, QStringLiteral("AdvToolBar4")));
}

// Makes the QApplication that widgets need and runs the private slots. The moc file is included
// after it because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestQuestionTreeView)
#include "tst_questiontreeview.moc"
