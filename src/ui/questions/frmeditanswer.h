#pragma once

#include "core/questions/answerdialog.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmEditAnswer; }

// The answer dialog: shows an open AnswerDialog and hands the person's edits to it. A double
// click on the scale (or Space or F4 while it has the focus) opens the scale picker; "C" clears
// the scale.
class TfrmEditAnswer : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditAnswer(QWidget *parent = nullptr);
    ~TfrmEditAnswer() override;

    // Shows the dialog modally; true when closed with OK. However it closes, the dialog holds
    // what the person left in the window.
    bool edit(AnswerDialog &dialog);

    // The editor that shows this window over parent, for ExecuteAnswerDialog.
    static AnswerDialogEditor editor(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseScale();
    void showScale();

    std::unique_ptr<Ui::TfrmEditAnswer> ui;
    AnswerDialog *m_dialog = nullptr;
};
