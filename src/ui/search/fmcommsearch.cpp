#include "ui/search/fmcommsearch.h"

#include "ui/search/commsearchdelegate.h"

#include <QTreeView>

TfmCommSearch::TfmCommSearch(TCommSearchController &controller, QWidget *parent)
    : PickerWindow(controller, QStringLiteral("fmCommSearch"), parent), m_delegate(new CommSearchDelegate(this))
{
    list()->setItemDelegate(m_delegate);
}

bool runCommSearchWindow(TCommSearchController &controller, QWidget *parent)
{
    TfmCommSearch window(controller, parent);
    return window.exec() == QDialog::Accepted;
}
