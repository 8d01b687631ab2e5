/*
 * Shows a modal list of error lines and lets the person save it to a text file. ShowErrorLog fills
 * a window and blocks until it closes. The save handler reads the lines back from the memo's
 * document, the one place they are kept, gets a path through the replaceable saveFileName and
 * passes both to Windows1251::writeLines.
 */
#include "ui/common/frmerrorlog.h"

#include "ui/common/dialogstyle.h"
#include "core/platform/windows1251.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

QString askSaveFileName(QWidget *parent, const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    // Added only to a typed name that has no suffix: "errors" becomes "errors.txt", while
    // "errors.log" stays as it is.
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

}

// Static, so a replacement serves every window until it is set again. It must hold something
// callable: calling an empty std::function throws.
TfrmErrorLog::SaveFileNameFunction TfrmErrorLog::saveFileName = askSaveFileName;

TfrmErrorLog::TfrmErrorLog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmErrorLog"));
    setWindowTitle(QStringLiteral("Ошибки"));

    Label1 = new QLabel(QStringLiteral("Внимание! В процессе выполнения операции были обнаружены следующие ошибки:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);

    btnSave = new QPushButton(QStringLiteral("Сохранить в файл"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    btnSave->setAutoDefault(false);
    connect(btnSave, &QPushButton::clicked, this, &TfrmErrorLog::btnSaveClick);

    btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, &TfrmErrorLog::btnCloseClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addStretch();
    buttons->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(Label1);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);

    // Comes after the layout is filled, because the dialog's size grows to what that layout needs.
    DialogStyle::applyFixedDialog(this, QSize(475, 416));
}

// Gives one entry per text block, so an empty memo yields a single empty string rather than an
// empty list. An entry that itself held a line break comes back from setLines as two.
QStringList TfrmErrorLog::lines() const
{
    QStringList result;
    for (QTextBlock block = Memo1->document()->begin(); block.isValid(); block = block.next())
        result << block.text();
    return result;
}

void TfrmErrorLog::btnSaveClick()
{
    const QString path = saveFileName(this, QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("txt"));
    // An empty path means the choice was cancelled, so nothing is written and the window stays
    // open.
    if (path.isEmpty())
        return;
    QString error;
    if (!Windows1251::writeLines(path, lines(), &error))
        QMessageBox::critical(this, QStringLiteral("Ошибка"), error);
}

void TfrmErrorLog::btnCloseClick()
{
    close();
}

void TfrmErrorLog::setLines(const QStringList &lines)
{
    // Appending one by one would swallow a leading empty line.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

namespace frmErrorLogU {

void ShowErrorLog(const QStringList &lines, QWidget *parent)
{
    if (lines.isEmpty())
        return;
    TfrmErrorLog window(parent);
    window.setLines(lines);
    window.exec();
}

}
