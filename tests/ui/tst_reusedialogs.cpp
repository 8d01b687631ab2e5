#include "keyboardtyping.h"
#include "modaldialogscript.h"
#include "scratchhome.h"
#include "schemefixture.h"
#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include "ui/app/frmmain.h"
#include "ui/common/uiprompts.h"

#include "core/editor/tmotivationcontroller.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolBox>
#include <QTreeView>
#include <QtTest>

#include <memory>

// The small questions the editor asks while content is reused (which answer set, where to save)
// and the dialogs it shows for them, as the author meets them: chosen and cancelled by keyboard.
class TestReuseDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answerSetIsChosenFromTheOffered_data();
    void answerSetIsChosenFromTheOffered();
    void choiceBoxByKeyboard_data();
    void choiceBoxByKeyboard();
    void saveBoxOffersEveryKindOfFile();
    void tableExportAsksWhereToSave_data();
    void tableExportAsksWhereToSave();

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<TfrmMain> m_w;

    TMotivationController &c() { return *m_w->Controller(); }
    template <class T = QWidget>
    T *named(const QString &name) { return child<T>(m_w.get(), name); }
    QStringList rows(const QByteArray &statement) { return TestFolder::rows(m_folder->databasePath(), statement); }
    void openMainWindow();
    // The group's page with a question of its question tree focused.
    void focusQuestion(int group, int question);
};

void TestReuseDialogs::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_prompts = std::make_unique<ScriptedPrompts>();
}

void TestReuseDialogs::cleanup()
{
    m_w.reset();
}

void TestReuseDialogs::openMainWindow()
{
    m_folder->makeDatabase(QString::fromUtf8(SchemeFixture::Script));
    m_w = std::make_unique<TfrmMain>(*m_prompts, m_folder->path(), m_folder->settingsStore());
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w.get()));
}

void TestReuseDialogs::focusQuestion(int group, int question)
{
    named<QToolBox>("AdvNavBar1")->setCurrentIndex(TfrmMain::PanelContent);
    c().focusNode(c().schemeTree().findFirst(SchemeNodeData::Group, group));
    const QModelIndex row = c().questionTree().findRow(RQuestionTreeRow::Question, question);
    QVERIFY(row.isValid());
    named<QTreeView>("vdtQEditor")->setCurrentIndex(row);
}

void TestReuseDialogs::answerSetIsChosenFromTheOffered_data()
{
    // What the author picks from the offered sets; nothing is a cancel.
    QTest::addColumn<std::optional<QString>>("choice");
    QTest::addColumn<QStringList>("answersAfter");
    QTest::newRow("second set") << std::optional<QString>(QStringLiteral("Шкала Б"))
                                << QStringList{QStringLiteral("d"), QStringLiteral("a")};
    QTest::newRow("cancelled") << std::optional<QString>() << QStringList{QStringLiteral("d")};
}

void TestReuseDialogs::answerSetIsChosenFromTheOffered()
{
    QFETCH(std::optional<QString>, choice);
    QFETCH(QStringList, answersAfter);
    openMainWindow();
    // Two sets of different answers ("a" and "b"), saved under names out of order.
    const QList<std::pair<int, QString>> saved{{1000, QStringLiteral("Шкала Б")}, {1001, QStringLiteral("Шкала А")}};
    for (const auto &[question, name] : saved) {
        focusQuestion(100, question);
        m_prompts->inputs.enqueue(name);
        named<QAction>("mnuQSaveAnswerSet")->trigger();
    }
    QCOMPARE(m_prompts->ofKind(QStringLiteral("error")), QStringList());

    focusQuestion(200, 2000);
    m_prompts->choices.enqueue(choice);
    named<QAction>("mnuQApplyAnswerSet")->trigger();

    const QStringList asked = m_prompts->ofKind(QStringLiteral("choose"));
    QCOMPARE(asked.size(), 1);
    QVERIFY2(asked.first().startsWith(QStringLiteral("choose|Набор ответов|Применить набор ответов:|")),
             qPrintable(asked.first()));
    // Both sets offered, the first of the list chosen at first.
    const QStringList offered = asked.first().section(QLatin1Char('|'), 3, 3).split(QLatin1Char(';'));
    QCOMPARE(QSet<QString>(offered.begin(), offered.end()),
             (QSet<QString>{QStringLiteral("Шкала А"), QStringLiteral("Шкала Б")}));
    QCOMPARE(asked.first().section(QLatin1Char('|'), 4), offered.first());
    QCOMPARE(rows("select vcMale from answers where iQuestionID = 2000 order by iOrder"), answersAfter);
    QCOMPARE(m_prompts->ofKind(QStringLiteral("error")), QStringList());
}

void TestReuseDialogs::choiceBoxByKeyboard_data()
{
    // Keys pressed in the box's list, and what the box gives back.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<std::optional<QString>>("chosen");
    QTest::newRow("Enter takes the first offered") << QList<int>{Qt::Key_Return}
                                                   << std::optional<QString>(QStringLiteral("Второй"));
    QTest::newRow("arrow then Enter") << QList<int>{Qt::Key_Down, Qt::Key_Return}
                                      << std::optional<QString>(QStringLiteral("Третий"));
    QTest::newRow("Escape cancels") << QList<int>{Qt::Key_Down, Qt::Key_Escape} << std::optional<QString>();
}

void TestReuseDialogs::choiceBoxByKeyboard()
{
    QFETCH(QList<int>, keys);
    QFETCH(std::optional<QString>, chosen);
    QString label, accessibleName, caption;
    bool focused = false;
    const auto box = ModalDialogScript::expect<QInputDialog>(QStringLiteral("dlgChooseItem"), [&](QInputDialog *dialog) {
        caption = dialog->windowTitle();
        label = child<QLabel>(dialog, QString())->text();
        auto *list = child<QComboBox>(dialog, "cbItems");
        accessibleName = list->accessibleName();
        focused = list->hasFocus() || QApplication::focusWidget() == list;
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    UiPrompts prompts;
    const std::optional<QString> result =
        prompts.chooseItem(QStringLiteral("Набор ответов"), QStringLiteral("Применить набор ответов:"),
                           {QStringLiteral("Первый"), QStringLiteral("Второй"), QStringLiteral("Третий")}, 1);
    QVERIFY(box->verifyShown());
    QCOMPARE(caption, QStringLiteral("Набор ответов"));
    QCOMPARE(label, QStringLiteral("Применить набор ответов:"));
    QCOMPARE(accessibleName, label);
    QVERIFY(focused);
    QCOMPARE(result, chosen);
}

void TestReuseDialogs::saveBoxOffersEveryKindOfFile()
{
    const QString path = m_folder->file(QStringLiteral("picture.png"));
    QString caption;
    QStringList kinds;
    QStringList suggested;
    const auto box = ModalDialogScript::expect<QFileDialog>(QString(), [&](QFileDialog *dialog) {
        caption = dialog->windowTitle();
        kinds = dialog->nameFilters();
        suggested = dialog->selectedFiles();
        // The name typed over the one suggested, and Enter.
        auto *name = child<QLineEdit>(dialog, "fileNameEdit");
        name->selectAll();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    UiPrompts prompts;
    const QString chosen = prompts.saveFileName(QStringLiteral("Сохранить карту переходов"),
                                                QStringLiteral("Рисунок SVG|*.svg|Рисунок PNG|*.png"),
                                                QStringLiteral("карта.svg"));
    QVERIFY(box->verifyShown());
    QCOMPARE(caption, QStringLiteral("Сохранить карту переходов"));
    QCOMPARE(kinds, (QStringList{QStringLiteral("Рисунок SVG (*.svg)"), QStringLiteral("Рисунок PNG (*.png)")}));
    QCOMPARE(suggested.size(), 1);
    QVERIFY2(suggested.first().endsWith(QStringLiteral("/карта.svg")), qPrintable(suggested.first()));
    QCOMPARE(chosen, path);
}

void TestReuseDialogs::tableExportAsksWhereToSave_data()
{
    // The name given to the save question ("" cancels) and the file that is written then.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written");
    QTest::newRow("name without an extension") << "вопросы" << "вопросы.csv";
    QTest::newRow("cancelled") << "" << "";
}

void TestReuseDialogs::tableExportAsksWhereToSave()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    openMainWindow();
    m_prompts->saveFiles.enqueue(answer.isEmpty() ? QString() : m_folder->file(answer));
    named<QAction>("btnTableExport")->trigger();
    QCOMPARE(m_prompts->ofKind(QStringLiteral("savefile")),
             QStringList{QStringLiteral("savefile|Экспорт в таблицу|Таблицы CSV|*.csv|")});
    const QStringList files = QDir(m_folder->path()).entryList({QStringLiteral("*.csv")}, QDir::Files);
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    QCOMPARE(m_prompts->ofKind(QStringLiteral("error")), QStringList());
}

KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestReuseDialogs)
#include "tst_reusedialogs.moc"
