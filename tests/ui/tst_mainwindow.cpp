/*
 * Builds the main window, the settings dialog, the startup sequence and the splash picture in a
 * temporary folder, then checks what the user would see and what is left on disk. init() replaces
 * the folder before each test, and makeWindow() opens a window on it, so two windows made one
 * after the other in a test share the same files. Questions and messages go to a ScriptedPrompts
 * object, which records them in `asked` as text with the parts split by "|". A modal dialog holds
 * up the command that opens it, so its script has to be set before that command is called.
 */
#include "scratchhome.h"
#include "ui/app/frmmain.h"
#include "ui/app/frmsettings.h"
#include "ui/app/frmsplash.h"
#include "ui/app/startup.h"
#include "ui/common/dialogstyle.h"

#include "core/platform/singleinstance.h"
#include "modaldialogscript.h"
#include "scriptedprompts.h"
#include "testfolder.h"
#include "widgetlookup.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>
#include <QToolBox>
#include <QTreeView>
#include <QSpinBox>
#include <QSplitter>
#include <QtTest>

namespace {

// Runs `act` on the settings dialog as soon as it is shown modally.
std::unique_ptr<ModalDialogScript> whenSettingsDialogShows(std::function<void(TfrmSettings *)> act)
{
    // The caller keeps the returned handle until the dialog has closed and then calls
    // verifyShown(). Without that call a dialog that never opened would go unnoticed, because the
    // checks inside `act` would simply not run.
    return ModalDialogScript::expect<TfrmSettings>(QStringLiteral("frmSettings"), act);
}

}

// Qt Test runs the private slots in the order they are declared, with init() before each test and
// before each data row. A slot whose name ends in _data fills the table for the test it is named
// after.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startsInSchemeModeWithHiddenButtons();
    void toolbarButtonsInOrder();
    void everyCommandStaysInSightAtAnyWidth_data();
    void everyCommandStaysInSightAtAnyWidth();
    void windowLargerThanTheScreenIsMadeToFit();
    void settingsDialogSavesOnlyOnSave();
    void closingSavesSettings();
    void theWindowOpensWhereItWasLeft();
    void garbageDatabaseShowsControllerErrorAndWindowCloses();
    void importFlagIsTakenByTheFirstShow();
    void importSwitchRule_data();
    void importSwitchRule();
    void secondCopyIsRefused();
    void startupMakesTheWindowAndDropsTheSplash();
    void splashDrawsTheResourcePicture();

private:
    // Returns a store on the current test's folder, so a test can load the saved settings without
    // asking the window for them.
    ExportSettingsStore store() const { return m_folder->settingsStore(); }
    // The window works with the caller's prompts object, and the tests read `asked` from it
    // afterwards. Declare the prompts before the window, so that they are destroyed after it.
    std::unique_ptr<TfrmMain> makeWindow(ScriptedPrompts &prompts)
    {
        return std::make_unique<TfrmMain>(prompts, m_folder->path(), store());
    }

    // Holds the files of the running test: the database, settings.ini and the export folder.
    std::unique_ptr<TestFolder> m_folder;
};

void TestMainWindow::init()
{
    // The assignment also destroys the folder of the previous test. Windows are locals of the
    // tests, so none is still using it by then.
    m_folder = std::make_unique<TestFolder>();
}

void TestMainWindow::startsInSchemeModeWithHiddenButtons()
{
    ScriptedPrompts prompts;
    auto w = makeWindow(prompts);
    w->show();
    // Showing a window takes effect through events, so visibility and size are checked after it
    // has really been exposed.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));

    QVERIFY(prompts.asked.isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("Квизмара"));
    QCOMPARE(w->size(), QSize(1100, 679));
    // The database was made by the window: secondCopyIsRefused, where no window is built, finds no
    // such file in its folder.
    QVERIFY(QFile::exists(m_folder->databasePath()));
    QVERIFY(QDir(m_folder->file(QStringLiteral("export"))).exists());
    QVERIFY(w->Controller());

    // An action and its toolbar button share one object name and are told apart by the type asked
    // for. Both have to be hidden.
    for (const char *name : {"btnImport", "btnBack", "btnNext"}) {
        auto *action = child<QAction>(w.get(), name);
        QVERIFY2(action && !action->isVisible(), name);
        auto *button = child<QWidget>(w.get(), name);
        QVERIFY2(button && !button->isVisible(), name);
    }
    // Every button fits the window's width: none is pushed into the toolbar's overflow.
    for (const char *name : {"btnUndo", "btnRedo", "btnCheck", "AdvToolBarButton6", "AdvToolBarButton8"})
        QVERIFY2(child<QWidget>(w.get(), name)->isVisible(), name);

    auto *nav = child<QToolBox>(w.get(), QStringLiteral("AdvNavBar1"));
    QCOMPARE(nav->count(), 3);
    QCOMPARE(nav->itemText(0), QStringLiteral("Словари"));
    QCOMPARE(nav->itemText(1), QStringLiteral("Содержание"));
    QCOMPARE(nav->itemText(2), QStringLiteral("Схема"));
    QCOMPARE(nav->currentIndex(), 2);
    auto *vst = child<QTreeView>(w.get(), QStringLiteral("vst"));
    QVERIFY(vst->isVisible());
    // The tree is a single widget that moves between the navigation panels: in scheme mode it sits
    // here, in content mode under AdvNavBarPanel1.
    QVERIFY(child<QWidget>(w.get(), QStringLiteral("AdvNavBarPanel2"))->isAncestorOf(vst));

    QVERIFY(child<QWidget>(w.get(), QStringLiteral("pnlScheme"))->isVisible());
    for (const char *name : {"pnlContent_motivation", "pnlContent_target", "pnlContent_group", "pnlFuncEditor",
                             "pnlQuestionTypes"}) {
        // The other pages exist from the start as hidden descendants of pnlClient, so a lookup by
        // name finds them in whatever mode the window is.
        QWidget *page = child<QWidget>(w.get(), name);
        QVERIFY2(!page->isVisible(), name);
        QVERIFY(child<QWidget>(w.get(), QStringLiteral("pnlClient"))->isAncestorOf(page));
    }
}

void TestMainWindow::toolbarButtonsInOrder()
{
    ScriptedPrompts prompts;
    auto w = makeWindow(prompts);
    QStringList captions;
    // Joining name and caption lets one comparison check order, names and texts, and also that
    // nothing extra was added: a plain separator would come out as a bare "=". actions() includes
    // hidden actions, so btnBack, btnNext and btnImport appear in the list and the window need not
    // be shown.
    for (QAction *a : child<QToolBar>(w.get(), QStringLiteral("AdvMainToolBar"))->actions())
        captions << a->objectName() + QLatin1Char('=') + a->text();
    QCOMPARE(captions, (QStringList{"btnBack=Назад", "btnNext=Вперед", "btnUndo=Отменить", "btnRedo=Повторить",
                                    "btnFind=Поиск", "AdvToolBarButton3=Добавить",
                                    "AdvToolBarButton2=Вложить", "AdvToolBarButton1=Удалить",
                                    "AdvToolBarButton9=Переименовать", "AdvToolBarButton4=Общности", "btnCheck=Проверка",
                                    "btnImport=Импорт", "btnDocument=Документ", "AdvToolBarButton6=Экспорт",
                                    "btnSetup=Настройки", "AdvToolBarButton8=Выход"}));
}

void TestMainWindow::everyCommandStaysInSightAtAnyWidth_data()
{
    // `captions` tells whether "AdvToolBarButton8" is expected to keep its text beside the icon at
    // that size: yes at 1100 and 1600 wide, no at 800 and 640.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("captions");
    QTest::newRow("as it opens") << QSize(1100, 679) << true;
    QTest::newRow("800 x 600") << QSize(800, 600) << false;
    QTest::newRow("640 x 480") << QSize(640, 480) << false;
    QTest::newRow("wide") << QSize(1600, 900) << true;
}

// However narrow the window, every command of the toolbar has its button in sight (captions
// give way to icons, tooltips keep the names), and the scheme tree keeps a readable width.
void TestMainWindow::everyCommandStaysInSightAtAnyWidth()
{
    QFETCH(QSize, size);
    QFETCH(bool, captions);
    ScriptedPrompts prompts;
    auto w = makeWindow(prompts);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->resize(size);
    QTRY_COMPARE(w->size(), size);
    auto *toolbar = child<QToolBar>(w.get(), "AdvMainToolBar");
    // The toolbar may lay itself out again through posted events once the new size is there, so
    // these are handled before the buttons are measured.
    QCoreApplication::processEvents();
    for (QAction *action : toolbar->actions()) {
        // isVisible() of an action says whether the command is offered, not whether its button
        // fits. The commands hidden at the start, such as btnBack, are skipped here.
        if (!action->isVisible() || action->isSeparator())
            continue;
        // A button pushed into the overflow is hidden by the toolbar, which the visibility check
        // catches; one cut off at the edge is caught by the geometry check. The button's geometry
        // is relative to the toolbar, hence the comparison with the toolbar's own rect().
        QWidget *button = toolbar->widgetForAction(action);
        QVERIFY2(button && button->isVisible(), qPrintable(action->objectName()));
        QVERIFY2(toolbar->rect().contains(button->geometry()), qPrintable(action->objectName()));
        QVERIFY2(!action->toolTip().isEmpty(), qPrintable(action->objectName()));
    }
    QCOMPARE(child<QToolButton>(toolbar, "AdvToolBarButton8")->toolButtonStyle() == Qt::ToolButtonTextBesideIcon,
             captions);
    // btnUndo shows an icon alone in all four sizes, unlike the buttons whose caption comes and
    // goes.
    QCOMPARE(child<QToolButton>(toolbar, "btnUndo")->toolButtonStyle(), Qt::ToolButtonIconOnly);
    auto *tree = child<QWidget>(w.get(), "vst");
    QVERIFY2(tree->width() >= 180, qPrintable(QString::number(tree->width())));
    // mapTo() turns the tree's corner into window coordinates, so a tree wide enough but pushed
    // past the window's edge fails as well.
    QVERIFY(w->rect().contains(tree->mapTo(w.get(), tree->rect().bottomRight())));
}

void TestMainWindow::windowLargerThanTheScreenIsMadeToFit()
{
    // The available geometry leaves out areas such as a taskbar, so its top left corner need not
    // be (0, 0).
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(screen.width() + 300, screen.height() + 200);
    DialogStyle::centreOnScreen(&window);
    // The window is never shown and so has no frame yet, which lets pos() be compared directly
    // with the corner of the screen area.
    QCOMPARE(window.size(), screen.size());
    QCOMPARE(window.pos(), screen.topLeft());
    // A window that fits keeps its size and is centred.
    window.resize(400, 300);
    DialogStyle::centreOnScreen(&window);
    QCOMPARE(window.size(), QSize(400, 300));
    // QRect::center() works in whole pixels. On a screen 800 wide, from 0 to 799, the centre is
    // 399; a window 400 wide has to start at 200 and end at 599, and (200 + 599) / 2 is 399 again.
    QCOMPARE(window.geometry().center(), screen.center());
}

void TestMainWindow::settingsDialogSavesOnlyOnSave()
{
    ScriptedPrompts prompts;
    auto w = makeWindow(prompts);
    // Changed in memory and not saved. It must still be there after the cancelled dialog and reach
    // the file with the confirmed one.
    w->workspace().settings().PutToFTP = false;

    // First pass: a field is changed and the dialog cancelled, so neither the settings in memory
    // nor the disk may show the new text.
    auto dialog = whenSettingsDialogShows([](TfrmSettings *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("Настройки"));
        QCOMPARE(d->findChild<QLineEdit *>("edtFTPPassword")->echoMode(), QLineEdit::Password);
        d->findChild<QLineEdit *>("edtFTPServer")->setText(QStringLiteral("changed"));
        d->findChild<QPushButton *>("btnCancel")->click();
    });
    // Returns after the script has closed the dialog, so the result can be checked straight away.
    w->btnSetupClick();
    QVERIFY(dialog->verifyShown());
    QCOMPARE(w->workspace().settings().FTPServer, QString());
    // No settings file at all yet, which also shows that merely opening the window does not write
    // one.
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("settings.ini"))));

    dialog = whenSettingsDialogShows([](TfrmSettings *d) {
        d->findChild<QLineEdit *>("edtFTPServer")->setText(QStringLiteral("ftp.host:21"));
        d->findChild<QLineEdit *>("edtFTPPath")->setText(QStringLiteral("/www/test"));
        d->findChild<QLineEdit *>("edtFTPLogin")->setText(QStringLiteral("login"));
        d->findChild<QLineEdit *>("edtFTPPassword")->setText(QStringLiteral("pw-123"));
        // The copies kept, typed over the default as a person does.
        auto *copies = d->findChild<QSpinBox *>("seKeptCopies");
        QCOMPARE(copies->value(), 10);
        copies->setFocus();
        // Without the selection the typed digits would join the 10 already in the box instead of
        // replacing it.
        copies->selectAll();
        QTest::keyClicks(copies, QStringLiteral("25"));
        d->findChild<QPushButton *>("btnOk")->click();
    });
    w->btnSetupClick();
    QVERIFY(dialog->verifyShown());
    const ExportSettings saved = store().load();
    QCOMPARE(saved.FTPServer, QStringLiteral("ftp.host:21"));
    QCOMPARE(saved.FTPPath, QStringLiteral("/www/test"));
    QCOMPARE(saved.FTPLogin, QStringLiteral("login"));
    QCOMPARE(saved.FTPPassword, QStringLiteral("pw-123"));
    QCOMPARE(saved.KeptCopies, 25);
    QCOMPARE(saved.PutToFTP, false);  // kept as it was, not part of this dialog
    // The window must go on with the same settings that were written; a field stored but not taken
    // over in memory would show up here.
    QCOMPARE(w->workspace().settings(), saved);
}

// The author's size, place and tree width come back at the next start; a first start opens
// at the window's own size.
void TestMainWindow::theWindowOpensWhereItWasLeft()
{
    // Declared outside the inner block because both windows use it.
    ScriptedPrompts prompts;
    {
        // The first window ends by leaving this block, without a call to close(). Its size, place
        // and splitter must therefore be stored by the time it is destroyed.
        auto w = makeWindow(prompts);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->size(), QSize(1100, 679));
        w->setGeometry(QRect(QPoint(40, 30), QSize(900, 640)));
        auto *splitter = child<QSplitter>(w.get(), "Splitter1");
        splitter->setSizes({330, splitter->width() - 330});
        QTRY_COMPARE(w->size(), QSize(900, 640));
        // Checked before the window goes, so that a failure further down points at storing or
        // restoring and not at setting the width.
        QCOMPARE(splitter->sizes().first(), 330);
    }
    auto w = makeWindow(prompts);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->size(), QSize(900, 640));
    QCOMPARE(w->geometry().topLeft(), QPoint(40, 30));
    QCOMPARE(child<QSplitter>(w.get(), "Splitter1")->sizes().first(), 330);
    QVERIFY(prompts.asked.isEmpty());
}

void TestMainWindow::closingSavesSettings()
{
    ScriptedPrompts prompts;
    {
        // The window has to be gone before the file is read and a second window is built on the
        // same folder.
        auto w = makeWindow(prompts);
        w->workspace().settings().PutToFTP = false;
        w->show();
        child<QAction>(w.get(), QStringLiteral("AdvToolBarButton8"))->trigger();  // "Выход"
        QVERIFY(!w->isVisible());
    }
    // Reads the file directly and not through the store, which pins the key and the "0" written
    // for false. Changing either would cut off settings that users have already saved.
    QSettings raw(m_folder->file(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QCOMPARE(raw.value(QStringLiteral("Export/PutToFTP")).toString(), QStringLiteral("0"));
    auto next = makeWindow(prompts);
    QCOMPARE(next->workspace().settings().PutToFTP, false);
}

void TestMainWindow::garbageDatabaseShowsControllerErrorAndWindowCloses()
{
    {
        // Puts 3000 bytes that are no database where the window will look for one. The block
        // closes the file, and so writes it out, before the window opens it.
        QFile f(m_folder->databasePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'x'));
    }
    ScriptedPrompts prompts;
    auto w = makeWindow(prompts);
    QCOMPARE(prompts.asked,
             QStringList{"error|Ошибка|Ошибка инициализации контроллеров. Возможно, неверная версия базы данных."});
    QVERIFY(!w->Controller());

    // Without a controller every command on the content is off and asks nothing; the settings,
    // "Выход" and the scheme mode the window starts in are left.
    for (const char *name : {"btnFind", "AdvToolBarButton3", "AdvToolBarButton2", "AdvToolBarButton1",
                             "AdvToolBarButton9", "AdvToolBarButton4", "btnImport", "btnDocument",
                             "AdvToolBarButton6", "N21", "N1", "N2", "N3", "N23", "hotKeyFindGroup",
                             "hotKeyFindScale"}) {
        auto *action = child<QAction>(w.get(), name);
        QVERIFY2(!action->isEnabled(), name);
        // Triggering the disabled command as well shows that nothing behind it runs: the count
        // below stays at the one error message from the start.
        action->trigger();
    }
    QCOMPARE(prompts.asked.size(), 1);
    auto *nav = child<QToolBox>(w.get(), QStringLiteral("AdvNavBar1"));
    QVERIFY(!nav->isItemEnabled(TfrmMain::PanelDictionaries));
    QVERIFY(!nav->isItemEnabled(TfrmMain::PanelContent));
    QVERIFY(nav->isItemEnabled(TfrmMain::PanelScheme));
    QVERIFY(child<QAction>(w.get(), QStringLiteral("AdvToolBarButton8"))->isEnabled());
    const auto dialog = whenSettingsDialogShows([](TfrmSettings *d) {
        d->findChild<QPushButton *>("btnCancel")->click();
    });
    child<QAction>(w.get(), QStringLiteral("btnSetup"))->trigger();
    QVERIFY(dialog->verifyShown());

    w->setImportOnShow(true);  // "/import" has nothing to import into
    w->show();
    QVERIFY(child<QWidget>(w.get(), QStringLiteral("pnlScheme"))->isVisible());
    QCOMPARE(prompts.asked.size(), 1);
    QVERIFY(w->close());
    // The unreadable file must be left byte for byte as it was, since it may be the author's only
    // copy of something a different version can open.
    QFile f(m_folder->databasePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray(3000, 'x'));
}

void TestMainWindow::importFlagIsTakenByTheFirstShow()
{
    ScriptedPrompts prompts;
    auto w = makeWindow(prompts);
    // The window is on screen before the file dialog opens over it.
    bool windowShownFirst = false;
    // Runs at the moment the file is asked for, so it has to be set before show(). windowHandle()
    // is null until the native window exists, hence the first half of the test.
    prompts.onOpenFile = [&] { windowShownFirst = w->windowHandle() && w->windowHandle()->isExposed(); };
    w->setImportOnShow(true);
    w->show();
    // The flag is already cleared when show() returns, while the question for a file may come
    // later, which is why the next check waits for it.
    QVERIFY(!w->ImportOnShow());
    // The import command asked for its file; cancelling it left everything as it was.
    QTRY_COMPARE(prompts.asked, QStringList{"openfile|Файлы XML|*.xml|"});
    QVERIFY(windowShownFirst);
    // Showing the window a second time must not ask again, because the first show used up the
    // flag.
    w->hide();
    w->show();
    QCOMPARE(prompts.asked.size(), 1);
}

void TestMainWindow::importSwitchRule_data()
{
    // The rows pin down the rule: element 1, the one after the program name, has to be exactly
    // "/import". In {"kvizmara", "x", "/import"} element 1 is "x", so the answer is no, while
    // whatever follows a matching element 1 makes no difference.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("expected");
    QTest::newRow("switch") << QStringList{"kvizmara", "/import"} << true;
    QTest::newRow("no argument") << QStringList{"kvizmara"} << false;
    QTest::newRow("capitals") << QStringList{"kvizmara", "/IMPORT"} << false;
    QTest::newRow("trailing blank") << QStringList{"kvizmara", "/import "} << false;
    QTest::newRow("second argument") << QStringList{"kvizmara", "x", "/import"} << false;
    QTest::newRow("followed by more") << QStringList{"kvizmara", "/import", "file.xml"} << true;
}

void TestMainWindow::importSwitchRule()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, expected);
    QCOMPARE(Startup::importRequested(arguments), expected);
}

void TestMainWindow::secondCopyIsRefused()
{
    // The process number keeps the title apart from that of a program really running and from
    // other runs of this test at the same time.
    const QString title = QStringLiteral("Квизмара-test-") + QString::number(QCoreApplication::applicationPid());
    QVERIFY(SingleInstance::CheckSingleInstance(title));  // the "running copy"

    ScriptedPrompts prompts;
    Startup::Options options;
    options.title = title;
    options.folder = m_folder->path();
    options.splashPauseMs = 0;
    options.settingsStore = store();
    Startup startup(prompts, {"kvizmara", "/import"}, options);
    QVERIFY(!startup.prepare());
    QCOMPARE(prompts.asked,
             QStringList{"information|" + title + "|Программа уже запущена. Запуск второго экземпляра программы невозможен."});
    // The refusal comes before the folder is touched, so a second copy cannot interfere with the
    // database of the first.
    QVERIFY(!QFile::exists(m_folder->databasePath()));
    // A refused start gives 0, so the caller does not see it as a failure.
    QCOMPARE(startup.run(), 0);
}

void TestMainWindow::startupMakesTheWindowAndDropsTheSplash()
{
    ScriptedPrompts prompts;
    Startup::Options options;
    // A different title from the one in secondCopyIsRefused, whose claim may still be held by this
    // same process.
    options.title = QStringLiteral("Квизмара-start-") + QString::number(QCoreApplication::applicationPid());
    options.folder = m_folder->path();
    options.splashPauseMs = 0;
    options.settingsStore = store();
    Startup startup(prompts, {"kvizmara", "/import"}, options);
    auto main = startup.prepare();
    QVERIFY(main);
    // Showing the window takes this flag, so finding it still set means that prepare() hands the
    // window over unshown.
    QVERIFY(main->ImportOnShow());
    // The splash could be a child of the application or a window without a parent; this search
    // covers the first case and the loop below the second.
    QVERIFY(!qApp->findChild<TfrmSplash *>());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TfrmSplash *>(w));
    QVERIFY(QFile::exists(m_folder->databasePath()));
}

void TestMainWindow::splashDrawsTheResourcePicture()
{
    // Larger than the picture on all sides. From (10, 10) it covers x 10 to 509 and y 10 to 308,
    // so (5, 5) and (515, 315) lie outside and (20, 20) inside.
    QImage canvas(520, 320, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QVERIFY(DrawResourceJpeg(QStringLiteral("SPLASH_JPG"), &canvas, 10, 10));
    // Drawn at (10, 10) with its own 500 x 299 size: the margins stay black, the inside is not.
    QCOMPARE(canvas.pixel(5, 5), QColor(Qt::black).rgb());
    QCOMPARE(canvas.pixel(515, 315), QColor(Qt::black).rgb());
    QVERIFY(canvas.pixel(20, 20) != QColor(Qt::black).rgb());
    // An unknown name is reported by the return value, so a caller can go on without a picture.
    QVERIFY(!DrawResourceJpeg(QStringLiteral("NO_SUCH_JPG"), &canvas, 0, 0));
}

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included at its
// end for the test to link.
KV_WIDGET_TEST_MAIN_WITH_SCRATCH_HOME(TestMainWindow)

#include "tst_mainwindow.moc"
