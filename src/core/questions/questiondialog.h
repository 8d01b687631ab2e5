#pragma once

#include "core/communities/communitychoice.h"
#include "core/questions/questiondialogs.h"
#include "core/questions/genderedtexts.h"
#include "core/search/tcommsearchcontroller.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

class QSqlQuery;

// The community tree of a question: the question's key (-1 for a new one) and the community the
// dialog shows (-1 for none) in, what the person chose out.
using QuestionCommunitySelector = std::function<CommunityChoice(int questionKey, int currentCommunity)>;

// An open question dialog: the type and community lists with their selections, the two texts,
// and a community identifier waiting to be given to another question when the dialog is
// confirmed. The window shows it and forwards the person's edits and commands to it.
class QuestionDialog
{
public:
    QuestionDialog(const QSqlDatabase &db, int questionKey);

    // Lists the dictionary's types and the communities in use, selects the question's community
    // and type, and shows the female text when there is one. The type list's database errors
    // throw DatabaseError; those of the community list are ignored, keeping what was read.
    void open(const QString &male, const QString &female, const QString &typeCode);

    // Captions of the dictionary's types, in the order of their codes; -1 when none is selected.
    const QStringList &typeCaptions() const { return m_typeCaptions; }
    int typeIndex() const { return m_typeIndex; }
    void setTypeIndex(int index);
    // Where the types come from, said when the dictionary has none; empty otherwise.
    QString typesHint() const;

    // "нет" first, then the identifiers in use, then any made here; -1 when none is selected.
    const QStringList &communityItems() const { return m_communityItems; }
    int communityIndex() const { return m_communityIndex; }
    void setCommunityIndex(int index);

    GenderedTexts &texts() { return m_texts; }
    const GenderedTexts &texts() const { return m_texts; }

    int QuestionID() const { return m_questionID; }
    // The question to receive PendingCommunity on OK; -1 when none.
    int PendingQuestionID() const { return m_pendingQuestionID; }
    int PendingCommunity() const { return m_pendingCommunity; }

    // "Найти вопрос...": the person picks another typed question; its community is selected, or,
    // when it has none, a new identifier is made, selected, and kept for it until OK.
    void findQuestion(const CommSearchPicker &picker);
    // "Дерево общности": a community chosen there is selected when listed; a question chosen there
    // is taken as "Найти вопрос..." takes a picked one.
    void communityTree(const QuestionCommunitySelector &select);

    // Closing with OK: the question waiting for a new identifier receives it. Throws DatabaseError.
    void applyPending();

    // The selected community as a number, 0 when it is none ("нет").
    int community() const;
    // The code of the selected type; empty when none is selected.
    QString typeCode() const;

private:
    QString communityText() const;
    void loadTypes();
    void loadCommunities();
    void selectCommunity(const QString &text);
    // The picked question's community, or a new identifier kept for it; nothing when the key is
    // not among the candidates.
    void shareCommunityOf(QSqlQuery &candidates, int key);

    QSqlDatabase m_db;
    QStringList m_typeCaptions;
    int m_typeIndex = -1;
    QStringList m_communityItems;
    int m_communityIndex = -1;
    GenderedTexts m_texts;
    int m_questionID;
    int m_pendingQuestionID = -1;
    int m_pendingCommunity = 0;
};

// Shows an open question dialog for editing; true when the person confirmed.
using QuestionDialogEditor = std::function<bool(QuestionDialog &)>;

// Opens the dialog on the values' question and lets the person edit it. However it closes, the
// texts, community and type code hold the dialog's values; only OK gives the question picked for
// a new identifier that identifier. Database errors throw DatabaseError.
bool ExecuteQuestionDialog(const QSqlDatabase &db, QuestionValues &values, const QuestionDialogEditor &editor);
