/*
 * Drives the main window with simulated key presses and checks each outcome in the stored rows,
 * the tree models and the recorded prompts. Every test starts from a fresh window and an empty
 * clipboard. Keys go through a helper that focuses the tree first, and a question row can be
 * focused only after its group's page is up. Since undo, focus and clipboard carry over from step
 * to step inside a test, the order of steps there matters.
 */
#include "keyboardtyping.h"
#include "mainwindowfixture.h"
#include "modaldialogscript.h"
#include "schemefixture.h"
#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include "ui/app/frmmain.h"
#include "ui/questions/frmanswerlines.h"

#include "core/editor/tmotivationcontroller.h"
#include "core/reuse/fragmentxml.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBox>
#include <QTreeView>
#include <QtTest>

#include <memory>

// Duplicate, copy, cut and paste by their keys in the scheme tree and the question tree, and the
// window that adds answers from lines, as the author meets them in the main window.
class TestReuseWindows : public QObject, private MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void schemeTreeKeys();
    void questionTreeKeys();
    void keysLeaveTextFieldsAlone();
    void foreignClipboardTextIsRefused();
    void answerLinesWindowShowsWhatItWillAdd();

private:
    // A key pressed in a tree, where the author stands.
    void press(const char *tree, int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        // Focus is set as well as the key's receiver, because Qt matches shortcuts scoped to a
        // widget against the widget that has the focus.
        auto *view = named<QTreeView>(QString::fromLatin1(tree));
        view->setFocus();
        QTest::keyClick(view, Qt::Key(key), modifiers);
    }
    // The group's page with a row of its question tree focused.
    void focusRow(int group, int kind, int key)
    {
        // The order counts: the page is opened, then the group is focused, and only then is the
        // row looked up in the question tree, which shows that group's rows.
        named<QToolBox>("AdvNavBar1")->setCurrentIndex(TfrmMain::PanelContent);
        c().focusNode(node(SchemeNodeData::Group, group));
        const QModelIndex row = c().questionTree().findRow(kind, key);
        QVERIFY(row.isValid());
        named<QTreeView>("vdtQEditor")->setCurrentIndex(row);
    }
    // What the question tree shows: each row's text as painted, indented by depth.
    QStringList questionRows(const QModelIndex &parent = {}, int depth = 0)
    {
        QStringList out;
        const QAbstractItemModel *model = named<QTreeView>("vdtQEditor")->model();
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex i = model->index(r, 0, parent);
            out << QString(depth * 2, QLatin1Char(' ')) + i.data().toString();
            // Children follow their parent at once, so a question and its answers form one
            // contiguous run. Question Q200 with answer d gives "Q200", "  d".
            out << questionRows(i, depth + 1);
        }
        return out;
    }
};

void TestReuseWindows::init()
{
    // The leading semicolon ends the fixture script's last statement. The update gives answer 1 a
    // jump to code 2000, which the duplication test needs to see redirected.
    makeMainWindow(QString::fromUtf8(SchemeFixture::Script)
                   + QStringLiteral(";update answers set vcGoto = '2000' where iAnswerID = 1"));
    QVERIFY(showMainWindow());
    window().activateWindow();
    // The clipboard is shared by the whole process, so a fragment copied in one test would still
    // be there in the next.
    QApplication::clipboard()->clear();
}

// Qt Test calls this after each test function, a failed one too, so the next one does not start
// beside an old window.
void TestReuseWindows::cleanup()
{
    closeMainWindow();
}

void TestReuseWindows::schemeTreeKeys()
{
    const QStringList groups = rows("select iGroupID from groups order by iGroupID");
    c().focusNode(node(SchemeNodeData::Group, 100));
    press("vst", Qt::Key_D);
    // The copy stays under target 10 and keeps its text, but gets its own key 201 and its own code
    // 2004.
    QCOMPARE(rows("select iTargetID || '|' || vcGroupCaption || '|' || vcGroupText from groups where iGroupID = 201"),
             QStringList{QStringLiteral("10|2004|G100")});
    QVERIFY(node(SchemeNodeData::Group, 201).isValid());
    QCOMPARE(c().focusedData().ID, 201);
    // The copy's jump to the original leads to the copy.
    QCOMPARE(rows("select a.vcGoto from answers a join questions q on q.iQuestionID = a.iQuestionID "
                  "where q.iGroupID = 201 and a.vcMale = 'a'"),
             QStringList{QStringLiteral("2004")});
    press("vst", Qt::Key_Z);
    // Undo is checked twice, in the stored keys and in the tree, as either could be left behind
    // alone.
    QCOMPARE(rows("select iGroupID from groups order by iGroupID"), groups);
    QVERIFY(!node(SchemeNodeData::Group, 201).isValid());

    // Copy a group, paste it under another target: the taken code changes and the author is told.
    c().focusNode(node(SchemeNodeData::Group, 110));
    press("vst", Qt::Key_C);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // Copying offers two formats at once: the program's own, and plain text that other programs
    // can read.
    QVERIFY(data->hasFormat(QLatin1String(FragmentXml::MimeType)));
    QVERIFY(data->text().contains(QStringLiteral("Q110")));
    c().focusNode(node(SchemeNodeData::Target, 20));
    press("vst", Qt::Key_V);
    const QStringList pasted = rows("select iGroupID || '|' || vcGroupCaption from groups where iTargetID = 20 order by iGroupID");
    QCOMPARE(pasted.size(), 2);
    // Rows come as "key|code" in key order, so the last one is the group just pasted and its first
    // section is the key.
    const int key = pasted.last().section(QLatin1Char('|'), 0, 0).toInt();
    QVERIFY(node(SchemeNodeData::Group, key).isValid());
    QCOMPARE(node(SchemeNodeData::Group, key).parent(), node(SchemeNodeData::Target, 20));
    QCOMPARE(prompts().ofKind(QStringLiteral("information")).size(), 1);
    QVERIFY(prompts().ofKind(QStringLiteral("information")).first().contains(QStringLiteral("2002 → ")));

    // The entries are in the tree's popup menu too.
    auto *menu = window().findChild<QMenu *>(QStringLiteral("ppEditTree"));
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    for (const QString &entry : {QStringLiteral("Дублировать"), QStringLiteral("Копировать"), QStringLiteral("Вырезать"),
                                 QStringLiteral("Вставить")})
        QVERIFY2(texts.contains(entry), qPrintable(entry));
}

void TestReuseWindows::questionTreeKeys()
{
    focusRow(100, RQuestionTreeRow::Question, 1000);
    const QStringList before = questionRows();
    press("vdtQEditor", Qt::Key_D);
    QStringList after = questionRows();
    // Two more rows: the copied question and its single answer.
    QCOMPARE(after.size(), before.size() + 2);
    // The copy stands right after the original, with its answer.
    const int original = before.indexOf(QStringLiteral("Q second"));
    QVERIFY(original >= 0);
    QCOMPARE(after.mid(original, 4), before.mid(original, 2) + before.mid(original, 2));

    // An answer cut from one question and pasted under another.
    focusRow(100, RQuestionTreeRow::Answer, 2);
    press("vdtQEditor", Qt::Key_X);
    // After the cut the row must be gone from the tree before anything is pasted.
    QVERIFY(!c().questionTree().findRow(RQuestionTreeRow::Answer, 2).isValid());
    QCOMPARE(questionRows().size(), after.size() - 1);
    focusRow(100, RQuestionTreeRow::Question, 1000);
    press("vdtQEditor", Qt::Key_V);
    // The index is looked up again after the paste, since a plain QModelIndex must not be kept
    // across changes to the model.
    const QModelIndex question = c().questionTree().findRow(RQuestionTreeRow::Question, 1000);
    QCOMPARE(c().questionTree().rowCount(question), 2);
    // The focus lands on the pasted answer, and its text shows that it is the one cut.
    QCOMPARE(c().questionTree().row(c().focusedRow()).AnswerMale, QStringLiteral("b"));
    QCOMPARE(questionRows().size(), after.size());
    QVERIFY(prompts().ofKind(QStringLiteral("error")).isEmpty());
}

void TestReuseWindows::keysLeaveTextFieldsAlone()
{
    named<QToolBox>("AdvNavBar1")->setCurrentIndex(TfrmMain::PanelContent);
    c().focusNode(node(SchemeNodeData::Group, 100));
    // "union all" keeps both counts even when they are equal; a plain "union" would merge them
    // into one row.
    const QStringList content = rows("select count(*) from groups union all select count(*) from questions");
    auto *caption = named<QLineEdit>("edtGroupCaption");
    caption->setFocus();
    caption->setText(QStringLiteral("G100 title"));
    caption->selectAll();
    QTest::keyClick(caption, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("G100 title"));
    QTest::keyClick(caption, Qt::Key_D, Qt::ControlModifier);
    // End drops the selection and puts the cursor after the text. Without it the paste would
    // replace the selected title with itself and the text would not change.
    QTest::keyClick(caption, Qt::Key_End);
    QTest::keyClick(caption, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(caption->text(), QStringLiteral("G100 titleG100 title"));
    // Unchanged counts show that neither Ctrl+D nor Ctrl+V in the field reached the trees'
    // commands.
    QCOMPARE(rows("select count(*) from groups union all select count(*) from questions"), content);
    QVERIFY(prompts().ofKind(QStringLiteral("error")).isEmpty());
}

void TestReuseWindows::foreignClipboardTextIsRefused()
{
    focusRow(100, RQuestionTreeRow::Question, 1000);
    const QStringList before = questionRows();
    const QStringList answers = rows("select count(*) from answers");
    QApplication::clipboard()->setText(QStringLiteral("Да\nНет"));
    press("vdtQEditor", Qt::Key_V);
    const QStringList errors = prompts().ofKind(QStringLiteral("error"));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("В буфере обмена нет групп, вопросов или ответов теста")),
             qPrintable(errors.first()));
    QCOMPARE(questionRows(), before);
    QCOMPARE(rows("select count(*) from answers"), answers);
    // A refused paste leaves no step to undo.
    QVERIFY(!named<QAction>("btnUndo")->isEnabled());
}

void TestReuseWindows::answerLinesWindowShowsWhatItWillAdd()
{
    focusRow(200, RQuestionTreeRow::Question, 2000);
    // The script is set up before the action is triggered, because a modal dialog holds up the
    // caller until it closes; the checks run while it is open.
    const auto window = ModalDialogScript::expect<TfrmAnswerLines>(
        QStringLiteral("frmAnswerLines"), [](TfrmAnswerLines *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Добавить ответы списком"));
            auto *lines = child<QPlainTextEdit>(dialog, "memLines");
            auto *preview = child<QTableWidget>(dialog, "grdPreview");
            auto *problems = child<QLabel>(dialog, "lblProblems");
            auto *ok = child<QPushButton>(dialog, "btnOk");
            QVERIFY(!ok->isEnabled());
            lines->setFocus();
            // Tabs part the fields of a line: answer text, calculation, jump.
            typeText(lines, QStringLiteral("Часто\tS+2\t2001"));
            QTest::keyClick(lines, Qt::Key_Return);
            // This line starts with a tab, so its text is empty though its second field is filled.
            typeText(lines, QStringLiteral("\tбез текста"));
            QCOMPARE(preview->rowCount(), 1);
            QVERIFY(problems->isVisible());
            QCOMPARE(problems->text(), QStringLiteral("Строка 2: нет текста ответа"));
            // One faulty line blocks the whole list, even though the first line is good and
            // already in the preview.
            QVERIFY(!ok->isEnabled());
            // The line mended: both answers in the preview, cell by cell.
            QTest::keyClick(lines, Qt::Key_Home);
            // Home put the cursor before the tab, so the word becomes the missing first field and
            // the calculation stays as typed.
            typeText(lines, QStringLiteral("Редко"));
            QCOMPARE(preview->rowCount(), 2);
            QStringList cells;
            for (int r = 0; r < preview->rowCount(); ++r)
                for (int col = 0; col < preview->columnCount(); ++col)
                    cells << preview->item(r, col)->text();
            // Two rows of three cells, read row by row. The second line has no third field, which
            // shows as an empty cell.
            QCOMPARE(cells, (QStringList{QStringLiteral("Часто"), QStringLiteral("S+2"), QStringLiteral("2001"),
                                         QStringLiteral("Редко"), QStringLiteral("без текста"), QString()}));
            QVERIFY(!problems->isVisible());
            QVERIFY(ok->isEnabled());
            ok->click();
        });
    named<QAction>("mnuQAddAnswerLines")->trigger();
    // Had the dialog not opened, none of the checks in the script would have run, so its showing
    // is verified separately.
    QVERIFY(window->verifyShown());
    QCOMPARE(questionRows(), (QStringList{QStringLiteral("Q200"), QStringLiteral("  d"), QStringLiteral("  Часто Переход: 2001 Расчет: S+2"),
                                          QStringLiteral("  Редко Расчет: без текста")}));
    // One step: undo takes both back.
    named<QAction>("btnUndo")->trigger();
    QCOMPARE(questionRows(), (QStringList{QStringLiteral("Q200"), QStringLiteral("  d")}));
}

// The class is declared in a .cpp file with Q_OBJECT, so its moc output has to be included here as
// well.
QTEST_MAIN(TestReuseWindows)
#include "tst_reusewindows.moc"
