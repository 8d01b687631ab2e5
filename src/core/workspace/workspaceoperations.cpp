#include "core/workspace/workspaceoperations.h"

#include "core/check/testcheck.h"
#include "core/editor/tmotivationcontroller.h"
#include "core/workspace/workspace.h"

namespace WorkspaceOperations {

namespace {

const QSqlDatabase &connection(const Workspace &workspace)
{
    return workspace.Controller()->database();
}

}

QList<CheckItem> checkTest(const Workspace &workspace)
{
    return TestCheck(connection(workspace)).run();
}

SearchTarget findGroupOrQuestion(const Workspace &workspace, const SearchPicker &picker)
{
    return GroupQuestionSearch(connection(workspace), workspace.prompts()).run(picker);
}

GroupCommunities groupCommunities(const Workspace &workspace)
{
    return GroupCommunities(connection(workspace));
}

GroupPageState storedGroupPage(const Workspace &workspace, int groupKey, int targetKey)
{
    return GroupPage::load(connection(workspace), groupKey, targetKey);
}

ComparisonDialogs comparisonDialogs(const Workspace &workspace, InterpretationDialogEditor interpretation,
                                    ConditionDialogEditor condition)
{
    TMotivationController &controller = *workspace.Controller();
    ComparisonDialogs dialogs;
    dialogs.interpretation = [&controller, interpretation = std::move(interpretation)](RInterpretationData &item,
                                                                                       const QString &caption) {
        return ExecuteInterpretationDialog(controller.database(), item, caption, controller.CurrentMotivationID(),
                                           interpretation);
    };
    dialogs.condition = [condition = std::move(condition)](QString &evaluate, QString &yes, QString &no) {
        return ExecuteConditionDialog(evaluate, yes, no, condition);
    };
    return dialogs;
}

}
