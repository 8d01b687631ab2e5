/*
 * Qt Test cases drive three windows through their public entry points: the step progress window,
 * the delayed wait window and the modal error list. Wait window tests swap the clock for fakeNow,
 * so elapsed time is set by assignment while the form's own timer keeps ticking. The error list
 * blocks its caller, so a script registered beforehand acts inside the dialog and copies what it
 * sees into a SeenLog, which is checked after the call returns. The progress window is one
 * instance that stays alive between cases, whereas init and cleanup reset the clock, the wait
 * window and the save hook around each case.
 */
#include "ui/common/frmerrorlog.h"
#include "ui/common/frmwaitwind.h"
#include "ui/common/progressform.h"

#include "modaldialogscript.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Milliseconds on the clock that init installs. The lambda there reads this variable at each call,
// so an assignment in a test counts from the form's next reading.
qint64 fakeNow = 0;

// A part of a window, found by its object name as a person's tools would.
template <typename T>
T *part(QObject *owner, const char *name)
{
    // The search goes through nested children and must match both the type and the name, so
    // renaming an object or changing its class breaks the tests that look for it.
    T *found = owner->findChild<T *>(QLatin1String(name));
    // qFatal ends the whole test program instead of failing one case, which is why callers can use
    // the result without a null check.
    if (!found)
        qFatal("no %s in %s", name, qPrintable(owner->objectName()));
    return found;
}

// Runs what is already waiting in the event queue (queued hides, deferred deletes), and no
// timer's future.
void settle()
{
    // Handling one event may post another, for example a hide that leads to a deferred delete, so
    // one round is not enough. Deferred deletes are asked for by type because a plain pass can
    // leave them queued outside a running event loop.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Lets the wait window's timer tick n more times right away; how much time has passed is the
// fake clock's to say. False when the ticks never came.
bool letTicksPass(TprogressForm *form, int n)
{
    auto *timer = part<QTimer>(form, "Timer1");
    // Setting the interval on a running timer restarts it at the new rate. It is left at 1 ms, so
    // later waits on the same form go quickly too.
    timer->setInterval(1);
    int ticks = 0;
    const QMetaObject::Connection counting = QObject::connect(timer, &QTimer::timeout, [&ticks] { ++ticks; });
    // This runs the event loop and returns as soon as n ticks are counted; 5000 ms is just the
    // limit before giving up.
    const bool ticked = QTest::qWaitFor([&ticks, n] { return ticks >= n; }, 5000);
    // The lambda holds a reference to the local counter, and the timer outlives this function. A
    // connection left in place would write to a dead variable on the next tick.
    QObject::disconnect(counting);
    return ticked;
}

// Hidden windows are listed as well, so an empty result means that no such window exists, not
// merely that none is on screen.
QList<QWidget *> windowsNamed(const QString &name)
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            found << w;
    return found;
}

// Counts the times a widget was shown.
class ShowCounter : public QObject
{
public:
    // An event filter also catches a window that is shown and hidden again between two checks,
    // which looking at isVisible() would miss.
    explicit ShowCounter(QWidget *w) { w->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        // Returning false passes the event on, so the watched widget behaves as it would without
        // the counter.
        return false;
    }
};

// What a test saw inside the modal error list, gathered while it was open.
struct SeenLog
{
    // whenLogShown fills shown, title and lines; the other fields keep these defaults unless a
    // test's own body sets them. Since the flags start as false, a step that did not run fails its
    // check.
    bool shown = false;
    QString title;
    QStringList lines;
    bool visibleAfterSave = false;
    QString boxTitle;
    QString boxText;
};

// Runs the body once the modal error list is up, then closes it with its own button. Keep what it
// gives until the list has been shown: the test fails when it never was.
[[nodiscard]] std::unique_ptr<ModalDialogScript> whenLogShown(SeenLog &seen, std::function<void(TfrmErrorLog *)> body)
{
    // The script keeps a reference to seen but its own copy of body, so seen must outlive the
    // returned object. Create the script before calling ShowErrorLog, which does not return until
    // the list is closed.
    return ModalDialogScript::expect<TfrmErrorLog>(QStringLiteral("frmErrorLog"), [&seen, body](TfrmErrorLog *log) {
        seen.shown = true;
        // Title and lines are read before body runs, because body may change or close the list.
        seen.title = log->windowTitle();
        seen.lines = log->lines();
        body(log);
        // Closing the list is what lets the blocked ShowErrorLog call return. The check skips the
        // click when body has already closed it.
        if (log->isVisible())
            part<QPushButton>(log, "btnClose")->click();
    });
}

}

// Qt Test runs the private slots in the order declared here, with init and cleanup around each
// case and each data row; a slot ending in _data supplies the rows for its namesake.
// progressWorksBeforeCreate has to stay first among the progress tests: once another has made the
// window, its opening check that none exists would fail.
class TestProgressWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Progress window
    void progressWorksBeforeCreate();
    void progressStartStepDone();
    void stepShowsHiddenWindow();
    void finishedWindowHidesWhenShownAgain();

    // Wait window
    void waitWindowMadeHidden_data();
    void waitWindowMadeHidden();
    void waitWindowAppearsOnlyAfterDelay();
    void waitWindowAppearsWithRealClock();
    void shortWorkShowsNothing();
    void barMovesAndWraps();
    void secondShowReplacesFirst();
    void escapeEndsWaitAndEnablesMainWindow();
    void systemCloseRefused();
    void waitWindowGoesWithMainWindow();

    // Error list
    void emptyErrorListShowsNothing();
    void errorLinesInMemo_data();
    void errorLinesInMemo();
    void saveWritesWindows1251WithCrLf();
    void cancelledSaveWritesNothing();
    void failedSaveKeepsWindowOpen();
};

void TestProgressWindows::init()
{
    fakeNow = 0;
    TprogressForm::setClock([] { return fakeNow; });
}

void TestProgressWindows::cleanup()
{
    // cleanup also runs after a failed check has ended a test early, so a wait window left open
    // there does not leak into the next case. The queue is drained before the real clock comes
    // back.
    progressUnit::ShowWaitMessage(false, QString(), nullptr);
    settle();
    TprogressForm::setClock(nullptr);
    // The hooks set by the save tests refer to those tests' local variables, which are gone by
    // now, so the hook must be cleared before another case can call it.
    TfrmErrorLog::saveFileName = nullptr;
}

void TestProgressWindows::progressWorksBeforeCreate()
{
    // Runs first: nothing has made the window yet.
    QVERIFY(windowsNamed(QStringLiteral("frmWaitWind")).isEmpty());
    // The start call has to make the window itself, since createProgressWindow has not been called
    // yet.
    frmWaitU::ProgressStart(QStringLiteral("Импорт данных"), 4);
    TfrmWaitWind *w = TfrmWaitWind::instance();
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Импорт данных"));
    frmWaitU::ProgressDone();
    QVERIFY(w->isHidden());

    // Creating it later keeps the one window.
    frmWaitU::createProgressWindow();
    QCOMPARE(TfrmWaitWind::instance(), w);
    QCOMPARE(windowsNamed(QStringLiteral("frmWaitWind")).size(), 1);
    QVERIFY(w->isHidden());
}

void TestProgressWindows::progressStartStepDone()
{
    frmWaitU::createProgressWindow();
    TfrmWaitWind *w = TfrmWaitWind::instance();
    QCOMPARE(w->objectName(), QStringLiteral("frmWaitWind"));
    QVERIFY(w->isHidden());
    QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(w->windowFlags() & Qt::CustomizeWindowHint);
    QCOMPARE(w->size(), QSize(560, 61));
    QCOMPARE(part<QLabel>(w, "Label1")->text(), QStringLiteral("Пожалуйста, подождите..."));
    QVERIFY(part<QLabel>(w, "Label1")->font().bold());
    QCOMPARE(part<QProgressBar>(w, "pb")->size(), QSize(545, 17));

    frmWaitU::ProgressStart(QStringLiteral("Экспорт данных"), 3);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    QCOMPARE(w->windowTitle(), QStringLiteral("Экспорт данных"));
    QCOMPARE(part<QProgressBar>(w, "pb")->maximum(), 3);
    QCOMPARE(part<QProgressBar>(w, "pb")->value(), 0);

    frmWaitU::ProgressStep();
    frmWaitU::ProgressStep();
    QCOMPARE(part<QProgressBar>(w, "pb")->value(), 2);
    QVERIFY(w->isVisible());
    frmWaitU::ProgressStep();
    QCOMPARE(part<QProgressBar>(w, "pb")->value(), 3);
    // Reaching the maximum by steps does not hide a window that is already up.
    settle();
    QVERIFY(w->isVisible());

    frmWaitU::ProgressDone();
    QVERIFY(w->isHidden());
    // Ending the operation leaves the bar full instead of resetting it, so the late step below
    // acts on a finished bar.
    QCOMPARE(part<QProgressBar>(w, "pb")->value(), part<QProgressBar>(w, "pb")->maximum());

    // A late step after the end cannot bring the window back for good.
    frmWaitU::ProgressStep();
    // Checked at once and again after the queue is drained, because a posted event could still
    // change the window's state after the call returns.
    QVERIFY(w->isHidden());
    settle();
    QVERIFY(w->isHidden());

    // The next operation starts afresh, and stays up.
    frmWaitU::ProgressStart(QStringLiteral("Импорт данных"), 10);
    // Draining the queue first matters: a hide left over from the finished operation would take
    // the new window down at this point.
    settle();
    QVERIFY(w->isVisible());
    QCOMPARE(part<QProgressBar>(w, "pb")->value(), 0);
    QCOMPARE(w->windowTitle(), QStringLiteral("Импорт данных"));
    frmWaitU::ProgressDone();
}

void TestProgressWindows::stepShowsHiddenWindow()
{
    frmWaitU::ProgressStart(QStringLiteral("Экспорт данных"), 5);
    TfrmWaitWind *w = TfrmWaitWind::instance();
    w->hide();
    // With 1 of 5 steps done the operation is unfinished, so the step must both advance the bar
    // and bring the window back. This is the opposite of a step after ProgressDone.
    frmWaitU::ProgressStep();
    QVERIFY(w->isVisible());
    QCOMPARE(part<QProgressBar>(w, "pb")->value(), 1);
    frmWaitU::ProgressDone();
    QVERIFY(w->isHidden());
}

void TestProgressWindows::finishedWindowHidesWhenShownAgain()
{
    frmWaitU::ProgressStart(QStringLiteral("Экспорт данных"), 2);
    frmWaitU::ProgressDone();
    TfrmWaitWind *w = TfrmWaitWind::instance();

    // Two steps were announced and none made, so it is ProgressDone alone that marks the window as
    // finished. Showing it directly, past the frmWaitU functions, must still end with it hidden.
    w->show();
    w->activateWindow();
    // The hide may come through the event queue, so this retries; the check after settle then
    // makes sure that the window stays hidden.
    QTRY_VERIFY(w->isHidden());
    settle();
    QVERIFY(w->isHidden());
}

void TestProgressWindows::waitWindowMadeHidden_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("upload") << QStringLiteral("Происходит отправка файлов на сервер. Пожалуйста, подождите..")
                            << QStringLiteral("Происходит отправка файлов на сервер. Пожалуйста, подождите..");
    // A null message falls back to the form's default caption instead of leaving the label blank.
    QTest::newRow("no message") << QString() << QStringLiteral("Operation");
}

void TestProgressWindows::waitWindowMadeHidden()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QWidget main;
    progressUnit::ShowWaitMessage(true, message, &main);

    TprogressForm *form = TprogressForm::current();
    QVERIFY(form);
    QCOMPARE(form->objectName(), QStringLiteral("progressForm"));
    QVERIFY(form->isHidden());
    QCOMPARE(part<QLabel>(form, "Label1")->text(), shown);
    QVERIFY(part<QLabel>(form, "Label1")->wordWrap());
    QCOMPARE(part<QLabel>(form, "Label2")->text(), QStringLiteral("Subaction"));
    QVERIFY(part<QLabel>(form, "Label2")->isHidden());
    QVERIFY(part<QTimer>(form, "Timer1")->isActive());
    // This is the normal tick length; letTicksPass and barMovesAndWraps shorten it to save time.
    QCOMPARE(part<QTimer>(form, "Timer1")->interval(), 180);
    QCOMPARE(part<QProgressBar>(form, "ProgressBar1")->minimum(), 0);
    QCOMPARE(part<QProgressBar>(form, "ProgressBar1")->maximum(), 100);
    QVERIFY(form->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(form->size(), QSize(314, 82));
    QCOMPARE(form->cursor().shape(), Qt::WaitCursor);
    QCOMPARE(part<QLabel>(form, "Image1")->size(), QSize(32, 32));
    QVERIFY(!part<QLabel>(form, "Image1")->pixmap().isNull());
    QCOMPARE(part<QAction>(form, "Action1")->shortcut(), QKeySequence(Qt::Key_Escape));
}

void TestProgressWindows::waitWindowAppearsOnlyAfterDelay()
{
    QWidget main;
    progressUnit::ShowWaitMessage(true, QStringLiteral("Ждите"), &main);
    TprogressForm *form = TprogressForm::current();
    QVERIFY(form);

    // Many ticks pass while the work is young.
    QVERIFY(letTicksPass(form, 4));
    QVERIFY(form->isHidden());
    QCOMPARE(part<QProgressBar>(form, "ProgressBar1")->value(), 0);

    // The limit is exclusive. Work began at 0, so 500 ms elapsed still keeps the window hidden
    // through three more ticks, while at 501 a tick shows it.
    fakeNow = 500;
    QVERIFY(letTicksPass(form, 3));
    QVERIFY(form->isHidden());

    fakeNow = 501;
    QTRY_VERIFY_WITH_TIMEOUT(form->isVisible(), 5000);
    QTRY_VERIFY(part<QProgressBar>(form, "ProgressBar1")->value() > 0);
    QCOMPARE(TprogressForm::current(), form);
}

void TestProgressWindows::waitWindowAppearsWithRealClock()
{
    // A null clock puts real time back in place of the one init installed. With fakeNow standing
    // at 0 the window would not appear at all.
    TprogressForm::setClock(nullptr);
    QWidget main;
    progressUnit::ShowWaitMessage(true, QStringLiteral("Ждите"), &main);
    TprogressForm *form = TprogressForm::current();
    QVERIFY(form);
    QVERIFY(form->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(form->isVisible(), 5000);
}

void TestProgressWindows::shortWorkShowsNothing()
{
    QWidget main;
    progressUnit::ShowWaitMessage(true, QStringLiteral("Ждите"), &main);
    // QPointer turns null when the form is deleted, which lets the test detect the deletion
    // without touching a dead object.
    QPointer<TprogressForm> form = TprogressForm::current();
    QVERIFY(form);
    ShowCounter counter(form);
    // 300 ms is inside the 500 ms limit, so the ticks that follow must not show the window.
    fakeNow = 300;
    QVERIFY(letTicksPass(form, 3));

    progressUnit::ShowWaitMessage(false, QString(), &main);
    // current() must be null as soon as the call returns, while the object itself may go later
    // from the event loop. Hence a plain check here and a retrying one next.
    QVERIFY(!TprogressForm::current());
    QTRY_VERIFY(!form);
    QCOMPARE(counter.shows, 0);
    QVERIFY(windowsNamed(QStringLiteral("progressForm")).isEmpty());
}

void TestProgressWindows::barMovesAndWraps()
{
    QWidget main;
    progressUnit::ShowWaitMessage(true, QStringLiteral("Ждите"), &main);
    TprogressForm *form = TprogressForm::current();
    QVERIFY(form);
    part<QTimer>(form, "Timer1")->setInterval(5);
    // Well past the limit, so the window appears and the bar starts to move.
    fakeNow = 1000;

    QList<int> values;
    connect(part<QProgressBar>(form, "ProgressBar1"), &QProgressBar::valueChanged, form, [&values](int v) { values << v; });
    QTRY_VERIFY_WITH_TIMEOUT(values.size() >= 25, 5000);
    // More ticks may have come in before the wait noticed the 25th value, so the timer is stopped
    // and just the first 25 are compared.
    part<QTimer>(form, "Timer1")->stop();

    // Steps of 5 reach 100 at the 20th value, and the next is 5. The bar signals each change of
    // value, so a stop at 0 on the way round would show up in this list.
    const QList<int> expected{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70,
                              75, 80, 85, 90, 95, 100, 5, 10, 15, 20, 25};
    QCOMPARE(values.mid(0, expected.size()), expected);
}

void TestProgressWindows::secondShowReplacesFirst()
{
    QWidget main;
    progressUnit::ShowWaitMessage(true, QStringLiteral("Первое"), &main);
    QPointer<TprogressForm> first = TprogressForm::current();
    fakeNow = 1000;
    QTRY_VERIFY(first && first->isVisible());

    progressUnit::ShowWaitMessage(true, QStringLiteral("Второе"), &main);
    TprogressForm *second = TprogressForm::current();
    QVERIFY(second);
    QVERIFY(second != first);
    QTRY_VERIFY(!first);
    QCOMPARE(part<QLabel>(second, "Label1")->text(), QStringLiteral("Второе"));
    // The new one waits its own half second.
    QVERIFY(letTicksPass(second, 3));
    QVERIFY(second->isHidden());
    QCOMPARE(windowsNamed(QStringLiteral("progressForm")).size(), 1);

    progressUnit::ShowWaitMessage(false, QString(), &main);
    QTRY_VERIFY(windowsNamed(QStringLiteral("progressForm")).isEmpty());
    // Ending twice is harmless.
    progressUnit::ShowWaitMessage(false, QString(), &main);
    QVERIFY(!TprogressForm::current());
}

void TestProgressWindows::escapeEndsWaitAndEnablesMainWindow()
{
    QWidget main;
    main.show();
    progressUnit::ShowWaitMessage(true, QStringLiteral("Ждите"), &main);
    // The operation disables its window once the wait is under way; Esc must still reach the wait.
    main.setEnabled(false);
    QPointer<TprogressForm> form = TprogressForm::current();
    fakeNow = 1000;
    QTRY_VERIFY(form && form->isVisible());
    // A disabled widget does not act on key presses, so this must hold before Esc is sent.
    QVERIFY(form->isEnabled());

    QTest::keyClick(form, Qt::Key_Escape);
    QVERIFY(!TprogressForm::current());
    // Esc has to undo the setEnabled(false) above; otherwise the user would be left with a main
    // window that takes no input.
    QVERIFY(main.isEnabled());
    QTRY_VERIFY(!form);

    // The operation ends later and takes away a window that is already gone.
    progressUnit::ShowWaitMessage(false, QString(), &main);
    QVERIFY(main.isEnabled());
}

void TestProgressWindows::systemCloseRefused()
{
    QWidget main;
    progressUnit::ShowWaitMessage(true, QStringLiteral("Ждите"), &main);
    QPointer<TprogressForm> form = TprogressForm::current();
    fakeNow = 1000;
    QTRY_VERIFY(form && form->isVisible());

    // close() returns false when the window ignores the close event. Alt+F4 is then tried as a key
    // press, and settle gives a queued close or delete the chance to happen before the checks.
    QVERIFY(!form->close());
    QTest::keyClick(form, Qt::Key_F4, Qt::AltModifier);
    settle();
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(TprogressForm::current(), form.data());
}

void TestProgressWindows::waitWindowGoesWithMainWindow()
{
    // Made on the heap so that the test decides when it dies, while the wait is still running.
    auto *main = new QWidget;
    progressUnit::ShowWaitMessage(true, QStringLiteral("Ждите"), main);
    QPointer<TprogressForm> form = TprogressForm::current();
    QVERIFY(form);
    delete main;
    // current() must already be null when the delete returns, or callers would be handed a window
    // that is going away.
    QVERIFY(!TprogressForm::current());
    QTRY_VERIFY(!form);
}

void TestProgressWindows::emptyErrorListShowsNothing()
{
    SeenLog seen;
    QTimer guard;
    // A zero-interval timer fires whenever the event loop runs, including a modal dialog's own
    // loop. If the list did open, this would record it and close it, so the test would fail
    // instead of hanging.
    connect(&guard, &QTimer::timeout, [&seen] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            seen.shown = true;
            modal->close();
        }
    });
    guard.start(0);
    frmErrorLogU::ShowErrorLog(QStringList(), nullptr);
    settle();
    guard.stop();
    QVERIFY(!seen.shown);
    QVERIFY(windowsNamed(QStringLiteral("frmErrorLog")).isEmpty());
}

void TestProgressWindows::errorLinesInMemo_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one") << QStringList{QStringLiteral("Группа 2001 не найдена")};
    // Empty entries at the start, middle and end catch a list that trims or merges blank lines on
    // its way through the memo. The tick mark is a character outside Windows-1251, which must
    // still show unchanged here.
    QTest::newRow("several with empty ones")
        << QStringList{QString(), QStringLiteral("Ошибка №1"), QString(), QStringLiteral("x ✓ y"), QString()};
}

void TestProgressWindows::errorLinesInMemo()
{
    QFETCH(QStringList, lines);
    QWidget parent;
    SeenLog seen;
    bool modal = false, readOnly = false, red = false, wraps = false, closeBoxOnly = false;
    QString label, save, close;
    QSize size;
    // Values are copied into locals while the list is open, because the window no longer exists
    // once ShowErrorLog returns.
    const auto logScript = whenLogShown(seen, [&](TfrmErrorLog *log) {
        modal = log->isModal();
        size = log->size();
        readOnly = part<QPlainTextEdit>(log, "Memo1")->isReadOnly();
        label = part<QLabel>(log, "Label1")->text();
        wraps = part<QLabel>(log, "Label1")->wordWrap();
        red = part<QLabel>(log, "Label1")->palette().color(QPalette::WindowText) == QColor(Qt::red);
        save = log->findChild<QPushButton *>(QStringLiteral("btnSave"))->text();
        close = log->findChild<QPushButton *>(QStringLiteral("btnClose"))->text();
        const Qt::WindowFlags flags = log->windowFlags();
        closeBoxOnly = (flags & Qt::WindowCloseButtonHint) && !(flags & Qt::WindowMinimizeButtonHint)
                       && !(flags & Qt::WindowMaximizeButtonHint) && !(flags & Qt::WindowContextHelpButtonHint);
    });
    frmErrorLogU::ShowErrorLog(lines, &parent);
    QVERIFY(logScript->verifyShown());

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Ошибки"));
    QCOMPARE(seen.lines, lines);
    QVERIFY(modal);
    QVERIFY(readOnly);
    QCOMPARE(size, QSize(475, 416));
    QCOMPARE(label, QStringLiteral("Внимание! В процессе выполнения операции были обнаружены следующие ошибки:"));
    QVERIFY(wraps);
    QVERIFY(red);
    QVERIFY(closeBoxOnly);
    QCOMPARE(save, QStringLiteral("Сохранить в файл"));
    QCOMPARE(close, QStringLiteral("Закрыть"));
    // Gone once it returns.
    QVERIFY(windowsNamed(QStringLiteral("frmErrorLog")).isEmpty());
    // Searching the parent by type also finds a leftover dialog whose object name has changed.
    QVERIFY(!parent.findChild<TfrmErrorLog *>());
}

void TestProgressWindows::saveWritesWindows1251WithCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("errors.txt"));
    {
        // The old file holds 500 bytes against 35 in the expected result, so a save that failed to
        // truncate would leave a tail of z. The inner block closes the file before the save opens
        // it.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(500, 'z'));
    }
    QString askedFilter, askedSuffix;
    // The hook stands in for the file dialog: it records the filter and suffix it is offered and
    // answers with the prepared path.
    TfrmErrorLog::saveFileName = [&](QWidget *, const QString &filter, const QString &suffix) {
        askedFilter = filter;
        askedSuffix = suffix;
        return path;
    };

    SeenLog seen;
    const auto logScript = whenLogShown(seen, [&seen](TfrmErrorLog *log) {
        part<QPushButton>(log, "btnSave")->click();
        seen.visibleAfterSave = log->isVisible();
    });
    frmErrorLogU::ShowErrorLog({QStringLiteral("Ошибка: шкала «Ёж» №2"), QString(), QStringLiteral("日")}, nullptr);
    QVERIFY(logScript->verifyShown());

    QVERIFY(seen.shown);
    QCOMPARE(askedFilter, QStringLiteral("Текстовые файлы (*.txt)"));
    QCOMPARE(askedSuffix, QStringLiteral("txt"));
    QVERIFY(seen.visibleAfterSave);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Cyrillic letters, the guillemets and the number sign take one byte each in Windows-1251. The
    // last character, U+65E5, has no place there and is written as its decimal reference, 26085.
    // Each line ends in CR LF, the blank and last ones included. The literal is split before the 2
    // because a hex escape would otherwise take that digit in.
    QCOMPARE(saved.readAll(), QByteArray("\xCE\xF8\xE8\xE1\xEA\xE0: \xF8\xEA\xE0\xEB\xE0 \xAB\xA8\xE6\xBB \xB9" "2\r\n"
                                         "\r\n"
                                         "&#26085;\r\n"));
}

void TestProgressWindows::cancelledSaveWritesNothing()
{
    QTemporaryDir dir;
    bool asked = false;
    TfrmErrorLog::saveFileName = [&asked](QWidget *, const QString &, const QString &) {
        asked = true;
        return QString();
    };
    SeenLog seen;
    const auto logScript = whenLogShown(seen, [&seen](TfrmErrorLog *log) {
        part<QPushButton>(log, "btnSave")->click();
        seen.visibleAfterSave = log->isVisible();
    });
    frmErrorLogU::ShowErrorLog({QStringLiteral("Ошибка")}, nullptr);
    QVERIFY(logScript->verifyShown());
    // Without this check the empty directory below would prove nothing, since a button that did
    // nothing at all would pass as well.
    QVERIFY(asked);
    QVERIFY(seen.visibleAfterSave);
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestProgressWindows::failedSaveKeepsWindowOpen()
{
    QTemporaryDir dir;
    // The subdirectory is not created, so the file cannot be opened for writing.
    const QString path = dir.filePath(QStringLiteral("missing/errors.txt"));
    TfrmErrorLog::saveFileName = [&path](QWidget *, const QString &, const QString &) { return path; };

    SeenLog seen;
    const auto logScript = whenLogShown(seen, [&seen](TfrmErrorLog *log) {
        // The error box is modal over the list; read it and dismiss it.
        const auto boxScript = ModalDialogScript::expect<QMessageBox>(QString(), [&seen](QMessageBox *box) {
            seen.boxTitle = box->windowTitle();
            seen.boxText = box->text();
            box->accept();
        });
        part<QPushButton>(log, "btnSave")->click();
        // Inside a lambda QVERIFY leaves just the lambda. visibleAfterSave then stays false, and
        // whenLogShown still closes the list.
        QVERIFY(boxScript->verifyShown());
        seen.visibleAfterSave = log->isVisible();
    });
    frmErrorLogU::ShowErrorLog({QStringLiteral("Ошибка")}, nullptr);
    QVERIFY(logScript->verifyShown());

    QVERIFY(seen.shown);
    QCOMPARE(seen.boxTitle, QStringLiteral("Ошибка"));
    // Only the path is looked for, in the platform's own separators, so the rest of the message
    // can be reworded freely.
    QVERIFY2(seen.boxText.contains(QDir::toNativeSeparators(path)), qPrintable(seen.boxText));
    QVERIFY(seen.visibleAfterSave);
    QVERIFY(!QFileInfo::exists(path));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestProgressWindows)
#include "tst_progresswindows.moc"
