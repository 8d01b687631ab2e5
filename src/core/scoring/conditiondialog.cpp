#include "core/scoring/conditiondialog.h"

bool ExecuteConditionDialog(QString &evaluate, QString &yes, QString &no, const ConditionDialogEditor &editor)
{
    ConditionDialogState state{evaluate, yes, no};
    const bool confirmed = editor && editor(state);
    evaluate = state.evaluate;
    yes = state.yes;
    no = state.no;
    return confirmed;
}
