/*
 * Runs the dialog for either kind of tree. Each entry point fills a fresh state and hands it to
 * one shared loop, which calls the chooser until it is declined or leaves a focused node.
 */
#include "core/communities/communitytreeselection.h"

#include "core/prompts/prompts.h"

namespace {

CommunityChoice choose(CommunityTreeState &state, Prompts &prompts, const CommunityTreeChooser &chooser)
{
    for (;;) {
        // An empty chooser counts as a cancel, so the loop cannot spin without a dialog. The same
        // state is passed each time, which keeps the filter text between rounds.
        if (!chooser || !chooser(state))
            return CommunityChoice();
        if (state.focusedNode().isValid())
            return state.focusedChoice();
        prompts.information(QStringLiteral("Квизмара"),
                            QStringLiteral("Выберите общий вопрос или идентификатор общности"));
    }
}

}

CommunityChoice SelectGroupCommunity(const QSqlDatabase &db, Prompts &prompts, int groupKey, int currentCommunity,
                                     const CommunityTreeChooser &chooser)
{
    CommunityTreeState state;
    state.fillGroups(db, groupKey, currentCommunity);
    return choose(state, prompts, chooser);
}

CommunityChoice SelectQuestionCommunity(const QSqlDatabase &db, Prompts &prompts, int questionKey,
                                        int currentCommunity, const CommunityTreeChooser &chooser)
{
    CommunityTreeState state;
    state.fillQuestions(db, questionKey, currentCommunity);
    return choose(state, prompts, chooser);
}
