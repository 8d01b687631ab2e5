#include "ui/questions/questiondialogsbinding.h"

#include "ui/questions/frmeditanswer.h"
#include "ui/questions/frmquestioneditor.h"
#include "ui/questions/listtitledialog.h"

#include "core/questions/answerdialog.h"
#include "core/questions/listtitle.h"
#include "core/questions/questiondialog.h"

#include <QPointer>

QuestionDialogs questionDialogsFor(QWidget *parent, const QSqlDatabase &db,
                                   std::function<CommunityChoice(int, int)> selectQuestionCommunity)
{
    const QPointer<QWidget> owner(parent);
    QuestionDialogs dialogs;
    dialogs.question = [owner, db, selectQuestionCommunity](int key, QString &male, QString &female, int &community,
                                                             QString &type) {
        return ExecuteQuestionDialog(db, key, male, female, community, type,
                                     TfrmQuestionEditor::editor(owner, selectQuestionCommunity));
    };
    dialogs.listTitle = [owner](QString &title) { return EditListTitle(title, ListTitleDialog::editor(owner)); };
    dialogs.answer = [owner, db](QString &code, QString &male, QString &female, int &scaleKey, QString &calculation,
                                 QString &gotoCode) {
        return ExecuteAnswerDialog(db, code, male, female, scaleKey, calculation, gotoCode,
                                   TfrmEditAnswer::editor(owner));
    };
    return dialogs;
}
