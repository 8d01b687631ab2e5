/*
 * Drives the question, answer and list-title dialogs from the keyboard and mouse and checks what
 * they hand back. The tests with a modal dialog arm a script first, then make a call such as
 * dialogs.question(), which blocks while the script works the window; the script's verdict and the
 * changed values are checked after the call returns. The dialogs work on ContentDatabase's one
 * connection, so a database has to be open before they are bound, and init() and cleanup() swap it
 * around each test. The last test builds the three windows directly and walks their focus chain.
 */
#include "ui/common/imagelists.h"
#include "ui/questions/frmeditanswer.h"
#include "ui/questions/frmquestioneditor.h"
#include "ui/questions/listtitledialog.h"
#include "ui/questions/questiondialogsbinding.h"
#include "ui/search/fmcommsearch.h"
#include "ui/search/fmsearch.h"
#include "core/store/contentdatabase.h"
#include "keyboardtyping.h"
#include "modaldialogscript.h"
#include "scratchhome.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QtTest>

namespace {

// The community numbers carry the expected results. Question 1 has 3, question 2 has NULL and
// question 3 has 7, so the highest in use is 7 and the tests expect 8 as the next new identifier.
// Adding a question with a higher community would change that 8 and also the community list the
// round trip compares. The type 'my-own' stands for a code without a caption of its own.
const char *const Fixture =
    "insert into questiontypes (vcType) values ('single');"
    "insert into questiontypes (vcType) values ('enum');"
    "insert into questiontypes (vcType) values ('my-own');"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionType, vcQuestionMale, vcQuestionFemale) "
    "values (1, 100, 3, 'single', 'Вопрос один', '');"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionType, vcQuestionMale, vcQuestionFemale) "
    "values (2, 100, NULL, 'enum', 'Вопрос два', '');"
    "insert into questions (iQuestionID, iGroupID, iCommunity, vcQuestionType, vcQuestionMale, vcQuestionFemale) "
    "values (3, 100, 7, 'single', 'Вопрос три', 'Вопрос три для неё');"
    "insert into scales (iScaleID, vcScaleCaption, vcScaleName) values (10, 'Ш1', 'Тревожность');"
    "insert into scales (iScaleID, vcScaleCaption, vcScaleName) values (20, 'Ш2', 'Воля');";

// Replaces what a memo holds by typing.
void retype(QPlainTextEdit *memo, const QString &text)
{
    // The old text is deleted before typing, so nothing of it can remain, whatever the length of
    // the new text.
    memo->setFocus();
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    typeText(memo, text);
}

// Keeps the order of the list, so one comparison checks the count, the order and the texts
// together.
QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

QString communityOf(int key)
{
    // Asks the database file itself, so a test sees what was stored and not what a dialog shows.
    // SQL NULL comes back as the text "NULL", while a missing question gives an empty string
    // through value(0), so the two cannot be confused.
    const QStringList rows = TestFolder::rows(
        ContentDatabase::connection().databaseName(),
        QStringLiteral("select ifnull(iCommunity, 'NULL') from questions where iQuestionID = %1").arg(key));
    return rows.value(0);
}

// Stands in for the community tree in tests that do not press its button; the choice it returns
// holds just the default values.
CommunityChoice noChoice(int, int)
{
    return {};
}

// The question tree's dialogs as the main window binds them, on the test's database.
QuestionDialogs boundDialogs(QuestionCommunitySelector selectCommunity = noChoice)
{
    // The connection is looked up at each call, so a test has to call this after init() has opened
    // its copy.
    return questionDialogFlows(ContentDatabase::connection(),
                               questionDialogWindows(nullptr, std::move(selectCommunity)));
}

}

class TestQuestionDialogWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void questionRoundTrip();
    void questionFindsQuestionThroughPicker_data();
    void questionFindsQuestionThroughPicker();
    void questionCommunityTree();
    void questionCancelled_data();
    void questionCancelled();
    void answerRoundTrip();
    void answerClearedScaleAndEscape();
    void listTitleRoundTrip_data();
    void listTitleRoundTrip();
    void controlsReachableAndNamed();

private:
    // The pristine folder lives as long as the test object and is only copied from; m_folder is
    // replaced for each test, so what one test stores cannot reach the next.
    TestFolder m_pristine;
    std::unique_ptr<TestFolder> m_folder;
};

// Making the schema is the slow part: it is made once, and every test works on a copy.
void TestQuestionDialogWindows::initTestCase()
{
    m_pristine.makeDatabase(QString::fromUtf8(Fixture));
}

void TestQuestionDialogWindows::init()
{
    // Runs before each data row too, not just once per test function. QFile::copy does not
    // overwrite an existing file, so the new folder must not have a database yet, and the copy
    // must be in place before openOrCreate() or it would find nothing to open.
    m_folder = std::make_unique<TestFolder>();
    QVERIFY(QFile::copy(m_pristine.databasePath(), m_folder->databasePath()));
    ContentDatabase::openOrCreate(m_folder->databasePath());
}

void TestQuestionDialogWindows::cleanup()
{
    // The connection is closed before the folder object goes, since a database file still open
    // cannot be removed on every platform.
    ContentDatabase::close();
    m_folder.reset();
}

// A question with a female text opens on it; both texts, the type and the community are edited
// from the keyboard, and OK gives them out.
void TestQuestionDialogWindows::questionRoundTrip()
{
    const QuestionDialogs dialogs = boundDialogs();
    // The script has to be armed before dialogs.question(), because that call does not return
    // while the window is open. A failing check inside the lambda returns from the lambda alone;
    // the checks after the call still run.
    const auto window = ModalDialogScript::expect<TfrmQuestionEditor>(
        QStringLiteral("frmQuestionEditor"), [](TfrmQuestionEditor *shown) {
            QCOMPARE(shown->windowTitle(), QStringLiteral("Добавление/редактирование вопроса"));
            // Each dimension is the larger of the two: a hint of 600 by 250 would make the
            // expected size 600 by 282.
            QCOMPARE(shown->size(), QSize(584, 282).expandedTo(shown->minimumSizeHint()));
            auto *memo = child<QPlainTextEdit>(shown, "mText");
            auto *male = child<QRadioButton>(shown, "rbMale");
            auto *female = child<QRadioButton>(shown, "rbFemale");
            auto *types = child<QComboBox>(shown, "cbType");
            auto *communities = child<QComboBox>(shown, "cbCommunity");
            // Question 3 is passed with a female text, and that makes the window start on the
            // female side.
            QVERIFY(female->isChecked());
            QCOMPARE(memo->toPlainText(), QStringLiteral("Вопрос три для неё"));
            // Captions by code order: "enum" < "my-own" < "single"; only the known ones have a picture.
            QCOMPARE(itemTexts(types), (QStringList{"Выбор из списка", "my-own", "Один выбор"}));
            QCOMPARE(types->currentText(), QStringLiteral("Один выбор"));
            // QIcon has no comparison of its own, so both are rendered at 16 by 16 and compared as
            // images.
            QCOMPARE(types->itemIcon(0).pixmap(16, 16).toImage(),
                     QIcon(ImageLists::imQTypes(1)).pixmap(16, 16).toImage());
            QCOMPARE(itemTexts(communities), (QStringList{"нет", "3", "7"}));
            // The values passed in below do not contain a 7; it can only come from the stored row
            // of question 3.
            QCOMPARE(communities->currentText(), QStringLiteral("7"));

            // The memo is shared by both texts. Each switch has to put the visible text away
            // before showing the other, so going to male, back to female and to male again proves
            // that neither edit is lost.
            retype(memo, QStringLiteral("Её правка"));
            QTest::mouseClick(male, Qt::LeftButton);
            QVERIFY(male->isChecked());
            QCOMPARE(memo->toPlainText(), QStringLiteral("Вопрос три"));
            retype(memo, QStringLiteral("Его правка"));
            QTest::mouseClick(female, Qt::LeftButton);
            QCOMPARE(memo->toPlainText(), QStringLiteral("Её правка"));
            QTest::mouseClick(male, Qt::LeftButton);
            QCOMPARE(memo->toPlainText(), QStringLiteral("Его правка"));

            // Home picks the first entry, whose code is "enum". Up goes one entry back in "нет",
            // "3", "7", from 7 to 3.
            QTest::keyClick(types, Qt::Key_Home);
            QTest::keyClick(communities, Qt::Key_Up);
            QCOMPARE(communities->currentText(), QStringLiteral("3"));
            child<QPushButton>(shown, "btnOk")->click();
        });
    QuestionValues question{3, QStringLiteral("Вопрос три"), QStringLiteral("Вопрос три для неё"), 0,
                            QStringLiteral("single")};
    QVERIFY(dialogs.question(question));
    QVERIFY(window->verifyShown());
    QCOMPARE(question.male, QStringLiteral("Его правка"));
    QCOMPARE(question.female, QStringLiteral("Её правка"));
    QCOMPARE(question.type, QStringLiteral("enum"));
    QCOMPARE(question.community, 3);
}

void TestQuestionDialogWindows::questionFindsQuestionThroughPicker_data()
{
    QTest::addColumn<QString>("typed");     // into the picker's edit; the first match is chosen
    QTest::addColumn<QString>("shown");
    // What question 2 has stored after OK, in both rows, whichever question was picked.
    QTest::addColumn<QString>("secondStored");

    // "два" finds question 2, which has NULL. The highest number in use is 7, so 8 is shown, and 8
    // is also stored with question 2 to join the pair.
    QTest::newRow("a question without one: a new identifier for both") << "два" << "8" << "8";
    // "один" finds question 1, which already has 3. That number is taken over and question 2 is
    // left alone.
    QTest::newRow("a question with one: that one") << "один" << "3" << "NULL";
}

// "Найти вопрос..." opens the question picker; what is picked there shows in the community list,
// and a new identifier reaches the picked question on OK.
void TestQuestionDialogWindows::questionFindsQuestionThroughPicker()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, secondStored);

    const QuestionDialogs dialogs = boundDialogs();
    // Declared outside the window's script because it is filled in there and must outlive the
    // inner lambda's run. The picker opens from within the editor, so its script can be armed no
    // earlier than just before the click.
    std::unique_ptr<ModalDialogScript> picker;
    const auto window = ModalDialogScript::expect<TfrmQuestionEditor>(
        QStringLiteral("frmQuestionEditor"), [&](TfrmQuestionEditor *dialog) {
            picker = ModalDialogScript::expect<TfmCommSearch>(QStringLiteral("fmCommSearch"), [&](TfmCommSearch *list) {
                auto *edit = child<QLineEdit>(list, "edSearch");
                typeText(edit, typed);
                // Down goes from the edit to the list and chooses the first match; Return in the
                // list then confirms it.
                QTest::keyClick(edit, Qt::Key_Down);
                QTest::keyClick(child<QTreeView>(list, "vst"), Qt::Key_Return);
            });
            child<QPushButton>(dialog, "SpeedButton1")->click();
            QVERIFY(picker->verifyShown());
            QCOMPARE(child<QComboBox>(dialog, "cbCommunity")->currentText(), shown);
            // The new identifier is on screen by now but not yet in the database; it may be
            // written on OK and not sooner.
            QCOMPARE(communityOf(2), QStringLiteral("NULL"));
            child<QPushButton>(dialog, "btnOk")->click();
        });
    // Just the type is set, the other fields keep their defaults, so the community that comes back
    // can only be the one picked.
    QuestionValues question;
    question.type = QStringLiteral("enum");
    QVERIFY(dialogs.question(question));
    QVERIFY(window->verifyShown());
    QCOMPARE(question.community, shown.toInt());
    QCOMPARE(communityOf(2), secondStored);
}

// "Дерево общности" asks the community tree with the question and the community shown, and
// shows the community of the question chosen there.
void TestQuestionDialogWindows::questionCommunityTree()
{
    // Declared before the dialogs because the selector they keep refers to it.
    QList<QPair<int, int>> asked;
    const QuestionDialogs dialogs =
        boundDialogs([&](int questionKey, int current) {
            asked << qMakePair(questionKey, current);
            CommunityChoice choice;
            // The number is that of a question, not of a community: question 1 is chosen, and the
            // window then shows its community, 3.
            choice.number = 1;
            return choice;
        });
    const auto window = ModalDialogScript::expect<TfrmQuestionEditor>(
        QStringLiteral("frmQuestionEditor"), [](TfrmQuestionEditor *dialog) {
            child<QPushButton>(dialog, "BitBtn1")->click();
            QCOMPARE(child<QComboBox>(dialog, "cbCommunity")->currentText(), QStringLiteral("3"));
            child<QPushButton>(dialog, "btnOk")->click();
        });
    QuestionValues question{2, QStringLiteral("Вопрос два"), QString(), 0, QStringLiteral("enum")};
    QVERIFY(dialogs.question(question));
    QVERIFY(window->verifyShown());
    // Exactly one call, with the key of the question being edited and -1, which is how its stored
    // NULL is passed.
    QCOMPARE(asked, (QList<QPair<int, int>>{{2, -1}}));
    QCOMPARE(question.community, 3);
}

void TestQuestionDialogWindows::questionCancelled_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Отмена") << false;
    QTest::newRow("Escape in the memo") << true;
}

// Closed without OK: false, and the question picked for a new identifier does not get it.
void TestQuestionDialogWindows::questionCancelled()
{
    QFETCH(bool, escape);
    const QuestionDialogs dialogs = boundDialogs([](int, int) {
        CommunityChoice choice;
        // Question 2 has no community, so choosing it makes the window offer the new identifier 8.
        // That is the case where a cancelled dialog could leave something behind in the database.
        choice.number = 2;
        return choice;
    });
    const auto window = ModalDialogScript::expect<TfrmQuestionEditor>(
        QStringLiteral("frmQuestionEditor"), [&](TfrmQuestionEditor *dialog) {
            child<QPushButton>(dialog, "BitBtn1")->click();
            QCOMPARE(child<QComboBox>(dialog, "cbCommunity")->currentText(), QStringLiteral("8"));
            if (escape) {
                auto *memo = child<QPlainTextEdit>(dialog, "mText");
                memo->setFocus();
                // The key goes to the memo and not to the dialog, so the memo must let Escape
                // through for the window to close.
                QTest::keyClick(memo, Qt::Key_Escape);
            } else {
                child<QPushButton>(dialog, "btnCancel")->click();
            }
            QVERIFY(!dialog->isVisible());
        });
    QuestionValues question{1, QStringLiteral("Вопрос один"), QString(), 0, QStringLiteral("single")};
    QVERIFY(!dialogs.question(question));
    QVERIFY(window->verifyShown());
    QCOMPARE(communityOf(2), QStringLiteral("NULL"));
}

// The answer dialog shows the scale by its full name and keeps the code hidden; a double click
// on the scale opens the picker, the texts switch by gender, and OK gives everything out.
void TestQuestionDialogWindows::answerRoundTrip()
{
    const QuestionDialogs dialogs = boundDialogs();
    std::unique_ptr<ModalDialogScript> picker;
    const auto window = ModalDialogScript::expect<TfrmEditAnswer>(
        QStringLiteral("frmEditAnswer"), [&](TfrmEditAnswer *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Добавление/редактирование ответа"));
            // The form's size, or what its controls need with the fonts at hand.
            QCOMPARE(dialog->size(), QSize(548, 254).expandedTo(dialog->minimumSizeHint()));
            auto *memo = child<QPlainTextEdit>(dialog, "mText");
            auto *scale = child<QLineEdit>(dialog, "edtScale");
            auto *code = child<QLineEdit>(dialog, "edtId");
            // The code is never on screen, yet the field still carries it, and "A-17" comes back
            // unchanged at the end.
            QVERIFY(!code->isVisible());
            QVERIFY(!child<QLabel>(dialog, "Label2")->isVisible());
            QCOMPARE(code->text(), QStringLiteral("A-17"));
            QVERIFY(scale->isReadOnly());
            // Scale key 10 is shown as its caption and its name, joined by a space.
            QCOMPARE(scale->text(), QStringLiteral("Ш1 Тревожность"));
            QVERIFY(child<QRadioButton>(dialog, "rbMale")->isChecked());
            QCOMPARE(memo->toPlainText(), QStringLiteral("Да"));
            QCOMPARE(child<QPushButton>(dialog, "btnClearScale")->text(), QStringLiteral("C"));

            auto *gotoEdit = child<QLineEdit>(dialog, "edtGoto");
            // This field holds "2001", which has to be selected so that typing replaces it. The
            // calculation starts empty and needs no such step.
            gotoEdit->selectAll();
            QTest::keyClicks(gotoEdit, "2002");
            auto *calculation = child<QLineEdit>(dialog, "edtIfchecked");
            QTest::keyClicks(calculation, "$s1++");

            picker = ModalDialogScript::expect<TfmSearch>(QStringLiteral("fmSearch"), [](TfmSearch *list) {
                auto *edit = child<QLineEdit>(list, "edSearch");
                // Typed in small letters although the scale is stored as "Воля", so the search has
                // to ignore case for Cyrillic too.
                typeText(edit, QStringLiteral("воля"));
                QTest::keyClick(edit, Qt::Key_Down);
                QTest::keyClick(child<QTreeView>(list, "vst"), Qt::Key_Return);
            });
            // Returns after the picker has closed, so its verdict and the new scale can be checked
            // straight away.
            QTest::mouseDClick(scale, Qt::LeftButton);
            QVERIFY(picker->verifyShown());
            QCOMPARE(scale->text(), QStringLiteral("Ш2 Воля"));

            // No female text was passed, so the memo is empty after the switch, and the male "Да"
            // must survive the typing that follows.
            QTest::mouseClick(child<QRadioButton>(dialog, "rbFemale"), Qt::LeftButton);
            QCOMPARE(memo->toPlainText(), QString());
            retype(memo, QStringLiteral("Да, она"));
            child<QPushButton>(dialog, "btnOk")->click();
        });
    AnswerValues answer{QStringLiteral("A-17"), QStringLiteral("Да"), QString(), 10, QString(), QStringLiteral("2001")};
    QVERIFY(dialogs.answer(answer));
    QVERIFY(window->verifyShown());
    QCOMPARE(answer.code, QStringLiteral("A-17"));
    QCOMPARE(answer.male, QStringLiteral("Да"));
    QCOMPARE(answer.female, QStringLiteral("Да, она"));
    QCOMPARE(answer.scaleKey, 20);
    QCOMPARE(answer.calculation, QStringLiteral("$s1++"));
    QCOMPARE(answer.gotoCode, QStringLiteral("2002"));
}

// "C" empties the scale; Escape in the memo closes without OK, the values still handed back.
void TestQuestionDialogWindows::answerClearedScaleAndEscape()
{
    const QuestionDialogs dialogs = boundDialogs();
    const auto window = ModalDialogScript::expect<TfrmEditAnswer>(
        QStringLiteral("frmEditAnswer"), [](TfrmEditAnswer *dialog) {
            auto *memo = child<QPlainTextEdit>(dialog, "mText");
            QVERIFY(child<QRadioButton>(dialog, "rbFemale")->isChecked());
            QCOMPARE(memo->toPlainText(), QStringLiteral("Её ответ"));
            QTest::mouseClick(child<QPushButton>(dialog, "btnClearScale"), Qt::LeftButton);
            QCOMPARE(child<QLineEdit>(dialog, "edtScale")->text(), QString());
            memo->setFocus();
            QTest::keyClick(memo, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        });
    AnswerValues answer{QString(), QStringLiteral("Его ответ"), QStringLiteral("Её ответ"), 10, QString(), QString()};
    QVERIFY(!dialogs.answer(answer));
    QVERIFY(window->verifyShown());
    // -1 stands for no scale. It replaces the 10 passed in even though the call returned false, so
    // a caller has to look at the result before using the values.
    QCOMPARE(answer.scaleKey, -1);
    QCOMPARE(answer.female, QStringLiteral("Её ответ"));
}

void TestQuestionDialogWindows::listTitleRoundTrip_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("close");     // "ok", "cancel" or "escape"

    QTest::newRow("new list, OK") << "" << "Создание списка" << "ok";
    QTest::newRow("existing list, Отмена") << "Список" << "Редактирование списка" << "cancel";
    QTest::newRow("existing list, Escape") << "Список" << "Редактирование списка" << "escape";
}

// The title window reads the title into its memo and gives the memo's text back however it
// closes; only OK confirms.
void TestQuestionDialogWindows::listTitleRoundTrip()
{
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(QString, close);

    const QuestionDialogs dialogs = boundDialogs();
    const QString original = title;
    const auto window = ModalDialogScript::expect<ListTitleDialog>(QString(), [&](ListTitleDialog *dialog) {
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(dialog->size(), QSize(500, 200));
        auto *memo = dialog->findChild<QPlainTextEdit *>();
        QVERIFY(memo);
        // The memo has the keyboard from the start, so a title can be typed without a click.
        QCOMPARE(dialog->focusWidget(), memo);
        QCOMPARE(memo->toPlainText(), original);
        // Typing goes in at the cursor; from the end "Список" becomes "Список вопросов", and
        // anywhere else the final comparison would fail.
        memo->moveCursor(QTextCursor::End);
        typeText(memo, QStringLiteral(" вопросов"));
        QPushButton *ok = nullptr;
        QPushButton *cancel = nullptr;
        // The buttons are told apart by their captions, and the check after the loop stops the
        // script before a null pointer is used.
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("OK"))
                ok = button;
            else if (button->text() == QStringLiteral("Отмена"))
                cancel = button;
        }
        QVERIFY(ok && cancel);
        // QRect::right() is the last pixel inside, so one is added to get the edge: 492 in a
        // window 500 wide, a margin of 8.
        QCOMPARE(ok->geometry().right() + 1, 500 - 8);
        QVERIFY(cancel->geometry().right() < ok->geometry().left());
        if (close == QLatin1String("ok"))
            ok->click();
        else if (close == QLatin1String("cancel"))
            cancel->click();
        else
            QTest::keyClick(memo, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
    });
    ListTitleState list{title, QString()};
    // The expected result is computed from the data row: true for "ok", false for the other two
    // ways of closing.
    QCOMPARE(dialogs.listTitle(list), close == QLatin1String("ok"));
    QVERIFY(window->verifyShown());
    QCOMPARE(list.title, original + QStringLiteral(" вопросов"));
}

// Every control of the three windows is a stop of the Tab key and has a name a screen reader
// can say; every label that names a control is tied to it.
void TestQuestionDialogWindows::controlsReachableAndNamed()
{
    TfrmQuestionEditor question(noChoice);
    TfrmEditAnswer answer;
    ListTitleDialog listTitle;
    // The element type is spelled out because the three pointers have different types, from which
    // no common one could be deduced.
    for (QDialog *window : std::initializer_list<QDialog *>{&question, &answer, &listTitle}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Hidden labels are passed over, such as Label2 of the answer window, which the round trip
        // finds invisible.
        for (QLabel *label : window->findChildren<QLabel *>()) {
            if (label->isVisible())
                QVERIFY2(label->buddy(), qPrintable(label->objectName()));
        }
        QList<QWidget *> stops;
        // The focus chain is a ring, so the walk ends when the next widget is the one it began
        // with; without that test it would never stop.
        QWidget *first = window->nextInFocusChain();
        for (QWidget *at = first;; at = at->nextInFocusChain()) {
            if ((at->focusPolicy() & Qt::TabFocus) && at->isVisible() && at->isEnabled())
                stops << at;
            if (at->nextInFocusChain() == first)
                break;
        }
        const QList<QWidget *> controls = window->findChildren<QWidget *>();
        for (QWidget *control : controls) {
            if (!control->isVisible())
                continue;
            // Covers push buttons, radio buttons, combo boxes and both kinds of text field. Other
            // visible widgets, such as labels and frames, need not be Tab stops.
            const bool interactive = qobject_cast<QAbstractButton *>(control) || qobject_cast<QComboBox *>(control)
                                     || qobject_cast<QLineEdit *>(control) || qobject_cast<QPlainTextEdit *>(control);
            if (!interactive)
                continue;
            QVERIFY2(stops.contains(control), qPrintable(control->objectName()));
            const auto *button = qobject_cast<QAbstractButton *>(control);
            // A button's own text is enough for a screen reader; the other controls need an
            // explicit accessible name.
            QVERIFY2(!control->accessibleName().isEmpty() || (button && !button->text().isEmpty()),
                     qPrintable(control->objectName()));
        }
        window->hide();
    }
}

KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestQuestionDialogWindows)
#include "tst_questiondialogwindows.moc"
