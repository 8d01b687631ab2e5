/*
 * Binds the database, the prompts and the dialog's parent into one callback, which makes a new
 * tree chooser on every call.
 */
#include "ui/communities/communityselection.h"

#include "core/communities/communitytreeselection.h"
#include "ui/communities/frmcommunitytree.h"

std::function<CommunityChoice(int questionKey, int currentCommunity)>
questionCommunitySelector(QWidget *parent, const QSqlDatabase &db, Prompts &prompts)
{
    return [parent, db, &prompts](int questionKey, int currentCommunity) {
        return SelectQuestionCommunity(db, prompts, questionKey, currentCommunity, TfrmCommunityTree::chooser(parent));
    };
}
