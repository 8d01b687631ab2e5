/*
 * Reads the questions and their answers from the database, groups them in memory by community
 * number and hands the finished tree to the model, on which the filter sits. Both commands end in
 * fill(), which builds the tree anew instead of patching it, so indexes and node pointers taken
 * earlier must not be used after them. A selection runs the other way: the index is traced back to
 * its node, whose texts go to the answer list and the status panels.
 */
#include "core/communities/autocommunities.h"

#include "core/platform/textrules.h"
#include "core/prompts/prompts.h"
#include "core/store/databasebackup.h"
#include "core/store/sql.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

// Every number below 1 gets the same text, but the node keeps the number itself, so 0 and -1 would
// stand as two nodes that read alike.
AutoCommunityNode identifierNode(int number)
{
    AutoCommunityNode node;
    node.community = number;
    node.text = number < 1 ? QStringLiteral("Без общности")
                           : QStringLiteral("Идентификатор \"%1\"").arg(number);
    return node;
}

QString withParenthesis(const QString &text, const QString &inParenthesis)
{
    return inParenthesis.isEmpty() ? text : text + QStringLiteral(" (") + inParenthesis + QLatin1Char(')');
}

}

// The tree stays empty until fill() is called. The filter refers to m_model, which is declared
// before it and therefore outlives it.
AutoCommunities::AutoCommunities(const QSqlDatabase &db, Prompts &prompts)
    : m_db(db), m_prompts(prompts)
{
    m_filter.setSourceModel(&m_model);
    m_filter.setFilterKeyColumn(AutoCommunityModel::QuestionColumn);
}

void AutoCommunities::fill()
{
    BusyCursor busy(m_prompts);
    // The old tree goes first, so a query that throws leaves an empty tree, not an outdated one.
    m_model.setIdentifiers({});

    std::vector<AutoCommunityModel::Identifier> identifiers;
    // Holds positions in identifiers, not pointers, because push_back may move the elements.
    QHash<int, size_t> identifierOf;
    // The inner joins leave out a question whose group or target does not exist. No order is asked
    // for, so questions stand under their identifier as the engine returns them.
    QSqlQuery questions = Sql::run(
        m_db, QStringLiteral("select q.iQuestionID, q.iCommunity, q.vcQuestionMale, q.vcQuestionFemale, "
                             "g.vcGroupName, g.vcGroupCaption, t.vcTargetName, t.vcTargetText from questions q "
                             "inner join groups g on g.iGroupID = q.iGroupID inner join targets t on "
                             "t.iTargetID = g.iTargetID"));
    while (questions.next()) {
        const QString male = questions.value(2).toString();
        const QString female = questions.value(3).toString();
        if (TextRules::isBlank(male) && TextRules::isBlank(female))
            continue;
        AutoCommunityNode question;
        question.isQuestion = true;
        question.key = questions.value(0).toInt();
        question.community = questions.value(1).toInt();
        question.text = TextRules::isBlank(male) ? female : male;
        question.groupName = TextRules::trimmed(questions.value(4).toString());
        question.groupCaption = TextRules::trimmed(questions.value(5).toString());
        question.targetName = questions.value(6).toString();
        question.targetText = questions.value(7).toString();
        question.comparisonKey = QuestionLinking::questionKey(male);

        auto found = identifierOf.constFind(question.community);
        if (found == identifierOf.cend()) {
            // The size is taken before push_back, so it is the position of the new element: if the
            // first question has community 7 and the next 0, they map to 0 and 1.
            found = identifierOf.insert(question.community, identifiers.size());
            identifiers.push_back({identifierNode(question.community), {}});
        }
        identifiers[*found].questions.push_back(std::move(question));
    }

    // An answer belongs to the first node of its question in tree order.
    QHash<int, AutoCommunityNode *> questionOf;
    // Pointers to the questions are taken only now, when no more are added; growth during the
    // grouping would have left them dangling.
    for (auto &identifier : identifiers) {
        for (AutoCommunityNode &question : identifier.questions) {
            if (!questionOf.contains(question.key))
                questionOf.insert(question.key, &question);
        }
    }
    QSqlQuery answers = Sql::run(m_db, QStringLiteral("select * from answers order by iOrder"));
    const QSqlRecord columns = answers.record();
    const int keyColumn = columns.indexOf(QStringLiteral("iQuestionID"));
    const int maleColumn = columns.indexOf(QStringLiteral("vcMale"));
    const int femaleColumn = columns.indexOf(QStringLiteral("vcFemale"));
    while (answers.next()) {
        // Answers of a question that was skipped above find no node and are dropped.
        AutoCommunityNode *question = questionOf.value(answers.value(keyColumn).toInt());
        if (!question)
            continue;
        // Both lists grow together, so equal positions in them belong to the same answer.
        question->answersMale << answers.value(maleColumn).toString();
        question->answersFemale << answers.value(femaleColumn).toString();
    }

    // Sorting comes last because it makes the positions in identifierOf wrong; nothing looks them
    // up after this.
    std::stable_sort(identifiers.begin(), identifiers.end(), [](const auto &a, const auto &b) {
        return a.node.community < b.node.community;
    });
    m_model.setIdentifiers(std::move(identifiers));
}

bool AutoCommunities::linkCommonQuestions(const QuestionLinking::Progress &progress)
{
    const QModelIndex unlinked = m_model.identifierIndex(0);
    if (!unlinked.isValid())
        return false;
    // The row of an identifier index is also its position in identifiers(), so it picks the
    // questions of number 0 directly.
    QuestionLinking(m_db).link(m_model.identifiers()[size_t(unlinked.row())].questions, progress);
    fill();
    return true;
}

bool AutoCommunities::clearCommunities()
{
    if (!m_prompts.confirm(QStringLiteral("Подтверждение"),
                           QStringLiteral("Вы точно хотите очистить все идентификаторы общности для вопросов?")))
        return false;
    // Every question's identifier goes at once: a copy first, or a wrong click loses the
    // author's linking for good. A copy that cannot be made stops the clearing.
    DatabaseBackup::beforeWholesaleChange(m_db);
    // The update has no condition, so it also resets the blank questions that the tree does not
    // show.
    Sql::exec(m_db, QStringLiteral("update questions set iCommunity = 0"));
    fill();
    return true;
}

QStringList AutoCommunities::select(const QModelIndex &index)
{
    // The model's node() accepts only its own indexes, so one from the filter has to be mapped
    // first.
    const QModelIndex source = index.model() == &m_filter ? m_filter.mapToSource(index) : index;
    const AutoCommunityNode *node = m_model.node(source);
    if (!node)
        return {};
    if (node->isQuestion)
        m_answers.setStringList(node->answersMale);
    return statusTexts(*node);
}

// The target shows its name with the text in parentheses, the group its caption with the name in
// parentheses. An identifier node has none of these, so its last two texts are empty.
QStringList AutoCommunities::statusTexts(const AutoCommunityNode &node)
{
    return {QStringLiteral("Инентификатор общности: ") + QString::number(node.community),
            withParenthesis(node.targetName, node.targetText), withParenthesis(node.groupCaption, node.groupName)};
}
