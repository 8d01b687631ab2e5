// "Пробное прохождение" as an author uses it: keys and buttons typed into the window, and what
// the window then shows.

#include "controllerfixture.h"

#include "core/flow/walkcontentreader.h"
#include "core/interchange/testxmlimport.h"
#include "ui/flow/walkwindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class TestWalkWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void walkedByKeys();
    void genderShowsItsTexts_data();
    void genderShowsItsTexts();

private:
    template <typename T>
    T *child(const char *name) const
    {
        T *found = m_window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no %s in the walk window", name);
        return found;
    }
    QStringList items(const char *list) const;
    // Alt and a letter, as a person reaches a button by its underlined letter.
    void alt(QChar letter);
    void choose(const char *option);
    void enter() { QTest::keyClick(m_window.get(), Qt::Key_Return); }

    std::unique_ptr<WalkWindow> m_window;
};

void TestWalkWindow::init()
{
    ControllerFixture fixture;
    QVERIFY(TestXmlImport::ImportTestXml(fixture.controller(), fixture.prompts(), QStringLiteral(KV_TEST_DATA "/walk/walk.xml")));
    m_window = std::make_unique<WalkWindow>(WalkContentReader::read(fixture.controller().database()));
    m_window->show();
    // Underlined letters answer in the active window only.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestWalkWindow::cleanup()
{
    m_window.reset();
}

QStringList TestWalkWindow::items(const char *list) const
{
    QStringList texts;
    auto *widget = child<QListWidget>(list);
    for (int i = 0; i < widget->count(); ++i)
        texts << widget->item(i)->text();
    return texts;
}

void TestWalkWindow::alt(QChar letter)
{
    // The test library's keyClick takes Latin letters only.
    QTest::sendKeyEvent(QTest::Click, m_window.get(), Qt::Key(letter.toUpper().unicode()), QString(letter.toLower()),
                        Qt::AltModifier);
}

// The option gets the focus and the space bar, as a keyboard user picks it.
void TestWalkWindow::choose(const char *option)
{
    auto *button = child<QAbstractButton>(option);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

void TestWalkWindow::walkedByKeys()
{
    auto *group = child<QLabel>("lblGroup");
    auto *next = child<QPushButton>("btnNext");
    auto *finish = child<QPushButton>("btnFinish");
    QCOMPARE(group->text(), QStringLiteral("Группа 1"));
    QVERIFY(!next->isEnabled());
    QVERIFY(!child<QPushButton>("btnBack")->isEnabled());
    QVERIFY(child<QLabel>("lblRule")->text().contains(QStringLiteral("первого из них по порядку вопросов")));

    choose("option1");
    QVERIFY(next->isEnabled());
    enter();
    QCOMPARE(group->text(), QStringLiteral("Группа 1101: Сфера"));
    choose("option1");
    alt(QChar(0x0414)); // Д: "Далее"
    // A button reached by its letter clicks itself a moment later, as it shows the press.
    QTRY_COMPARE(group->text(), QStringLiteral("Группа 2000: Первая"));
    QCOMPARE(child<QLabel>("lblInstruction")->text(), QStringLiteral("Ответьте честно"));

    // Two chosen options jump: the first in question order wins, and the window says where.
    choose("option3");
    QVERIFY(child<QLabel>("lblNext")->text().contains(QStringLiteral("2003")));
    choose("option1");
    QVERIFY2(child<QLabel>("lblNext")->text().contains(QStringLiteral("группу 2002")), qPrintable(child<QLabel>("lblNext")->text()));
    enter();
    QCOMPARE(group->text(), QStringLiteral("Группа 2002: Третья"));
    QCOMPARE(items("lstAssignments"), (QStringList{QStringLiteral("current_goal = g"), QStringLiteral("cats = 1")}));
    choose("option1");
    QCOMPARE(items("lstAssignments"), (QStringList{QStringLiteral("current_goal = g"), QStringLiteral("cats = 2")}));

    // Back: the group as it was left, and what came after it forgotten.
    alt(QChar(0x041D)); // Н: "Назад"
    QTRY_COMPARE(group->text(), QStringLiteral("Группа 2000: Первая"));
    QVERIFY(child<QRadioButton>("option1")->isChecked());
    QVERIFY(child<QCheckBox>("option3")->isChecked());
    QCOMPARE(items("lstAssignments"), (QStringList{QStringLiteral("current_goal = g"), QStringLiteral("cats = 1")}));

    // "Нет" takes the choice from "Да"; "Собак" jumps now.
    choose("option2");
    QVERIFY(!child<QRadioButton>("option1")->isChecked());
    enter();
    QCOMPARE(group->text(), QStringLiteral("Группа 2003: Последняя (здесь можно завершить тест)"));
    QCOMPARE(items("lstPath"), (QStringList{QStringLiteral("группа 1: Выберите, пожалуйста, интересующую Вас сферу:"),
                                            QStringLiteral("группа 1101: Сфера"), QStringLiteral("группа 2000: Первая"),
                                            QStringLiteral("группа 2003: Последняя")}));
    QVERIFY(!next->isEnabled());
    QVERIFY(finish->isEnabled());
    enter(); // "Завершить" is the default now
    const QString results = child<QPlainTextEdit>("txtResults")->toPlainText();
    QVERIFY2(child<QPlainTextEdit>("txtResults")->isVisible(), qPrintable(results));
    QVERIFY2(results.contains(QStringLiteral("  Общительность: Замкнутый.")), qPrintable(results));
    QVERIFY(results.contains(QStringLiteral("вычисляется на сервере (calc): t = kv_touch(1)")));

    // Back from the results to the last group.
    alt(QChar(0x041D));
    QTRY_VERIFY(!child<QPlainTextEdit>("txtResults")->isVisible());
    QCOMPARE(group->text(), QStringLiteral("Группа 2003: Последняя (здесь можно завершить тест)"));
}

void TestWalkWindow::genderShowsItsTexts_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("maleOnly");
    QTest::newRow("мужской") << QChar(0x041C) << "Любите кошек?" << "Да" << "Что ещё?";
    QTest::newRow("женский") << QChar(0x0416) << "Любите ли вы кошек?" << "Да, очень" << "Что ещё?";
}

void TestWalkWindow::genderShowsItsTexts()
{
    QFETCH(QChar, letter);
    QFETCH(QString, question);
    QFETCH(QString, option);
    QFETCH(QString, maleOnly);
    // To group 2000 first, then the gender changes while the group is shown.
    choose("option1");
    enter();
    choose("option1");
    enter();
    if (letter == QChar(0x041C)) {
        alt(QChar(0x0416));
        QTRY_VERIFY(child<QRadioButton>("rbFemale")->isChecked());
    }
    alt(letter);
    QTRY_COMPARE(child<QGroupBox>("question1")->title(), question);
    QCOMPARE(child<QAbstractButton>("option1")->text(), option);
    // A text blank in the gender shows in the other.
    QCOMPARE(child<QGroupBox>("question2")->title(), maleOnly);
}

QTEST_MAIN(TestWalkWindow)
#include "tst_walkwindow.moc"
