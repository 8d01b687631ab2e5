#pragma once

#include <QString>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QLabel;
class QProgressBar;
class QTimer;

// The wait window of work that cannot be counted.
namespace progressUnit {

void ShowWaitMessage(bool show, const QString &message, QWidget *mainWindow);

}

class TprogressForm : public QWidget
{
    Q_OBJECT

public:
    explicit TprogressForm(QWidget *mainWindow);

    // The instance ShowWaitMessage made, or nothing.
    static TprogressForm *current();

    // Milliseconds from any fixed origin; tests replace it to step over the delay at will.
    using Clock = std::function<qint64()>;
    static void setClock(Clock clock);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend void progressUnit::ShowWaitMessage(bool, const QString &, QWidget *);

    void advanceBar();
    void stopWaiting();
    // Takes the window out of sight and out of the unit at once.
    void endWait();

    static qint64 now();

    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label2;
    QProgressBar *ProgressBar1;
    QTimer *Timer1;
    QAction *Action1;
    QPointer<QWidget> m_mainWindow;
    qint64 m_createdAt;
};
