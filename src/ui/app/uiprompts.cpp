/*
 * Answers the program's prompts with modal Qt boxes and search windows. Each looks up its parent
 * through owner() at the moment of the call, and the four message kinds share showBox().
 */
#include "uiprompts.h"

#include "search/fmcommsearch.h"
#include "search/fmsearch.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// An open modal dialog comes first, so a box raised from it lies over it. The result is null when
// no window of the program is active, and the box then has no parent.
QWidget *owner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

int showBox(QMessageBox::Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, caption, text, buttons, owner());
    return box.exec();
}

}

bool UiPrompts::confirm(const QString &caption, const QString &text)
{
    // Escape counts as No too, since Qt takes the only button with the No role as the escape
    // button.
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
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), caption, prompt, QLineEdit::Normal, initial, &ok);
    // The flag tells a cancelled box from an empty text that was accepted.
    if (!ok)
        return std::nullopt;
    return text;
}

bool UiPrompts::runSearch(TSearchController &controller)
{
    return runSearchWindow(controller, owner());
}

bool UiPrompts::runCommSearch(TCommSearchController &controller)
{
    return runCommSearchWindow(controller, owner());
}

void UiPrompts::setBusy(bool busy)
{
    // Qt stacks override cursors, so two calls with true need two with false before the usual
    // cursor returns.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
