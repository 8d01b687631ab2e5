#pragma once

#include "core/workspace/restorefromcopy.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

// "Восстановить из копии…": the copies of the database, newest first, with their date, size and
// what they hold; a damaged copy is greyed and cannot be chosen.
class TfrmRestoreBackup : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRestoreBackup(QWidget *parent = nullptr);

    // Shows the copies of the choice modally; on "Восстановить" the choice takes the copy chosen.
    bool edit(RestoreChoice &choice);

    // The chooser that shows this dialog over parent.
    static RestoreChooser chooser(QWidget *parent);

private:
    void updateOk();

    QTreeWidget *m_list;
    QPushButton *m_ok;
};
