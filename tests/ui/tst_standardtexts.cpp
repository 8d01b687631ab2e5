/*
 * Checks texts that come from Qt and its translation: button captions before and after the Russian
 * texts are installed, and what a password field displays. The button tests read captions through
 * boxButton(), which builds a new box for every reading, and shown(), which strips the shortcut
 * mark. The password test types into the real settings dialog and compares the stored text with
 * the displayed one.
 */
#include "ui/app/frmsettings.h"

#include "core/platform/qttranslations.h"
#include "keyboardtyping.h"
#include "testfolder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Texts the program does not write itself: Qt's standard buttons in Russian, and the mask of
// the password field.
class TestStandardTexts : public QObject
{
    Q_OBJECT

private slots:
    void missingTranslationLeavesTheTextsAlone();
    void standardButtonsAreRussian_data();
    void standardButtonsAreRussian();
    void passwordShowsStars_data();
    void passwordShowsStars();
};

namespace {

// What a button shows, without its shortcut mark.
QString shown(const QAbstractButton *button)
{
    // A missing button yields a visible placeholder, so the comparison fails with a readable text
    // instead of dereferencing null.
    return button ? button->text().remove(QLatin1Char('&')) : QStringLiteral("(no button)");
}

QString boxButton(QDialogButtonBox::StandardButton which)
{
    QDialogButtonBox box(which);
    return shown(box.button(which));
}

}

void TestStandardTexts::missingTranslationLeavesTheTextsAlone()
{
    TestFolder empty;
    // The reference is whatever the button says now, not a fixed English word, so the test does
    // not depend on the language in force.
    const QString before = boxButton(QDialogButtonBox::Yes);
    QVERIFY(!QtTranslations::install(empty.path()));
    QCOMPARE(boxButton(QDialogButtonBox::Yes), before);
}

void TestStandardTexts::standardButtonsAreRussian_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    // The enum travels as an int, a type QFETCH knows without registration.
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << QStringLiteral("Да");
    QTest::newRow("No") << int(QDialogButtonBox::No) << QStringLiteral("Нет");
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Отмена");
}

void TestStandardTexts::standardButtonsAreRussian()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    // Static because this function runs once per data row: the translation is installed on the
    // first row and the outcome is reused, so a failure fails all three rows.
    static const bool installed = QtTranslations::install();
    QVERIFY(installed);
    const auto which = QDialogButtonBox::StandardButton(button);
    QCOMPARE(boxButton(which), text);
    // The confirmations' box takes the same texts.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Подтверждение"), QStringLiteral("Удалить запись?"),
                    QMessageBox::StandardButton(button));
    QCOMPARE(shown(box.button(QMessageBox::StandardButton(button))), text);
}

void TestStandardTexts::passwordShowsStars_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("latin") << QStringLiteral("pw-123");
    QTest::newRow("cyrillic") << QStringLiteral("пароль");
}

void TestStandardTexts::passwordShowsStars()
{
    QFETCH(QString, typed);
    TfrmSettings dialog;
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edtFTPPassword"));
    QVERIFY(edit);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    edit->setFocus();
    typeText(edit, typed);
    QCOMPARE(edit->text(), typed);
    // One star per character, not per byte: "пароль" gives six, just as "pw-123" does.
    QCOMPARE(edit->displayText(), QString(typed.size(), QLatin1Char('*')));
    // The other fields show what is typed.
    auto *login = dialog.findChild<QLineEdit *>(QStringLiteral("edtFTPLogin"));
    login->setText(typed);
    QCOMPARE(login->displayText(), typed);
}

QTEST_MAIN(TestStandardTexts)
#include "tst_standardtexts.moc"
