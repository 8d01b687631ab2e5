/*
 * Fills a community tree from the database and turns what the person focuses into status texts and
 * a result. A fill runs beginFill(), addItem() for each accepted row, then endFill(), which sorts
 * and marks. Indexes exist in two spaces: the selection and the view use rows of the filter, the
 * nodes are read from the model, so each crossing needs mapToSource or mapFromSource. Selected and
 * focused are kept apart, and only the focused node counts as a choice.
 */
#include "core/communities/communitytreestate.h"

#include "core/platform/textrules.h"
#include "core/store/sql.h"

#include <utility>

namespace {

const QString ShownCommunity = QStringLiteral("Идентификатор общности: ");
// The selection's own wording, unlike the one the filling shows.
const QString SelectedCommunity = QStringLiteral("Инентификатор общности: ");
const QString QuestionGroup = QStringLiteral("Группа вопросов: ");

// The first text unless it is blank, then the second; both trimmed.
QString trimmedOr(const QString &first, const QString &second)
{
    const QString shown = TextRules::trimmed(first);
    return shown.isEmpty() ? TextRules::trimmed(second) : shown;
}

}

// The selection model takes the filter's address, which is already constructed because m_filter is
// declared before m_selection; keep that order.
CommunityTreeState::CommunityTreeState(QObject *parent)
    : QObject(parent), m_selection(&m_filter)
{
    m_filter.setSourceModel(&m_model);
    // Focusing a node that the filling marked selects nothing new, and still is the person's
    // choice of it: both signals lead to the node concerned.
    connect(&m_selection, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) {
                // Holds only what became selected, so a change that merely deselects is empty here
                // and leaves the status as it is.
                const QModelIndexList rows = selected.indexes();
                if (!rows.isEmpty())
                    showStatusOf(rows.first());
            });
    connect(&m_selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { showStatusOf(current); });
}

void CommunityTreeState::beginFill(Kind kind)
{
    m_kind = kind;
    // The signals this raises carry no valid row, so showStatusOf() ignores them; the texts are
    // reset explicitly below.
    m_selection.clear();
    m_model.clear();
    m_expanded.clear();
    setStatus(QString(), QString());
}

void CommunityTreeState::fillGroups(const QSqlDatabase &db, int groupKey, int currentCommunity)
{
    beginFill(Groups);
    QSqlQuery groups = Sql::run(db, QStringLiteral("select g.* from groups g"));
    while (groups.next()) {
        const QString name = Sql::text(groups, "vcGroupName");
        const QString code = Sql::text(groups, "vcGroupCaption");
        const int key = Sql::integer(groups, "iGroupID");
        // Tests for empty, not blank: a name of spaces with code "A1" passes, and trimmedOr() then
        // shows "A1".
        if ((name.isEmpty() && code.isEmpty()) || key == groupKey)
            continue;
        CommunityNode item;
        item.key = key;
        item.text = trimmedOr(name, code);
        item.caption = code;
        item.community = Sql::integer(groups, "iCommunity");
        addItem(item, currentCommunity);
    }
    endFill();
}

void CommunityTreeState::fillQuestions(const QSqlDatabase &db, int questionKey, int currentCommunity)
{
    beginFill(Questions);
    QSqlQuery questions = Sql::run(db, QStringLiteral("select q.*, g.vcGroupName, g.vcGroupCaption from questions q "
                                                      "inner join groups g ON g.iGroupID=q.iGroupID"));
    while (questions.next()) {
        const QString male = Sql::text(questions, "vcQuestionMale");
        const QString female = Sql::text(questions, "vcQuestionFemale");
        const int key = Sql::integer(questions, "iQuestionID");
        if ((male.isEmpty() && female.isEmpty()) || key == questionKey)
            continue;
        CommunityNode item;
        item.key = key;
        // Unlike the group texts, the chosen question text is shown untrimmed.
        item.text = TextRules::isBlank(male) ? female : male;
        item.caption = trimmedOr(Sql::text(questions, "vcGroupName"), Sql::text(questions, "vcGroupCaption"));
        item.community = Sql::integer(questions, "iCommunity");
        addItem(item, currentCommunity);
    }
    endFill();
}

void CommunityTreeState::addItem(const CommunityNode &item, int currentCommunity)
{
    m_model.addItem(item);
    if (item.community != currentCommunity)
        return;
    // Only currentCommunity gets this far, so the list holds at most one number, however many
    // items match.
    if (!m_expanded.contains(item.community))
        m_expanded << item.community;
    // The fields are written directly, without a signal for each matching row; endFill() sends one
    // for the whole fill.
    m_statusCommunity = ShownCommunity + QString::number(currentCommunity);
    if (m_kind == Questions)
        m_statusCaption = QuestionGroup + item.caption;
}

void CommunityTreeState::endFill()
{
    m_model.sortIdentifiers();
    // The first item of the identifier in hand is marked, not focused: it is not a choice until
    // the person focuses it.
    // The marking is not a change of the person's: the filling's own status texts stay.
    m_marking = true;
    for (const int number : std::as_const(m_expanded)) {
        // A number enters m_expanded only after an item was added under it, so the identifier and
        // its first child both exist.
        const QModelIndex first = m_model.index(0, 0, m_model.identifier(number));
        // This raises selectionChanged at once; without m_marking, showStatusOf() would replace
        // the filling's texts.
        m_selection.select(m_filter.mapFromSource(first), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    m_marking = false;
    Q_EMIT statusChanged();
}

QList<QModelIndex> CommunityTreeState::expandedNodes() const
{
    QList<QModelIndex> nodes;
    // Looked up by number on each call. An identifier that the filter currently hides maps to an
    // invalid index.
    for (const int number : m_expanded)
        nodes << m_filter.mapFromSource(m_model.identifier(number));
    return nodes;
}

QModelIndex CommunityTreeState::focusedNode() const
{
    return m_filter.mapToSource(m_selection.currentIndex());
}

CommunityChoice CommunityTreeState::focusedChoice() const
{
    const QModelIndex focused = focusedNode();
    if (!focused.isValid())
        return CommunityChoice();
    // An item with key 12 under identifier 3 gives {12, false}, while the identifier itself gives
    // {3, true}. The row for 0 gives {0, true}, which is a choice and not a cancel.
    const CommunityNode node = m_model.node(focused);
    if (node.isItem)
        return CommunityChoice{node.key, false};
    return CommunityChoice{node.community, true};
}

void CommunityTreeState::showStatusOf(const QModelIndex &shown)
{
    if (m_marking || !shown.isValid())
        return;
    const CommunityNode node = m_model.node(m_filter.mapToSource(shown));
    QString caption;
    // A group's code is shown bare, and an identifier's caption is empty; in the question tree an
    // identifier leaves the panel empty, without the prefix.
    if (m_kind == Groups)
        caption = node.caption;
    else if (node.isItem)
        caption = QuestionGroup + node.caption;
    setStatus(SelectedCommunity + QString::number(node.community), caption);
}

void CommunityTreeState::setStatus(const QString &community, const QString &caption)
{
    // One click can raise both selectionChanged and currentChanged for the same node; the second
    // finds equal texts and sends nothing.
    if (community == m_statusCommunity && caption == m_statusCaption)
        return;
    m_statusCommunity = community;
    m_statusCaption = caption;
    Q_EMIT statusChanged();
}
