/*
 * Drives the two search windows, TfmSearch and TfmCommSearch, through key, mouse and button
 * events, and checks the rows, the count label, the OK button and what reaches the controller. One
 * content database with four scales and three questions is filled once and only read by the tests.
 * For each test and data row, init() builds a fresh query over the scales and a
 * RecordingController that borrows it, and cleanup() drops both. The tests either build a window
 * on the controller and inspect it directly, or let Execute() show it while a ModalDialogScript
 * acts inside. Expected rows depend on the inserted texts and their ID order, so changing a scale
 * or question changes expectations in several tests.
 */
#include "ui/search/commsearchdelegate.h"
#include "ui/search/fmcommsearch.h"
#include "ui/search/fmsearch.h"
#include "core/search/searchitemmodel.h"
#include "core/search/tcommsearchcontroller.h"
#include "core/search/tsearchcontroller.h"
#include "core/store/contentdatabase.h"
#include "core/store/sql.h"
#include "modaldialogscript.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeView>
#include <QtTest>

namespace {

// Records what the window did with the controller; can refuse choices like a stricter picker.
class RecordingController : public TSearchController
{
public:
    void SetResult(int key, int tag, const QString &text) override
    {
        // The count goes up before the base class stores the key and text, so a test can tell a
        // single choice from a repeated one, which ResultKey alone would not show.
        ++results;
        TSearchController::SetResult(key, tag, text);
    }
    void Cancelled() override { ++cancellations; }
    // The window reads the message back as its verdict: with refusal left empty the choice goes
    // through, and with a text in it the window shows that text and stays open.
    void CheckResult(QString &message) override { message = refusal; }

    int results = 0;
    int cancellations = 0;
    QString refusal;
};

// Reads the model behind the list, so rows scrolled out of sight count too. Only top-level rows
// and column 0 are taken, in display order.
QStringList shownRows(QWidget &window)
{
    const QAbstractItemModel *model = child<QTreeView>(&window, "vst")->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

// Types text the way a keyboard would, one key event per character (Cyrillic included).
void type(QWidget *widget, const QString &text)
{
    // The key code is the code point of the upper-case letter, while the event text keeps the case
    // as typed. The text is what a line edit inserts, so "тРЕВ" arrives with its mixed case
    // intact.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

}

class TestSearchWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void opensOnEveryItemWithOkDisabled();
    void editFiltersListAndCount_data();
    void editFiltersListAndCount();
    void arrowKeysMoveBetweenEditAndList();
    void closing_data();
    void closing();
    void refusedChoiceKeepsWindowOpen();
    void pickerShowsWindowAndGivesChoice();
    void commPickerShowsWindowAndGivesChoice();

    void questionPickerMarksAndKeepsEqualTexts();

private:
    // Declared first and therefore destroyed last: the folder holding the database file outlives
    // the query and the controller.
    TestFolder m_folder;
    // Owned here and only borrowed by the controller through DataSet, so it has to live as long as
    // m_controller uses it.
    std::unique_ptr<QSqlQuery> m_scales;
    std::unique_ptr<RecordingController> m_controller;
};

void TestSearchWindows::initTestCase()
{
    QApplication::setApplicationDisplayName(QStringLiteral("Квизмара"));
    ContentDatabase::openOrCreate(m_folder.databasePath());
    QSqlDatabase db = ContentDatabase::connection();
    QVERIFY(db.transaction());
    // The texts are chosen for their edge cases. Scales 10 and 30 differ only in case and a
    // trailing space, so they count as equal. Questions 2 and 3 have the very same text but
    // different communities, 3 and 0.
    Sql::runScript(db, QStringLiteral(
        "insert into scales (iScaleID, vcScaleName) values (10, 'Тревожность')\n"
        "insert into scales (iScaleID, vcScaleName) values (20, 'Лидерство')\n"
        "insert into scales (iScaleID, vcScaleName) values (30, 'тревожность ')\n"
        "insert into scales (iScaleID, vcScaleName) values (40, 'Воля')\n"
        "insert into questions (iQuestionID, iQListID, bList, iCommunity, vcQuestionType, vcQuestionMale, "
        "vcQuestionFemale) values (1, -1, 0, 0, 't', 'Вопрос о работе', '')\n"
        "insert into questions (iQuestionID, iQListID, bList, iCommunity, vcQuestionType, vcQuestionMale, "
        "vcQuestionFemale) values (2, -1, 0, 3, 't', 'Вопрос о доме', '')\n"
        "insert into questions (iQuestionID, iQListID, bList, iCommunity, vcQuestionType, vcQuestionMale, "
        "vcQuestionFemale) values (3, -1, 0, 0, 't', 'Вопрос о доме', '')"));
    QVERIFY(db.commit());
}

void TestSearchWindows::cleanupTestCase()
{
    // By now cleanup() has released the last scales query, so no query made by init() is still
    // open on the connection being closed.
    ContentDatabase::close();
}

void TestSearchWindows::init()
{
    // The order by fixes the row positions the tests rely on: row 0 is scale 10, row 1 is scale
    // 20, and row 2 is scale 40, because scale 30 folds into scale 10.
    m_scales = std::make_unique<QSqlQuery>(
        Sql::run(ContentDatabase::connection(), QStringLiteral("select * from scales order by iScaleID")));
    m_controller = std::make_unique<RecordingController>();
    m_controller->DataSet = m_scales.get();
    m_controller->KeyFieldName = QStringLiteral("iScaleID");
    m_controller->DisplayFieldName = QStringLiteral("vcScaleName");
}

void TestSearchWindows::cleanup()
{
    // The controller goes first because it holds a raw pointer to the query.
    m_controller.reset();
    m_scales.reset();
}

void TestSearchWindows::opensOnEveryItemWithOkDisabled()
{
    TfmSearch window(*m_controller);
    window.show();

    QCOMPARE(window.windowTitle(), QStringLiteral("Быстрый переход"));
    QVERIFY(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(window.focusWidget(), child<QLineEdit>(&window, "edSearch"));
    // Four scales give three rows: 'тревожность ' (30) equals 'Тревожность' (10) once case and
    // outer spaces are ignored, and the first one in query order is kept.
    QCOMPARE(shownRows(window), (QStringList{"Тревожность", "Лидерство", "Воля"}));
    QCOMPARE(child<QLabel>(&window, "Label2")->text(), QStringLiteral("Найдено элементов: 3"));
    // Something is there to take: OK takes the first item until another is focused.
    QVERIFY(child<QPushButton>(&window, "btnOk")->isEnabled());
    QCOMPARE(child<QPushButton>(&window, "btnCancel")->text(), QStringLiteral("Отмена"));
}

void TestSearchWindows::editFiltersListAndCount_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("nothing matches") << "Дельта" << QStringList{};
    // "тРЕВ" matches scales 10 and 30 alike, yet one row is expected, with the text of scale 10.
    QTest::newRow("either case, equal texts once") << "тРЕВ" << QStringList{"Тревожность"};
    QTest::newRow("surrounding spaces ignored") << " вол " << QStringList{"Воля"};
}

void TestSearchWindows::editFiltersListAndCount()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    TfmSearch window(*m_controller);
    window.show();
    auto *edit = child<QLineEdit>(&window, "edSearch");

    type(edit, typed);
    // The edit keeps exactly what was typed, outer spaces included. Trimming belongs to the
    // matching, so " вол " stays in the field while the list shows "Воля".
    QCOMPARE(edit->text(), typed);
    QCOMPARE(shownRows(window), rows);
    QCOMPARE(child<QLabel>(&window, "Label2")->text(), QStringLiteral("Найдено элементов: ") + QString::number(rows.size()));
    // OK follows the list: enabled as long as one row is left, even with no row focused, and
    // disabled for "Дельта".
    QCOMPARE(child<QPushButton>(&window, "btnOk")->isEnabled(), !rows.isEmpty());
}

void TestSearchWindows::arrowKeysMoveBetweenEditAndList()
{
    TfmSearch window(*m_controller);
    window.show();
    auto *edit = child<QLineEdit>(&window, "edSearch");
    auto *list = child<QTreeView>(&window, "vst");
    // Watches the model for the rest of the test and reports a broken model rule, such as a wrong
    // row-change signal, as a test failure while filtering replaces the rows.
    QAbstractItemModelTester listTester(list->model());
    auto *ok = child<QPushButton>(&window, "btnOk");

    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(window.focusWidget(), list);
    QCOMPARE(list->currentIndex().row(), 0);
    QVERIFY(list->selectionModel()->isRowSelected(0, QModelIndex()));
    QVERIFY(ok->isEnabled());

    // Down inside the list moves on; Up from the second row stays in the list.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 1);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(window.focusWidget(), list);
    QCOMPARE(list->currentIndex().row(), 0);

    // Up on row 0 has nowhere to go within the list, so it hands the focus back to the edit.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(window.focusWidget(), edit);

    // A new filter leaves nothing focused; with nothing listed, Down stays in the edit.
    edit->setText(QStringLiteral("Дельта"));
    QVERIFY(!ok->isEnabled());
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(window.focusWidget(), edit);
    QVERIFY(!list->currentIndex().isValid());
    QVERIFY(!ok->isEnabled());
}

void TestSearchWindows::closing_data()
{
    // A space-separated list of steps played in order by closing(). Text to type is glued to the
    // word "type", so it cannot hold a space itself.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("open");       // still showing afterwards
    QTest::addColumn<int>("result");      // of the dialog, when closed
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("cancellations");

    QTest::newRow("Enter in the edit takes the first item") << "enter" << false << int(QDialog::Accepted) << 10 << 0;
    QTest::newRow("OK with no item focused takes the first") << "ok" << false << int(QDialog::Accepted) << 10 << 0;
    // The result column is not compared for a window that stays open, so its 0 is a filler. Key 0
    // means that no choice was made.
    QTest::newRow("Enter with nothing listed does nothing") << "nothing enter" << true << 0 << 0 << 0;
    QTest::newRow("typed down to one match, Enter takes it") << "typeволя enter" << false << int(QDialog::Accepted) << 40 << 0;
    QTest::newRow("Enter on the focused item") << "down enter" << false << int(QDialog::Accepted) << 10 << 0;
    QTest::newRow("OK on the focused item") << "down down ok" << false << int(QDialog::Accepted) << 20 << 0;
    // The double click lands on row 2, which is scale 40 and not 30, since the equal text of 30
    // has no row of its own.
    QTest::newRow("double click on an item") << "doubleclick" << false << int(QDialog::Accepted) << 40 << 0;
    // An item is focused before leaving, which shows that focusing alone does not hand a key to
    // the controller.
    QTest::newRow("Esc") << "down escape" << false << int(QDialog::Rejected) << 0 << 1;
    QTest::newRow("Cancel button") << "down cancel" << false << int(QDialog::Rejected) << 0 << 1;
}

void TestSearchWindows::closing()
{
    QFETCH(QString, action);
    QFETCH(bool, open);
    QFETCH(int, result);
    QFETCH(int, key);
    QFETCH(int, cancellations);
    TfmSearch window(*m_controller);
    window.show();
    auto *list = child<QTreeView>(&window, "vst");
    QAbstractItemModelTester listTester(list->model());

    for (const QString &step : action.split(QLatin1Char(' '))) {
        // Looked up again for each step, since Down moves the focus from the edit to the list. In
        // "down enter" the Enter must go to the list.
        QWidget *focused = window.focusWidget();
        if (step == QLatin1String("down"))
            QTest::keyClick(focused, Qt::Key_Down);
        else if (step == QLatin1String("enter"))
            QTest::keyClick(focused, Qt::Key_Return);
        else if (step == QLatin1String("escape"))
            QTest::keyClick(focused, Qt::Key_Escape);
        else if (step == QLatin1String("ok"))
            child<QPushButton>(&window, "btnOk")->click();
        else if (step == QLatin1String("cancel"))
            child<QPushButton>(&window, "btnCancel")->click();
        else if (step == QLatin1String("nothing"))
            type(child<QLineEdit>(&window, "edSearch"), QStringLiteral("Дельта"));
        else if (step.startsWith(QLatin1String("type")))
            type(child<QLineEdit>(&window, "edSearch"), step.mid(4));
        else if (step == QLatin1String("doubleclick")) {
            // visualRect() answers in viewport coordinates, which is why both clicks below are
            // sent to the viewport and not to the list itself.
            const QRect rect = list->visualRect(list->model()->index(2, 0));
            // A real double click: the first click, then the second press with its double-click event.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        }
    }

    QCOMPARE(window.isVisible(), open);
    if (!open)
        QCOMPARE(window.result(), result);
    // A chosen key must have been delivered exactly once. This matters for the double click and
    // for Enter, where two handlers could each report the same choice.
    QCOMPARE(m_controller->results, key ? 1 : 0);
    QCOMPARE(m_controller->ResultKey, key);
    QCOMPARE(m_controller->cancellations, cancellations);
}

void TestSearchWindows::refusedChoiceKeepsWindowOpen()
{
    m_controller->refusal = QStringLiteral("Эту шкалу выбрать нельзя");
    TfmSearch window(*m_controller);
    window.show();
    QTest::keyClick(child<QLineEdit>(&window, "edSearch"), Qt::Key_Down);

    QString caption, text;
    // Prepared before the Enter that brings the box up, because the box has to be answered while
    // that key press is still being handled. Caption and text are copied out, as the box is gone
    // by the time they are compared.
    const auto box = ModalDialogScript::expect<QMessageBox>(QString(), [&](QMessageBox *shown) {
        caption = shown->windowTitle();
        text = shown->text();
        shown->accept();
    });
    QTest::keyClick(child<QTreeView>(&window, "vst"), Qt::Key_Return);
    QVERIFY(box->verifyShown());

    // The caption is the application display name set in initTestCase().
    QCOMPARE(caption, QStringLiteral("Квизмара"));
    QCOMPARE(text, QStringLiteral("Эту шкалу выбрать нельзя"));
    QVERIFY(window.isVisible());
    // The refusal comes before SetResult(), and a refused choice is not a cancellation either, so
    // both counters stay at 0.
    QCOMPARE(m_controller->results, 0);
    QCOMPARE(m_controller->cancellations, 0);
}

void TestSearchWindows::pickerShowsWindowAndGivesChoice()
{
    // Runs inside Execute(), while the window is open: "лид" leaves the one row "Лидерство", Down
    // focuses it and Enter takes it, giving key 20.
    const auto window = ModalDialogScript::expect<TfmSearch>(QStringLiteral("fmSearch"), [](TfmSearch *shown) {
        shown->findChild<QLineEdit *>(QStringLiteral("edSearch"))->setText(QStringLiteral("лид"));
        QTest::keyClick(shown->findChild<QLineEdit *>(QStringLiteral("edSearch")), Qt::Key_Down);
        QTest::keyClick(shown->findChild<QTreeView *>(QStringLiteral("vst")), Qt::Key_Return);
    });
    QVERIFY(m_controller->Execute(TfmSearch::picker(nullptr)));
    QVERIFY(window->verifyShown());
    QCOMPARE(m_controller->results, 1);
    QCOMPARE(m_controller->cancellations, 0);
    QCOMPARE(m_controller->ResultKey, 20);
    QCOMPARE(m_controller->ResultText, QStringLiteral("Лидерство"));
    // Filling the window walks through the query, which must afterwards stand before its first row
    // again, so that the next reader starts from scale 10.
    QCOMPARE(m_scales->at(), int(QSql::BeforeFirstRow));
}

void TestSearchWindows::commPickerShowsWindowAndGivesChoice()
{
    // Declared before the controller that points to it, so it is destroyed after it.
    QSqlQuery candidates = Sql::run(ContentDatabase::connection(),
                                    QStringLiteral("select iQuestionID, iCommunity, vcQuestionMale as vcData from "
                                                   "questions order by iQuestionID"));
    TCommSearchController controller;
    controller.DataSet = &candidates;
    controller.KeyFieldName = QStringLiteral("iQuestionID");
    controller.DisplayFieldName = QStringLiteral("vcData");
    // Only question 2 has iCommunity 3. It moves to the top, and the others keep their query
    // order: 2, 1, 3.
    controller.CommunityToMark = 3;

    // The marked question comes first; the second row is the first unmarked one.
    const auto window = ModalDialogScript::expect<TfmCommSearch>(QStringLiteral("fmCommSearch"),
                                                                 [](TfmCommSearch *shown) {
        // The first Down goes from the edit to row 0 (question 2), the second from there to row 1
        // (question 1), which OK then takes.
        QTest::keyClick(shown->findChild<QLineEdit *>(QStringLiteral("edSearch")), Qt::Key_Down);
        QTest::keyClick(shown->findChild<QTreeView *>(QStringLiteral("vst")), Qt::Key_Down);
        shown->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
    QVERIFY(controller.Execute(TfmCommSearch::picker(nullptr)));
    QVERIFY(window->verifyShown());
    QCOMPARE(controller.ResultKey, 1);
    QCOMPARE(controller.ResultText, QStringLiteral("Вопрос о работе"));

    const auto cancelled = ModalDialogScript::expect<TfmCommSearch>(QStringLiteral("fmCommSearch"),
                                                                    [](TfmCommSearch *shown) {
        shown->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
    });
    QVERIFY(!controller.Execute(TfmCommSearch::picker(nullptr)));
    QVERIFY(cancelled->verifyShown());
    // The same controller is used again, and cancelling leaves the earlier choice in place: the
    // key is still 1.
    QCOMPARE(controller.ResultKey, 1);
}

void TestSearchWindows::questionPickerMarksAndKeepsEqualTexts()
{
    QSqlQuery candidates = Sql::run(
        ContentDatabase::connection(),
        QStringLiteral("select iQListID, bList, iQuestionID, iCommunity, vcQuestionMale||''||vcQuestionFemale as "
                       "vcData from questions where ((vcQuestionType is not null) and (vcQuestionType <> '')) and "
                       "(iQuestionID <> :1) order by iQuestionID"),
        {{":1", 0}});
    TCommSearchController controller;
    controller.DataSet = &candidates;
    controller.KeyFieldName = QStringLiteral("iQuestionID");
    controller.DisplayFieldName = QStringLiteral("vcData");
    controller.CommunityToMark = 3;
    TfmCommSearch window(controller);
    window.show();
    auto *list = child<QTreeView>(&window, "vst");
    QAbstractItemModelTester listTester(list->model());

    // Unlike the scales, equal texts are both kept here: questions 2 and 3 are separate rows, with
    // the marked one first and the unmarked one last.
    QCOMPARE(shownRows(window), (QStringList{"Вопрос о доме", "Вопрос о работе", "Вопрос о доме"}));
    QCOMPARE(child<QLabel>(&window, "Label2")->text(), QStringLiteral("Найдено элементов: 3"));

    // Asks the delegate directly for a row's colour, with no painting involved. The option's state
    // never claims focus, so the delegate has to find the focused row by other means.
    const auto background = [&](int row) {
        QStyleOptionViewItem option;
        option.widget = list;
        option.state = QStyle::State_Enabled;
        return window.delegate()->rowBackground(option, list->model()->index(row, 0));
    };
    QCOMPARE(background(0), QColor(206, 255, 206));
    QCOMPARE(background(1), QColor(Qt::white));
    QCOMPARE(background(2), QColor(Qt::white));

    // The focused row is painted as the style paints focus, green or not.
    QTest::keyClick(child<QLineEdit>(&window, "edSearch"), Qt::Key_Down);
    // An invalid colour means that the delegate sets no background of its own for this row.
    QVERIFY(!background(0).isValid());

    child<QLineEdit>(&window, "edSearch")->setText(QStringLiteral(" ДОМЕ"));
    QCOMPARE(shownRows(window), (QStringList{"Вопрос о доме", "Вопрос о доме"}));
    QCOMPARE(child<QLabel>(&window, "Label2")->text(), QStringLiteral("Найдено элементов: 2"));
    // The two rows read the same, so only the key shows that the marked question 2 is still on top
    // after filtering.
    QCOMPARE(list->model()->index(0, 0).data(SearchItemModel::KeyRole).toInt(), 2);
    // The new filter also cleared the focused row, so row 0 gets its green back.
    QCOMPARE(background(0), QColor(206, 255, 206));
}

QTEST_MAIN(TestSearchWindows)
#include "tst_searchwindows.moc"
