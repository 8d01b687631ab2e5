#pragma once

#include "core/scoring/conditiondialog.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmEditCompareElement; }

// The condition window of the comparison tree: expression, fulfilment and non-fulfilment value.
class TfrmEditCompareElement : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditCompareElement(QWidget *parent = nullptr);
    ~TfrmEditCompareElement() override;

    // Shows the window modally over the state; true when closed with OK. However it closes, the
    // state holds what the edits held.
    bool edit(ConditionDialogState &state);

    // The editor that shows this window over parent, for ExecuteConditionDialog.
    static ConditionDialogEditor editor(QWidget *parent);

private:
    std::unique_ptr<Ui::TfrmEditCompareElement> ui;
};
