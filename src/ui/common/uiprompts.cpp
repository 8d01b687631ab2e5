/*
 * Turns the requests of the Prompts interface into Qt dialogs. Message boxes go through showBox
 * and file dialogs through qtFileFilter; both, like the input boxes, take owner() as their parent,
 * worked out afresh at the call. Progress, wait and error-log windows are handed on to their own
 * units. A cancelled input or choice comes back as std::nullopt, a cancelled file dialog as an
 * empty string.
 */
#include "ui/common/uiprompts.h"

#include "ui/common/frmerrorlog.h"
#include "ui/common/frmwaitwind.h"
#include "ui/common/progressform.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// A modal dialog wins over the active window, so that a prompt raised from within it opens on top
// of it. The result is null when no window of the program is active, and the prompt then has no
// parent.
QWidget *owner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// "Name|*.ext|Name|*.ext" as the dialogs of this program write it; Qt wants
// "Name (*.ext);;Name (*.ext)".
QString qtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList kinds;
    // Parts are taken in pairs: "SVG|*.svg|PNG|*.png" gives "SVG (*.svg);;PNG (*.png)". value()
    // yields an empty pattern when the last name has no partner, where at() would be out of range.
    for (qsizetype i = 0; i < parts.size(); i += 2)
        kinds << parts.at(i) + QStringLiteral(" (") + parts.value(i + 1) + QLatin1Char(')');
    return kinds.join(QStringLiteral(";;"));
}

int showBox(QMessageBox::Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, owner());
    return box.exec();
}

}

bool UiPrompts::confirm(const QString &caption, const QString &text)
{
    // No is the box's escape button, so Escape or closing the box also counts as a refusal.
    return showBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No) != QMessageBox::No;
}

void UiPrompts::error(const QString &caption, const QString &text)
{
    showBox(QMessageBox::Critical, caption, text, QMessageBox::Ok);
}

void UiPrompts::warning(const QString &caption, const QString &text)
{
    showBox(QMessageBox::Warning, caption, text, QMessageBox::Ok);
}

void UiPrompts::information(const QString &caption, const QString &text)
{
    showBox(QMessageBox::Information, caption, text, QMessageBox::Ok);
}

std::optional<QString> UiPrompts::inputText(const QString &caption, const QString &prompt, const QString &initial)
{
    // ok tells a cancelled box from one accepted with empty text, which returns an empty string.
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void UiPrompts::setBusy(bool busy)
{
    // Qt keeps override cursors on a stack, so each true needs its own false: after two true
    // calls, one false still leaves the wait cursor.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void UiPrompts::ProgressStart(const QString &caption, int maximum)
{
    frmWaitU::ProgressStart(caption, maximum);
}

void UiPrompts::ProgressStep()
{
    frmWaitU::ProgressStep();
}

void UiPrompts::ProgressDone()
{
    frmWaitU::ProgressDone();
}

void UiPrompts::ShowWaitMessage(bool show, const QString &message)
{
    progressUnit::ShowWaitMessage(show, message, m_mainWindow);
}

void UiPrompts::ShowErrorLog(const QStringList &lines)
{
    frmErrorLogU::ShowErrorLog(lines, owner());
}

void UiPrompts::setMainWindowEnabled(bool enabled)
{
    if (m_mainWindow)
        m_mainWindow->setEnabled(enabled);
}

QString UiPrompts::openFileName(const QString &filter)
{
    return QFileDialog::getOpenFileName(owner(), QString(), QString(), qtFileFilter(filter));
}

QString UiPrompts::saveFileName(const QString &caption, const QString &filter, const QString &suggestedName)
{
    return QFileDialog::getSaveFileName(owner(), caption, suggestedName, qtFileFilter(filter));
}

std::optional<QString> UiPrompts::chooseItem(const QString &caption, const QString &label, const QStringList &items,
                                             int current)
{
    QInputDialog dialog(owner());
    dialog.setObjectName(QStringLiteral("dlgChooseItem"));
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    // The dialog preselects by text, so the index is turned into its item; an index out of range,
    // such as -1, skips this.
    if (current >= 0 && current < items.size())
        dialog.setTextValue(items.at(current));
    // The list is the dialog's only combo box once the items are set; it takes its label's text
    // as its name for a screen reader, which does not find the label by itself.
    if (auto *list = dialog.findChild<QComboBox *>()) {
        list->setObjectName(QStringLiteral("cbItems"));
        list->setAccessibleName(label);
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}
