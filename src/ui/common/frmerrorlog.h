#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The list of errors an operation collected.
namespace frmErrorLogU {

void ShowErrorLog(const QStringList &lines, QWidget *parent);

}

class TfrmErrorLog : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmErrorLog(QWidget *parent = nullptr);

    // Asks where to save; empty when the person cancels. Replaceable so the save can run
    // without a real dialog.
    using SaveFileNameFunction = std::function<QString(QWidget *parent, const QString &filter,
                                                       const QString &defaultSuffix)>;
    static SaveFileNameFunction saveFileName;

    void btnSaveClick();
    void btnCloseClick();

    // The memo's lines as they stand, and setting them, one paragraph per line.
    QStringList lines() const;
    void setLines(const QStringList &lines);

private:
    QLabel *Label1;
    QPlainTextEdit *Memo1;
    QPushButton *btnSave;
    QPushButton *btnClose;
};
