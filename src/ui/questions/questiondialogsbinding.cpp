/*
 * Bundles the question, list title and answer editors over one parent; each creates its window
 * only when called, so nothing opens here.
 */
#include "ui/questions/questiondialogsbinding.h"

#include "ui/questions/frmeditanswer.h"
#include "ui/questions/frmquestioneditor.h"
#include "ui/questions/listtitledialog.h"

QuestionDialogWindows questionDialogWindows(QWidget *parent, QuestionCommunitySelector selectQuestionCommunity)
{
    return {TfrmQuestionEditor::editor(parent, std::move(selectQuestionCommunity)), ListTitleDialog::editor(parent),
            TfrmEditAnswer::editor(parent)};
}
