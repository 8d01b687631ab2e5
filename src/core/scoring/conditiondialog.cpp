/*
 * Tests the editor before calling it, since an empty std::function throws.
 */
#include "core/scoring/conditiondialog.h"

bool ExecuteConditionDialog(ConditionDialogState &state, const ConditionDialogEditor &editor)
{
    return editor && editor(state);
}
