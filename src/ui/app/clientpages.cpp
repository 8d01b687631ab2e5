#include "ui/app/clientpages.h"
#include "ui_frmmain.h"

void showClientPage(Ui::TfrmMain &ui, QWidget *page)
{
    // The code in the status bar belongs to a shown group page only.
    if (page != ui.pnlContent_group)
        ui.groupCodePanel->clear();
    // Hidden first, so that a page that had the focus hands it on while it is no longer shown.
    for (int i = 0; i < ui.pages->count(); ++i) {
        QWidget *other = ui.pages->itemAt(i)->widget();
        if (other && other != page)
            other->setVisible(false);
    }
    page->setVisible(true);
}
