#include "ui/search/fmsearch.h"

TfmSearch::TfmSearch(TSearchController &controller, QWidget *parent)
    : PickerWindow(controller, QStringLiteral("fmSearch"), parent)
{
}

bool runSearchWindow(TSearchController &controller, QWidget *parent)
{
    TfmSearch window(controller, parent);
    return window.exec() == QDialog::Accepted;
}
