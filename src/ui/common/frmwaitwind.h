#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

// The progress window of countable work, made hidden at start-up and kept for the whole run.
namespace frmWaitU {

// Makes the window (hidden); the start-up sequence calls it once.
void createProgressWindow();
void ProgressStart(const QString &caption, int maximum);
void ProgressStep();
void ProgressDone();

}

class TfrmWaitWind : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmWaitWind(QWidget *parent = nullptr);

    // What the functions above do to the one window.
    void start(const QString &caption, int maximum);
    void step();
    void done();

    // The one window the functions above drive (made on first use); tests look at it.
    static TfrmWaitWind *instance();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void FormActivate();
    void hideWhenFinished();
    bool finished() const;

    QLabel *Label1;
    QProgressBar *pb;
};
