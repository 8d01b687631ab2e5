/*
 * Gives the shared picker window its own row delegate and wraps it in a callable that returns
 * whether it was accepted.
 */
#include "ui/search/fmcommsearch.h"

#include "ui/search/commsearchdelegate.h"

#include <QPointer>
#include <QTreeView>

TfmCommSearch::TfmCommSearch(TCommSearchController &controller, QWidget *parent)
    : PickerWindow(controller, QStringLiteral("fmCommSearch"), parent), m_delegate(new CommSearchDelegate(this))
{
    list()->setItemDelegate(m_delegate);
}

CommSearchPicker TfmCommSearch::picker(QWidget *parent)
{
    // QPointer turns null if the parent is destroyed before the picker is called.
    return [owner = QPointer<QWidget>(parent)](TCommSearchController &controller) {
        TfmCommSearch window(controller, owner);
        return window.exec() == QDialog::Accepted;
    };
}
