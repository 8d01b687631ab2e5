/*
 * Wraps the shared picker window in a callable that runs it modally on the stack and returns
 * whether it was accepted.
 */
#include "ui/search/fmsearch.h"

#include <QPointer>

TfmSearch::TfmSearch(TSearchController &controller, QWidget *parent)
    : PickerWindow(controller, QStringLiteral("fmSearch"), parent)
{
}

SearchPicker TfmSearch::picker(QWidget *parent)
{
    return [owner = QPointer<QWidget>(parent)](TSearchController &controller) {
        TfmSearch window(controller, owner);
        return window.exec() == QDialog::Accepted;
    };
}
