/*
 * Backs the question dialog: it fills the type and community lists from the database, keeps the
 * selections as indexes into them, and lets the question share a community identifier with another
 * one. findQuestion and communityTree can both end in shareCommunityOf, which may make a new
 * identifier and hold it for the picked question. Nothing is written until ExecuteQuestionDialog,
 * on confirmation, calls applyPending; that updates the picked question's row, while the edited
 * question's values go back to the caller. open must run first, as it builds the lists.
 */
#include "core/questions/questiondialog.h"

#include "core/questions/questiontypes.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

namespace {

const QString &noCommunity()
{
    static const QString text = QStringLiteral("нет");
    return text;
}

// Moves the query to the row of that question; false when it has none.
bool locate(QSqlQuery &query, int key)
{
    // Starts again from the first row, since the search may have left the query anywhere; the
    // query must therefore not be forward-only.
    for (bool ok = query.first(); ok; ok = query.next()) {
        if (query.value(QStringLiteral("iQuestionID")).toInt() == key)
            return true;
    }
    return false;
}

}

QuestionDialog::QuestionDialog(const QSqlDatabase &db, int questionKey)
    : m_db(db), m_questionID(questionKey)
{
}

void QuestionDialog::open(const QString &male, const QString &female, const QString &typeCode)
{
    // Drops an identifier held since an earlier opening, which applyPending would otherwise write.
    m_pendingQuestionID = -1;
    loadTypes();
    loadCommunities();

    // The code is turned into a caption the same way as the list's entries, then compared without
    // regard to case. With no match the index stays -1, and typeCode() then gives an empty code.
    const QString caption = QuestionTypes::QuestionTypeCaption(typeCode);
    m_typeIndex = -1;
    for (int i = 0; i < m_typeCaptions.size(); ++i) {
        if (m_typeCaptions.at(i).compare(caption, Qt::CaseInsensitive) == 0) {
            m_typeIndex = i;
            break;
        }
    }

    m_texts.open(male, female);
}

void QuestionDialog::loadTypes()
{
    m_typeCaptions.clear();
    QSqlQuery types = Sql::run(m_db, QStringLiteral("select * from questionTypes order by vcType"));
    while (types.next())
        m_typeCaptions << QuestionTypes::QuestionTypeCaption(types.value(QStringLiteral("vcType")).toString());
}

void QuestionDialog::loadCommunities()
{
    m_communityItems = QStringList{noCommunity()};
    m_communityIndex = -1;
    // The list only offers identifiers to choose from: a failure leaves what was read, and the
    // question can still be edited.
    try {
        QSqlQuery used = Sql::run(m_db, QStringLiteral("select DISTINCT iCommunity from questions where (iCommunity "
                                                       "is not null) and (iCommunity <> 0) order by iCommunity"));
        while (used.next()) {
            const QString text = used.value(0).toString();
            if (!text.isEmpty())
                m_communityItems << text;
        }
        // A new question has the key -1 and so no stored community to look up.
        if (m_questionID != -1) {
            QSqlQuery own = Sql::run(m_db,
                                     QStringLiteral("select iCommunity from questions where (iQuestionID = :1) and "
                                                    "(iCommunity is not null) and (iCommunity <> 0) group by "
                                                    "iCommunity"),
                                     Sql::args(m_questionID));
            if (own.next())
                m_communityIndex = int(m_communityItems.indexOf(own.value(0).toString()));
        }
    } catch (const DatabaseError &) {
    }
    // Also reached after a failed query or when the question has no community: item 0, "нет", is
    // then selected.
    if (m_communityIndex < 0)
        m_communityIndex = 0;
}

QString QuestionDialog::typesHint() const
{
    if (!m_typeCaptions.isEmpty())
        return QString();
    return QStringLiteral("Типов вопросов нет: заполните словарь «Типы вопросов» в разделе «Словари»");
}

void QuestionDialog::setTypeIndex(int index)
{
    // An index out of range is not clamped but clears the selection: with three types, 2 is kept
    // and 3 becomes -1.
    m_typeIndex = index >= 0 && index < m_typeCaptions.size() ? index : -1;
}

void QuestionDialog::setCommunityIndex(int index)
{
    m_communityIndex = index >= 0 && index < m_communityItems.size() ? index : -1;
}

QString QuestionDialog::communityText() const
{
    return m_communityIndex < 0 ? QString() : m_communityItems.at(m_communityIndex);
}

void QuestionDialog::selectCommunity(const QString &text)
{
    const int index = int(m_communityItems.indexOf(text));
    // A text that is not listed leaves the selection as it was.
    if (index >= 0)
        m_communityIndex = index;
}

void QuestionDialog::shareCommunityOf(QSqlQuery &candidates, int key)
{
    if (!locate(candidates, key))
        return;
    const QVariant community = candidates.value(QStringLiteral("iCommunity"));
    // NULL, an empty text and 0 all count as having no community.
    const QString text = community.isNull() ? QString() : community.toString();
    if (!text.isEmpty() && text != QLatin1String("0")) {
        selectCommunity(text);
        return;
    }
    // Neither question has an identifier yet: both get a new one, the picked question only if the
    // dialog is confirmed.
    const int next = Sql::scalar(m_db, QStringLiteral("select max( iCommunity) as im from questions")).toInt() + 1;
    // With 7 as the highest identifier in use, next is 8; with none stored the maximum is NULL,
    // which reads as 0, and next is 1. A later pick without a community replaces the question held
    // here.
    m_pendingQuestionID = key;
    m_pendingCommunity = next;
    const QString nextText = QString::number(next);
    // The new number is not in the database yet, so a second such pick can arrive at the same one,
    // which must not be listed twice.
    if (!m_communityItems.contains(nextText))
        m_communityItems << nextText;
    selectCommunity(nextText);
}

namespace {

// Every typed question but the one edited, with its two texts as one. A text never written is
// NULL, which would blank the pair: most imported questions have no female text.
QSqlQuery typedQuestionsBut(const QSqlDatabase &db, int questionID)
{
    return Sql::run(db,
                    QStringLiteral("select iQListID, bList, iQuestionID, iCommunity, "
                                   "ifnull(vcQuestionMale, '') || '' || ifnull(vcQuestionFemale, '') as vcData "
                                   "from questions where (vcQuestionType is not null) and (vcQuestionType <> '') and "
                                   "(iQuestionID <> :1)"),
                    Sql::args(questionID));
}

}

void QuestionDialog::findQuestion(const CommSearchPicker &picker)
{
    QSqlQuery candidates = typedQuestionsBut(m_db, m_questionID);
    TCommSearchController controller;
    controller.DataSet = &candidates;
    controller.KeyFieldName = QStringLiteral("iQuestionID");
    controller.DisplayFieldName = QStringLiteral("vcData");
    bool isNumber = false;
    const int current = communityText().toInt(&isNumber);
    // "нет" does not parse as a number, so 0 is passed when the question has no community.
    controller.CommunityToMark = isNumber ? current : 0;
    controller.QuestionID = m_questionID;
    if (!controller.Execute(picker))
        return;
    // The picked key is looked up in the same query the search ran on, so the row's iCommunity
    // needs no further select.
    shareCommunityOf(candidates, controller.ResultKey);
}

void QuestionDialog::communityTree(const QuestionCommunitySelector &select)
{
    if (!select)
        return;
    bool isNumber = false;
    const int current = communityText().toInt(&isNumber);
    // The selector is told -1 for no community, unlike the search above, which takes 0.
    const CommunityChoice choice = select(m_questionID, isNumber ? current : -1);
    if (choice.cancelled())
        return;
    if (choice.isCommunity) {
        selectCommunity(QString::number(choice.number));
        return;
    }
    // These candidates leave out the edited question and those without a type, so choosing one of
    // them in the tree changes nothing.
    QSqlQuery candidates = typedQuestionsBut(m_db, m_questionID);
    shareCommunityOf(candidates, choice.number);
}

void QuestionDialog::applyPending()
{
    if (m_pendingQuestionID == -1)
        return;
    Sql::exec(m_db, QStringLiteral("update questions set iCommunity = :1 where iQuestionID = :2"),
              Sql::args(m_pendingCommunity, m_pendingQuestionID));
}

int QuestionDialog::community() const
{
    bool isNumber = false;
    const int community = communityText().toInt(&isNumber);
    // Both "нет" and the empty text of a missing selection fail to parse and give 0.
    return isNumber ? community : 0;
}

QString QuestionDialog::typeCode() const
{
    // The list holds captions only, so the code is found again from the selected caption.
    return m_typeIndex < 0 ? QString() : QuestionTypes::QuestionTypeCode(m_typeCaptions.at(m_typeIndex));
}

bool ExecuteQuestionDialog(const QSqlDatabase &db, QuestionValues &values, const QuestionDialogEditor &editor)
{
    QuestionDialog dialog(db, values.key);
    values.community = 0;
    dialog.open(values.male, values.female, values.type);
    const bool confirmed = editor && editor(dialog);
    // Done before the values are read back: if the update throws, the caller's texts and type are
    // still the ones passed in.
    if (confirmed)
        dialog.applyPending();
    values.community = dialog.community();
    values.male = dialog.texts().MaleText();
    values.female = dialog.texts().FemaleText();
    values.type = dialog.typeCode();
    return confirmed;
}
