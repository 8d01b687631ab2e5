#pragma once

#include "core/scoring/interpretationdialog.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmInterpretation; }

// The interpretation dialog: shows an open InterpretationDialog and hands the person's edits to
// it. The edits of the kind chosen show, the others keep their values out of sight. A click on
// the scale or the function (or Space or F4 while it has the focus) opens its picker.
class TfrmInterpretation : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInterpretation(QWidget *parent = nullptr);
    ~TfrmInterpretation() override;

    // Shows the dialog modally; true when closed with OK. However it closes, the dialog holds
    // what the person left in the window.
    bool edit(InterpretationDialog &dialog);

    // The editor that shows this window over parent, for ExecuteInterpretationDialog.
    static InterpretationDialogEditor editor(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOutForKind(int kindIndex);
    void choose(QWidget *edit);
    void showPicked();

    std::unique_ptr<Ui::TfrmInterpretation> ui;
    InterpretationDialog *m_dialog = nullptr;
};
