#pragma once

#include "core/questions/questiondialog.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmQuestionEditor; }

// The question dialog: shows an open QuestionDialog and hands the person's edits and commands to
// it.
class TfrmQuestionEditor : public QDialog
{
    Q_OBJECT
public:
    // selectCommunity is the community tree of "Дерево общности"; without one the button does
    // nothing.
    explicit TfrmQuestionEditor(QuestionCommunitySelector selectCommunity, QWidget *parent = nullptr);
    ~TfrmQuestionEditor() override;

    // Shows the dialog modally; true when closed with OK. However it closes, the dialog holds
    // what the person left in the window.
    bool edit(QuestionDialog &dialog);

    // The editor that shows this window over parent, for ExecuteQuestionDialog.
    static QuestionDialogEditor editor(QWidget *parent, QuestionCommunitySelector selectCommunity);

private:
    void showDialog();
    void showCommunities();
    // What the window holds now goes to the dialog before any command reads it.
    void takeEdits();

    std::unique_ptr<Ui::TfrmQuestionEditor> ui;
    QuestionCommunitySelector m_selectCommunity;
    QuestionDialog *m_dialog = nullptr;
};
