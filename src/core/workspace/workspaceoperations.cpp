/*
 * Connects the window's requests to the content code by handing over the controller's database
 * connection, the prompts and the dialog callbacks. Some functions do their work at once; others
 * return an object or callbacks that work later, and the callbacks that captured the controller or
 * the workspace by reference rely on it still being there.
 */
#include "core/workspace/workspaceoperations.h"

#include "core/flow/flowcheck.h"
#include "core/communities/communitytreeselection.h"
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
    return FlowCheck::runAll(connection(workspace));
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
    // The controller is captured by reference and must outlive the returned dialogs.
    // CurrentMotivationID() is read at each call, not when the dialogs are built, so a later
    // change is followed.
    dialogs.interpretation = [&controller,
                              interpretation = std::move(interpretation)](ComparisonItemValues &values) {
        return ExecuteInterpretationDialog(controller.database(), values.item, values.caption,
                                           controller.CurrentMotivationID(), interpretation);
    };
    // Works on the given state alone, so it captures neither the controller nor the connection.
    dialogs.condition = [condition = std::move(condition)](ConditionDialogState &state) {
        return ExecuteConditionDialog(state, condition);
    };
    return dialogs;
}

QuestionDialogs questionDialogs(const Workspace &workspace, QuestionDialogWindows windows)
{
    return questionDialogFlows(connection(workspace), std::move(windows));
}

QuestionCommunitySelector questionCommunitySelector(const Workspace &workspace, CommunityTreeChooser chooser)
{
    // The connection is looked up at each call, so the controller must still exist when the
    // selector runs; the chooser is moved in and lives as long as the selector.
    return [&workspace, chooser = std::move(chooser)](int questionKey, int currentCommunity) {
        return SelectQuestionCommunity(connection(workspace), workspace.prompts(), questionKey, currentCommunity,
                                       chooser);
    };
}

std::unique_ptr<AutoCommunities> autoCommunities(const Workspace &workspace)
{
    return std::make_unique<AutoCommunities>(connection(workspace), workspace.prompts());
}

}
