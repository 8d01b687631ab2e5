#pragma once

#include "core/check/checkitem.h"
#include "core/communities/autocommunities.h"
#include "core/communities/communitytreestate.h"
#include "core/communities/groupcommunities.h"
#include "core/questions/questiondialogflows.h"
#include "core/scheme/grouppage.h"
#include "core/scoring/conditiondialog.h"
#include "core/scoring/interpretationdialog.h"
#include "core/scoring/scoringdialogs.h"
#include "core/search/groupquestionsearch.h"

#include <QList>
#include <memory>

class Workspace;

// What the main window asks of the content besides the controller's commands, each on the
// workspace's own connection, so that no window holds the connection itself. All of them need
// the controller (Workspace::InitControllers succeeded); database errors throw DatabaseError.
namespace WorkspaceOperations {

// The problems of the test, as the check finds them.
QList<CheckItem> checkTest(const Workspace &workspace);

// "Поиск группы": the group or question the person picks through picker.
SearchTarget findGroupOrQuestion(const Workspace &workspace, const SearchPicker &picker);

// The community of the group page's group.
GroupCommunities groupCommunities(const Workspace &workspace);

// The group's properties as they are stored (the group among the groups of its target).
GroupPageState storedGroupPage(const Workspace &workspace, int groupKey, int targetKey);

// The two dialogs of the comparison commands: an interpretation item of the focused motivation,
// and a condition.
ComparisonDialogs comparisonDialogs(const Workspace &workspace, InterpretationDialogEditor interpretation,
                                    ConditionDialogEditor condition);

// The three dialogs of the question commands, each showing the window given for it.
QuestionDialogs questionDialogs(const Workspace &workspace, QuestionDialogWindows windows);

// The question dialog's "Дерево общности": the community tree of the other questions, shown
// through chooser. The selector holds the workspace: keep it alive.
QuestionCommunitySelector questionCommunitySelector(const Workspace &workspace, CommunityTreeChooser chooser);

// "Общности": all questions by community identifier, for one showing of its window.
std::unique_ptr<AutoCommunities> autoCommunities(const Workspace &workspace);

}
