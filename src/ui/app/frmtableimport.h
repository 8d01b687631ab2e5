#pragma once

#include "core/interchange/tableimportstate.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Импорт из таблицы…": what the table will change, group by group, and the target new groups go
// under. Nothing is written until "Импортировать".
class TfrmTableImport : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTableImport(QWidget *parent = nullptr);

    // Shows the state modally; on "Импортировать" the state takes the chosen target.
    bool edit(TableImportState &state);

    static TableImportEditor editor(QWidget *parent);

private:
    void updateOk();

    QLabel *m_summary;
    QTableWidget *m_groups;
    QLabel *m_targetCaption;
    QComboBox *m_target;
    QPushButton *m_ok;
    bool m_needsTarget = false;
};
