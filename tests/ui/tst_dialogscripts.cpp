#include "modaldialogscript.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QtTest>

// The scripts that stand in for a person at a dialog must fail the test when the dialog they
// were written for never comes, or when one comes that nobody scripted; otherwise a flow that
// silently stopped asking would still pass.
class TestDialogScripts : public QObject
{
    Q_OBJECT

private slots:
    void answerNeverTakenFails();
    void askingWithNoAnswerFails();
    void leftoverAnswerFailsWhenScriptGoes();
    void scriptedAnswersArePlayed();

    void modalScriptPlaysOnItsWindowOnly();
    void modalWindowThatNeverShowsFails();
    void unexpectedModalWindowIsClosedAndFails();
};

void TestDialogScripts::answerNeverTakenFails()
{
    PickerScript picker;
    picker.choose(QStringLiteral("x"));
    QEXPECT_FAIL("", "the picker was never asked for", Continue);
    const bool used = picker.verifyAllUsed();
    QVERIFY(!used);
    QCOMPARE(picker.pending(), 0);
}

void TestDialogScripts::askingWithNoAnswerFails()
{
    ExportDialogScript dialog;
    ExportDialogState state;
    state.putToFtp = true;
    QEXPECT_FAIL("", "the export dialog came with nothing scripted", Continue);
    const bool confirmed = dialog.editor()(state);
    QVERIFY(!confirmed);
    QVERIFY(state.putToFtp);
    QCOMPARE(dialog.asked, QStringList{QStringLiteral("exportdialog|1|")});

    TSearchController controller;
    PickerScript picker;
    QEXPECT_FAIL("", "the picker came with nothing scripted", Continue);
    const bool chosen = controller.Execute(picker.searchPicker());
    QVERIFY(!chosen);
    QCOMPARE(picker.asked, QStringList{QStringLiteral("search|0|")});
}

void TestDialogScripts::leftoverAnswerFailsWhenScriptGoes()
{
    QEXPECT_FAIL("", "the export dialog was never asked for", Continue);
    {
        ExportDialogScript dialog;
        dialog.answer(true, true);
    }
    QVERIFY(true);
}

void TestDialogScripts::scriptedAnswersArePlayed()
{
    ExportDialogScript dialog;
    dialog.answer(false, true);
    dialog.answer(true, false);
    const ExportDialogEditor editor = dialog.editor();
    ExportDialogState state;
    QVERIFY(!editor(state));
    QVERIFY(state.putToFtp);
    QVERIFY(editor(state));
    QVERIFY(!state.putToFtp);
    QCOMPARE(dialog.asked, (QStringList{QStringLiteral("exportdialog|0|"), QStringLiteral("exportdialog|1|")}));
    QVERIFY(dialog.verifyAllUsed());
}

void TestDialogScripts::modalScriptPlaysOnItsWindowOnly()
{
    // A window of the right class but another name is left alone (and closed once the time is up).
    QDialog other;
    other.setObjectName(QStringLiteral("other"));
    QDialog wanted;
    wanted.setObjectName(QStringLiteral("wanted"));
    int played = 0;
    const auto script = ModalDialogScript::expect<QDialog>(QStringLiteral("wanted"), [&played](QDialog *shown) {
        ++played;
        QCOMPARE(shown->objectName(), QStringLiteral("wanted"));
        shown->accept();
    });
    QTimer::singleShot(50, &other, [&other] { other.reject(); });
    QCOMPARE(other.exec(), int(QDialog::Rejected));
    QCOMPARE(played, 0);
    QVERIFY(!script->shown());

    QCOMPARE(wanted.exec(), int(QDialog::Accepted));
    QVERIFY(script->verifyShown());
    QCOMPARE(played, 1);
}

void TestDialogScripts::modalWindowThatNeverShowsFails()
{
    const auto script = ModalDialogScript::expect<QDialog>(QStringLiteral("never"), [](QDialog *shown) {
        shown->accept();
    }, 50);
    QEXPECT_FAIL("", "the window never showed", Continue);
    const bool shown = script->verifyShown();
    QVERIFY(!shown);
}

void TestDialogScripts::unexpectedModalWindowIsClosedAndFails()
{
    const auto script = ModalDialogScript::expect<QDialog>(QStringLiteral("wanted"), [](QDialog *shown) {
        shown->accept();
    }, 50);
    QDialog stray;
    stray.setObjectName(QStringLiteral("stray"));
    QEXPECT_FAIL("", "another window came instead", Continue);
    // Would wait for a person forever; the script closes it once its time is up.
    QCOMPARE(stray.exec(), int(QDialog::Rejected));
    QVERIFY(!script->shown());
    QVERIFY(!script->verifyShown());
}

QTEST_MAIN(TestDialogScripts)
#include "tst_dialogscripts.moc"
