/*
 * Drives the comparison tree pane and the condition dialog as live widgets and checks settings,
 * row heights, painted pixels, signals and dialog results. The pane tests each build their own
 * Shown, whose model, selection and pane are wired together and on screen before anything is
 * measured, so no state passes between tests. Heights are read after pending layout work has run,
 * and painting is judged by counting exact-colour pixels in a grab of the viewport. The dialog
 * test has to set up its script before the call that opens the window, because the script is what
 * closes it.
 */
#include "core/scoring/comparisontreemodel.h"
#include "core/scoring/conditiondialog.h"
#include "ui/scoring/comparisonpane.h"
#include "ui/scoring/comparisontreedelegate.h"
#include "ui/scoring/comparisontreeview.h"
#include "ui/scoring/frmeditcompareelement.h"
#include "modaldialogscript.h"
#include "scratchhome.h"
#include "widgetlookup.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Yes and No are the same for all nodes, so the nodes of a test tree differ only in key, kind and
// expression.
RInterpretationData condition(int key, int kind, const QString &evaluate)
{
    RInterpretationData item;
    item.NodeType = kind;
    item.ComparsionID = key;
    item.Evaluate = evaluate;
    item.Yes = "1";
    item.No = "0";
    return item;
}

// A pane over a small tree: a short condition, a group with one condition, and a condition whose
// expression is long enough to wrap in any width tested here.
struct Shown
{
    // Declared first because the tester and the selection take its address while they are built.
    // Destruction runs the other way round: the pane goes first, while the model and selection it
    // shows still exist.
    ComparisonTreeModel model;
    // Listens to the model for as long as the fixture lives and reports a broken model contract as
    // a test failure, so the appends below and any later setItem are checked as well.
    QAbstractItemModelTester tester{&model};
    QItemSelectionModel selection{&model};
    ComparisonPane pane;

    Shown()
    {
        // Keys and rows differ: top-level row 0 holds key 1, row 1 the group with key 2, and row 2
        // key 4. Key 3 is row 0 inside the group.
        model.appendItem({}, condition(1, 9, "a = b"));
        const QModelIndex group = model.appendItem({}, condition(2, 7, ""));
        model.appendItem(group, condition(3, 8, "c = d"));
        // 16 characters repeated 40 times give an expression of 640 characters.
        model.appendItem({}, condition(4, 9, QString("long expression ").repeated(40)));
        pane.setModel(&model, &selection);
        pane.resize(600, 700);
        pane.show();
        // A node inside a collapsed group has an empty visualRect, so the group must be open
        // before its member is measured or looked for in the picture.
        pane.view()->expandAll();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
    }
    QModelIndex node(int row, const QModelIndex &parent = {}) { return model.index(row, 0, parent); }
    int height(const QModelIndex &index)
    {
        // The view lays its rows out again when the events waiting now have run.
        QCoreApplication::processEvents();
        // The first pass can itself post work, such as a delayed layout; the second runs it before
        // the rectangle is read.
        QCoreApplication::processEvents();
        return pane.view()->visualRect(index).height();
    }
};

// Pixels of the colour in a column of the viewport between two heights.
int inkInColumn(const QImage &image, int x, int top, int bottom, QColor ink)
{
    // Counts exact matches only, so pixels blended by antialiasing are left out. The top height is
    // included and the bottom one is not; an empty range gives 0.
    int count = 0;
    for (int y = top; y < bottom; ++y)
        count += QColor(image.pixel(x, y)).rgb() == ink.rgb() ? 1 : 0;
    return count;
}

}

class TestComparisonWindows : public QObject
{
    Q_OBJECT

private slots:
    void viewSettings()
    {
        Shown s;
        ComparisonTreeView *view = child<ComparisonTreeView>(&s.pane, "vstComp");
        QVERIFY(view);
        QVERIFY(!view->accessibleName().isEmpty());
        QVERIFY(!s.pane.menu()->accessibleName().isEmpty());
        QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(view->rootIsDecorated());
        QVERIFY(view->isHeaderHidden());
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!view->isSortingEnabled());
        // The view must use the selection handed to setModel and not one of its own, since the
        // other tests move the current node through s.selection.
        QCOMPARE(view->selectionModel(), &s.selection);
    }

    void heightsFollowTextAndWidth()
    {
        Shown s;
        const int shortOne = s.height(s.node(0));
        const int longOne = s.height(s.node(2));
        // The width is the viewport's, not the pane's, because the scroll bar and frames take
        // their share before text is wrapped.
        QCOMPARE(shortOne, ComparisonTreeDelegate::heightFor(s.node(0).data(ComparisonTreeModel::MeasureTextRole).toString(),
                                                             s.pane.view()->viewport()->width()));
        QVERIFY2(longOne > shortOne, qPrintable(QString("%1 <= %2").arg(longOne).arg(shortOne)));
        // Four lines at least, and never below the least height.
        QVERIFY(shortOne >= 4 * QFontMetrics(ComparisonTreeDelegate::nodeFont()).height());
        // The group's expression is empty, so this row shows the least height holding where there
        // is next to nothing to measure.
        QVERIFY(s.height(s.node(1)) >= 16);

        // Narrower: the long text wraps into more lines; wider again: back as it was.
        s.pane.resize(300, 700);
        // Halving the pane's width must make the row higher without any change in the model, so
        // the resize alone has to trigger the new measuring.
        const int narrow = s.height(s.node(2));
        QVERIFY2(narrow > longOne, qPrintable(QString("%1 <= %2").arg(narrow).arg(longOne)));
        QCOMPARE(s.height(s.node(0)), shortOne);
        s.pane.resize(600, 700);
        // Equality, not just "smaller again": the height depends on text and width and keeps
        // nothing from the narrow layout.
        QCOMPARE(s.height(s.node(2)), longOne);

        // A changed text is measured anew.
        RInterpretationData item = s.model.item(s.node(0));
        // 360 characters in place of "a = b"; the row has to grow through the model's change
        // signal alone, as the pane is not resized here.
        item.Evaluate = QString("grown ").repeated(60);
        s.model.setItem(s.node(0), item);
        QVERIFY(s.height(s.node(0)) > shortOne);
    }

    void frameOnTheCurrentNodeOnly_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(30, 30, 30) << QColor(235, 235, 235);
    }
    // Makes each of the three nodes current in turn and inspects all three every time, so a frame
    // left behind on the previous node is caught as well as a missing one.
    void frameOnTheCurrentNodeOnly()
    {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        Shown s;
        QPalette colours = s.pane.view()->palette();
        colours.setColor(QPalette::Base, base);
        colours.setColor(QPalette::Text, text);
        s.pane.view()->setPalette(colours);

        // The frame's left side: the row's left edge at the top level, 20 further in a group.
        const QModelIndex member = s.node(0, s.node(1));
        // The second value of each pair is the x, in viewport pixels, of the column where that
        // node's frame is looked for.
        const QList<QPair<QModelIndex, int>> nodes = {{s.node(0), 0}, {member, 20}, {s.node(2), 0}};
        for (const auto &current : nodes) {
            s.selection.setCurrentIndex(current.first, QItemSelectionModel::ClearAndSelect);
            QCoreApplication::processEvents();
            // The viewport is grabbed, not the whole view, so that image coordinates agree with
            // those of visualRect.
            const QImage image = s.pane.view()->viewport()->grab().toImage();
            for (const auto &node : nodes) {
                const QRect row = s.pane.view()->visualRect(node.first);
                // Six pixels are left off at both ends to keep ink at the borders with
                // neighbouring rows out of the count. A row with top 0 and height 60 has bottom 59
                // and is sampled from y = 6 to y = 52.
                const int frame = inkInColumn(image, node.second, row.top() + 6, row.bottom() - 6, text);
                if (node.first == current.first)
                    QVERIFY2(frame > 0, "no frame on the current node");
                else
                    QCOMPARE(frame, 0);
                // The text is drawn in the palette's text colour, readable on its base.
                int ink = 0;
                // Starts to the right of the frame's column, so the frame's left side cannot pass
                // for text. For the group's member the range moves by 20 and covers x = 45 to 219.
                for (int x = 25; x < 200; ++x)
                    ink += inkInColumn(image, x + (node.second ? 20 : 0), row.top() + 5, row.top() + 20, text);
                QVERIFY(ink > 0);
            }
        }
    }

    void menuReachesTheCommands()
    {
        Shown s;
        QMenu *menu = child<QMenu>(&s.pane, "ppEditComparsionsTree");
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? "-" : action->text());
        QCOMPARE(texts, QStringList({"Добавить", "Добавить условие \"ИЛИ\"", "Вложить в \"ИЛИ\"", "Редактировать", "-",
                                     "Добавить сравнение", "-", "Удалить"}));

        QSignalSpy add(&s.pane, &ComparisonPane::addRequested);
        QSignalSpy addOr(&s.pane, &ComparisonPane::addOrGroupRequested);
        QSignalSpy nest(&s.pane, &ComparisonPane::nestRequested);
        QSignalSpy edit(&s.pane, &ComparisonPane::editRequested);
        QSignalSpy addCondition(&s.pane, &ComparisonPane::addConditionRequested);
        QSignalSpy remove(&s.pane, &ComparisonPane::deleteRequested);
        // In the order of the menu's actions; the loop below pairs them by position.
        const QList<QSignalSpy *> spies = {&add, &addOr, &nest, &edit, &addCondition, &remove};
        int i = 0;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            action->trigger();
            // After action i the spies 0 to i hold one signal and the later ones none. With i = 2,
            // add, addOr and nest stand at 1 and the other three at 0, so an action that fires the
            // wrong signal, or two, fails at once.
            for (int k = 0; k < spies.size(); ++k)
                QCOMPARE(spies[k]->count(), k <= i ? 1 : 0);
            ++i;
        }

        // A double click on a node edits it (as the mouse makes it: a click, then the second press).
        const QPoint at = s.pane.view()->visualRect(s.node(0)).center();
        QTest::mouseClick(s.pane.view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(s.pane.view()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(s.pane.view()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(s.selection.currentIndex(), s.node(0));
        // One from the menu action above and one from the double click; the single click before it
        // must add none.
        QCOMPARE(edit.count(), 2);

        // The context-menu key opens the menu by the current node.
        s.selection.setCurrentIndex(s.node(2), QItemSelectionModel::ClearAndSelect);
        // A keyboard event carries no useful mouse position, here (0, 0), so the place has to come
        // from the current node. The third top-level node is used because a menu opened at the
        // view's top would then fail the check.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
        QCoreApplication::sendEvent(s.pane.view(), &key);
        QTRY_VERIFY(menu->isVisible());
        const QRect current = s.pane.view()->visualRect(s.node(2));
        QVERIFY(menu->geometry().top() >= s.pane.view()->viewport()->mapToGlobal(current.topLeft()).y());
        menu->close();
    }

    void conditionWindowRoundTrip()
    {
        // The script is tied to the window's class and object name and plays while
        // ExecuteConditionDialog is waiting; its click on btnOk lets that call return.
        const auto window = ModalDialogScript::expect<TfrmEditCompareElement>(
            QStringLiteral("frmEditCompareElement"), [](TfrmEditCompareElement *shown) {
                QCOMPARE(shown->windowTitle(), QStringLiteral("Создание/редактирование элемента сравнения"));
                // The larger of both in each direction: a minimum hint of 480x150 would give
                // 506x150, so a wide font or style does not fail the test.
                QCOMPARE(shown->size(), QSize(506, 142).expandedTo(shown->minimumSizeHint()));
                QCOMPARE(child<QLabel>(shown, "Label1")->text(), QStringLiteral("Выражение"));
                QCOMPARE(child<QLabel>(shown, "Label2")->text(), QStringLiteral("Условие выполнения"));
                QCOMPARE(child<QLabel>(shown, "Label3")->text(), QStringLiteral("Условие невыполнения"));
                QCOMPARE(child<QPushButton>(shown, "btnCancel")->text(), QStringLiteral("Отмена"));
                QVERIFY(child<QWidget>(shown, "Bevel1"));
                auto *evaluate = child<QLineEdit>(shown, "edtEvaluate");
                auto *yes = child<QLineEdit>(shown, "edtYes");
                auto *no = child<QLineEdit>(shown, "edtNo");
                QCOMPARE(evaluate->width(), 321);
                QCOMPARE(evaluate->text(), QStringLiteral("старое"));
                QCOMPARE(yes->text(), QStringLiteral("1"));
                QCOMPARE(no->text(), QString());
                QVERIFY(!evaluate->accessibleName().isEmpty());
                // edtYes is left alone on purpose: its "1" must come back unchanged beside the two
                // edited fields.
                evaluate->setText(QStringLiteral("$a > 3"));
                no->setText(QStringLiteral("0"));
                child<QPushButton>(shown, "btnOk")->click();
            });
        ConditionDialogState condition{QStringLiteral("старое"), QStringLiteral("1"), QString()};
        QVERIFY(ExecuteConditionDialog(condition, TfrmEditCompareElement::editor(nullptr)));
        QVERIFY(window->verifyShown());
        QCOMPARE(condition.evaluate, QStringLiteral("$a > 3"));
        QCOMPARE(condition.yes, QStringLiteral("1"));
        QCOMPARE(condition.no, QStringLiteral("0"));

        // Escape cancels; the edits' texts still come back.
        const auto cancelled = ModalDialogScript::expect<TfrmEditCompareElement>(
            QStringLiteral("frmEditCompareElement"), [](TfrmEditCompareElement *shown) {
                child<QLineEdit>(shown, "edtYes")->setText(QStringLiteral("typed"));
                QTest::keyClick(shown, Qt::Key_Escape);
            });
        // Starts from the state the first run left. The result is false although the state has
        // changed, so a caller has to go by the result and not by comparing the texts.
        QVERIFY(!ExecuteConditionDialog(condition, TfrmEditCompareElement::editor(nullptr)));
        QVERIFY(cancelled->verifyShown());
        QCOMPARE(condition.yes, QStringLiteral("typed"));
        QCOMPARE(condition.evaluate, QStringLiteral("$a > 3"));
    }
};

KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestComparisonWindows)
#include "tst_comparisonwindows.moc"
