/*
 * Reads the test from the content tables and turns it into groups, targets and motivations that
 * refer to each other by index, with the edges between the groups. Reader gathers the rows by the
 * key of their owner, then lays the groups out in document order, adding the start group and one
 * goal choice group per motivation. FlowModel::assemble takes these lists over, works out which
 * groups lead onward, fills the lookup tables and builds the edges. The tables have to come before
 * the edges, because each jump is resolved through them.
 */
#include "core/flow/flowmodel.h"

#include "core/flow/flownumbering.h"
#include "core/store/enginequery.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace {

QString textOf(QByteArrayView utf8)
{
    return QString::fromUtf8(utf8);
}

// Empty text counts as blank, as do control characters, since everything up to code 32 does. A
// no-break space does not.
bool isBlank(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; });
}

// When both are blank the female text is returned as it is, so the result may still be blank.
QString firstNotBlank(const QString &male, const QString &female)
{
    return isBlank(male) ? female : male;
}

// A row read with the order the export sorts it by: its iOrder, ties by key as the engine
// leaves them.
template <typename T>
struct Ordered
{
    qint64 order = 0;
    int key = 0;
    T value;
};

// Order decides and the key breaks ties: rows (2, 5), (1, 9), (1, 4) come out as (1, 4), (1, 9),
// (2, 5).
template <typename T>
void sortByOrder(std::vector<Ordered<T>> &rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Ordered<T> &a, const Ordered<T> &b) {
        return std::tie(a.order, a.key) < std::tie(b.order, b.key);
    });
}

struct QuestionRow
{
    int groupKey = 0;
    int listKey = 0;
    FlowQuestion question;
};

// Reads the content tables once each and hands the rows out by owner, in the export's order.
class Reader
{
public:
    Reader(const QSqlDatabase &database, FlowModel::Reading reading)
        : db(database)
        , whole(reading == FlowModel::Reading::Whole)
    {
    }

    // The four reads fill separate members and do not depend on each other, but assemble needs
    // them all. It moves the rows out, so a Reader is good for one reading.
    FlowModel read()
    {
        readAnswers();
        readQuestions();
        readGroups();
        readTargets();
        return assemble();
    }

private:
    void readAnswers()
    {
        // The short query has no text columns, so the fields read under the same flag below must
        // match the columns selected here. The left join keeps an answer whose scale no longer
        // exists.
        EngineQuery q(db, whole ? QStringLiteral("select a.iAnswerID, a.iQuestionID, a.iOrder, a.vcMale, a.vcFemale, "
                                                 "a.vcIfChecked, a.vcGoto, a.iScaleID, s.vcScaleName from answers a "
                                                 "left join scales s on s.iScaleID = a.iScaleID order by a.iAnswerID")
                                : QStringLiteral("select iAnswerID, iQuestionID, iOrder, vcGoto from answers "
                                                 "order by iAnswerID"));
        q.open();
        while (q.next()) {
            FlowOption o;
            o.answerKey = int(q.integer("iAnswerID"));
            // Trimmed like the group ids, so the two can be compared directly and a goto of blanks
            // counts as no jump.
            o.gotoId = textOf(q.text("vcGoto")).trimmed();
            if (whole) {
                o.male = textOf(q.text("vcMale"));
                o.female = textOf(q.text("vcFemale"));
                o.ifChecked = textOf(q.text("vcIfChecked"));
                o.scale = textOf(q.text("vcScaleName"));
                // A key whose scale has no name, or is gone, is dropped, so a non-zero scaleKey
                // comes with a scale name.
                o.scaleKey = o.scale.isEmpty() ? 0 : int(q.integer("iScaleID"));
            }
            // Braced initialisers are evaluated from left to right, so answerKey is read before
            // the option is moved.
            answers[int(q.integer("iQuestionID"))].push_back({q.integer("iOrder"), o.answerKey, std::move(o)});
        }
    }

    void readQuestions()
    {
        EngineQuery q(db, whole ? QStringLiteral("select iQuestionID, iGroupID, iQListID, bList, iOrder, vcQuestionType, "
                                                 "vcQuestionMale, vcQuestionFemale from questions order by iQuestionID")
                                : QStringLiteral("select iQuestionID, iGroupID, iQListID, bList, iOrder, vcQuestionType "
                                                 "from questions order by iQuestionID"));
        q.open();
        while (q.next()) {
            QuestionRow row;
            row.question.questionKey = int(q.integer("iQuestionID"));
            row.question.isList = q.truth("bList");
            row.question.type = textOf(q.text("vcQuestionType"));
            if (whole) {
                row.question.male = textOf(q.text("vcQuestionMale"));
                row.question.female = textOf(q.text("vcQuestionFemale"));
            }
            const qint64 order = q.integer("iOrder");
            // Copied out now because the question itself is moved into the hash at the end of the
            // loop.
            const int key = row.question.questionKey;
            // As the export: a group holds the rows naming it; a list holds the rows naming it,
            // whatever their group says.
            byGroup[int(q.integer("iGroupID"))].push_back({order, key, key});
            if (const int list = int(q.integer("iQListID")); list > 0)
                byList[list].push_back({order, key, key});
            questions.insert(key, std::move(row.question));
        }
    }

    void readGroups()
    {
        // The column names mislead: vcGroupCaption holds the code other groups jump to,
        // vcGroupText the title, and vcGroupName the instruction above the questions.
        EngineQuery q(db, QStringLiteral("select iGroupID, iTargetID, iCanExitFlag, vcGroupName, vcGroupCaption, "
                                         "vcGroupText from groups order by iGroupID"));
        q.open();
        while (q.next()) {
            FlowGroup g;
            g.groupKey = int(q.integer("iGroupID"));
            g.id = textOf(q.text("vcGroupCaption")).trimmed();
            g.caption = textOf(q.text("vcGroupText"));
            if (whole)
                g.instruction = textOf(q.text("vcGroupName"));
            g.testEnd = q.integer("iCanExitFlag") == 1;
            // Groups have no order column here. They arrive by key and are appended, so each
            // target's groups stay in key order without a sort.
            groupsOfTarget[int(q.integer("iTargetID"))].push_back(std::move(g));
        }
    }

    void readTargets()
    {
        // The order by key matters: a motivation's position in this list, not its key, gives its
        // goal choice group its id.
        EngineQuery q(db, QStringLiteral("select iMotivationID, vcMotivationName, vcMotivationText, vcIfChecked "
                                         "from motivations order by iMotivationID"));
        q.open();
        while (q.next()) {
            FlowMotivation m;
            m.motivationKey = int(q.integer("iMotivationID"));
            m.name = textOf(q.text("vcMotivationName"));
            m.text = textOf(q.text("vcMotivationText"));
            const QString condition = textOf(q.text("vcIfChecked"));
            // A motivation made in the editor has no condition of its own; the export gives it one.
            m.condition = isBlank(condition) ? FlowNumbering::currentGoalCondition(m.name) : condition;
            motivations.push_back(std::move(m));
        }
        EngineQuery t(db, QStringLiteral("select iTargetID, iMotivationID, vcTargetName, vcTargetText from targets "
                                         "order by iTargetID"));
        t.open();
        while (t.next()) {
            FlowTarget target;
            target.targetKey = int(t.integer("iTargetID"));
            target.name = textOf(t.text("vcTargetName"));
            target.text = textOf(t.text("vcTargetText"));
            targetsOf[int(t.integer("iMotivationID"))].push_back(std::move(target));
        }
    }

    // Sorts the answers in place and moves them out, so the options of a question can be taken
    // once. A question without answers gives an empty vector.
    std::vector<FlowOption> optionsOf(int questionKey)
    {
        std::vector<FlowOption> options;
        auto found = answers.find(questionKey);
        if (found == answers.end())
            return options;
        sortByOrder(found->second);
        options.reserve(found->second.size());
        for (auto &row : found->second)
            options.push_back(std::move(row.value));
        return options;
    }

    // The questions of a group or the members of a list, numbered as the export numbers their
    // options.
    std::vector<FlowQuestion> questionsOf(std::unordered_map<int, std::vector<Ordered<int>>> &owners, int owner,
                                          int depth)
    {
        std::vector<FlowQuestion> result;
        auto found = owners.find(owner);
        if (found == owners.end())
            return result;
        sortByOrder(found->second);
        // Counts each row, lists included: after a plain question and a list, the first option of
        // the next question is q3o1. The call for a list's members starts its own count at 1.
        int n = 1;
        for (const auto &row : found->second) {
            // A copy, so changing isList or filling in options leaves the stored row alone.
            FlowQuestion question = questions.value(row.value);
            // A list's member that is itself marked a list is still written as a question.
            if (question.isList && depth == 0) {
                // Members are read at depth 1, where no list is opened again. This keeps nesting
                // to one level and ends the recursion even if a list names itself as its owner.
                question.members = questionsOf(byList, question.questionKey, depth + 1);
            } else {
                // Cleared so that optionPlaces and leavesOnward look at the options of such a
                // member and not at its empty member list.
                question.isList = false;
                question.options = optionsOf(question.questionKey);
                int m = 1;
                for (FlowOption &o : question.options) {
                    if (whole)
                        o.id = QStringLiteral("q%1o%2").arg(n).arg(m);
                    ++m;
                }
            }
            result.push_back(std::move(question));
            ++n;
        }
        return result;
    }

    FlowModel assemble()
    {
        std::vector<FlowGroup> groups;
        std::vector<FlowTarget> targets;

        // Pushed before any other group, so it gets index 0, which is what FlowModel::StartGroup
        // relies on.
        FlowGroup start;
        start.kind = FlowGroup::Kind::MotivationChoice;
        start.id = FlowNumbering::motivationChoiceId();
        FlowQuestion choice;
        choice.type = QStringLiteral("single");
        choice.male = FlowNumbering::motivationChoiceQuestion();
        for (size_t k = 0; k < motivations.size(); ++k) {
            FlowOption o;
            o.id = QStringLiteral("q1o%1").arg(k + 1);
            o.male = motivations[k].text;
            // The same call with the same position names the goal choice group below, so this jump
            // finds it.
            o.gotoId = FlowNumbering::goalChoiceId(int(k));
            o.ifChecked = motivations[k].condition;
            choice.options.push_back(std::move(o));
        }
        start.questions.push_back(std::move(choice));
        groups.push_back(std::move(start));

        // Targets and groups are fetched through their owners from here on, so a target whose
        // motivation does not exist, or a group whose target does not, is left out of the model.
        for (size_t k = 0; k < motivations.size(); ++k) {
            FlowMotivation &m = motivations[k];
            FlowGroup goalChoice;
            goalChoice.kind = FlowGroup::Kind::GoalChoice;
            goalChoice.id = FlowNumbering::goalChoiceId(int(k));
            goalChoice.caption = m.text;
            goalChoice.motivation = int(k);
            FlowQuestion question;
            question.type = QStringLiteral("single");
            m.choiceGroup = int(groups.size());
            // Holds the place of the goal choice group, which must stand before its targets'
            // groups but can be filled only once their first ids are known. With two targets of
            // two and one groups, the first motivation's goal choice gets index 1, the targets'
            // groups 2, 3 and 4, and the next goal choice 5.
            groups.push_back(FlowGroup());

            int position = 1;
            for (FlowTarget &target : targetsOf[m.motivationKey]) {
                target.motivation = int(k);
                // Looking up a target without groups gives an empty vector; its option then has no
                // jump and no edge is built for it.
                std::vector<FlowGroup> &own = groupsOf(target.targetKey);
                FlowOption o;
                o.id = QStringLiteral("q1o%1").arg(position++);
                o.male = target.text;
                o.ifChecked = FlowNumbering::currentGoalCondition(target.name);
                // Must run before the loop below, which moves the groups and their ids away.
                if (!own.empty())
                    o.gotoId = own.front().id;
                question.options.push_back(std::move(o));

                // The index the target gets when it is pushed after the loop; its groups need it
                // beforehand.
                const int targetIndex = int(targets.size());
                for (FlowGroup &g : own) {
                    g.motivation = int(k);
                    g.target = targetIndex;
                    g.questions = questionsOf(byGroup, g.groupKey, 0);
                    // The groups of a target are pushed one after another with nothing in between.
                    // nextInTarget counts on these consecutive indexes.
                    target.groups.push_back(int(groups.size()));
                    groups.push_back(std::move(g));
                }
                m.targets.push_back(targetIndex);
                targets.push_back(std::move(target));
            }
            goalChoice.questions.push_back(std::move(question));
            // Written by index, not through a kept reference, because the pushes above may have
            // moved the vector's elements.
            groups[size_t(m.choiceGroup)] = std::move(goalChoice);
        }
        return FlowModel::assemble(std::move(groups), std::move(targets), std::move(motivations));
    }

    std::vector<FlowGroup> &groupsOf(int targetKey) { return groupsOfTarget[targetKey]; }

    QSqlDatabase db;
    bool whole = true;
    std::unordered_map<int, std::vector<Ordered<FlowOption>>> answers;
    QHash<int, FlowQuestion> questions;
    std::unordered_map<int, std::vector<Ordered<int>>> byGroup;
    std::unordered_map<int, std::vector<Ordered<int>>> byList;
    std::unordered_map<int, std::vector<FlowGroup>> groupsOfTarget;
    std::unordered_map<int, std::vector<FlowTarget>> targetsOf;
    std::vector<FlowMotivation> motivations;
};

// A question offers no way on by its options: it has none, or one of them has no jump.
bool leavesOnward(const FlowQuestion &q)
{
    // One member that lets the respondent onward is enough for the whole list, and so is a list
    // without members.
    if (q.isList)
        return q.members.empty() || std::any_of(q.members.begin(), q.members.end(), leavesOnward);
    return q.options.empty()
           || std::any_of(q.options.begin(), q.options.end(), [](const FlowOption &o) { return o.gotoId.isEmpty(); });
}

}

QString FlowOption::text() const
{
    return firstNotBlank(male, female);
}

QString FlowQuestion::text() const
{
    return firstNotBlank(male, female);
}

// All three steps use at(), so a place that does not belong to this group throws
// std::out_of_range. The reference points into the group and holds only as long as its questions
// are left unchanged.
const FlowOption &FlowGroup::option(const FlowOptionPlace &place) const
{
    const FlowQuestion &q = questions.at(size_t(place.question));
    const FlowQuestion &owner = place.member < 0 ? q : q.members.at(size_t(place.member));
    return owner.options.at(size_t(place.option));
}

// A plain question with two options followed by a list whose only member has one gives {0, -1, 0},
// {0, -1, 1}, {1, 0, 0}. Questions without options add nothing.
std::vector<FlowOptionPlace> FlowGroup::optionPlaces() const
{
    std::vector<FlowOptionPlace> places;
    for (size_t qi = 0; qi < questions.size(); ++qi) {
        const FlowQuestion &q = questions[qi];
        if (q.isList) {
            for (size_t mi = 0; mi < q.members.size(); ++mi) {
                for (size_t oi = 0; oi < q.members[mi].options.size(); ++oi)
                    places.push_back({int(qi), int(mi), int(oi)});
            }
        } else {
            for (size_t oi = 0; oi < q.options.size(); ++oi)
                places.push_back({int(qi), -1, int(oi)});
        }
    }
    return places;
}

FlowModel FlowModel::read(const QSqlDatabase &db, Reading reading)
{
    return Reader(db, reading).read();
}

// The caller must have set each group's kind and target and listed each target's groups under
// consecutive indexes. The continues flag is worked out here, whatever value was passed in.
FlowModel FlowModel::assemble(std::vector<FlowGroup> groups, std::vector<FlowTarget> targets,
                              std::vector<FlowMotivation> motivations)
{
    FlowModel model;
    model.m_groups = std::move(groups);
    model.m_targets = std::move(targets);
    model.m_motivations = std::move(motivations);
    for (FlowGroup &g : model.m_groups) {
        // The start and goal choice groups never continue, even when one of their options has no
        // jump. A content group without questions does.
        g.continues = g.kind == FlowGroup::Kind::Content
                      && (g.questions.empty() || std::any_of(g.questions.begin(), g.questions.end(), leavesOnward));
    }
    model.index();
    model.buildEdges();
    return model;
}

// Ids are stored as they stand while indexOf trims what it looks up, so groups must arrive with
// trimmed ids.
void FlowModel::index()
{
    m_byId.reserve(qsizetype(m_groups.size()));
    m_byKey.reserve(qsizetype(m_groups.size()));
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const FlowGroup &g = m_groups[i];
        // QHash::insert would replace the earlier entry; the check lets the first group with a
        // code keep it.
        if (!m_byId.contains(g.id))
            m_byId.insert(g.id, int(i));
        // The groups made for the document all have key 0 and would overwrite one another.
        if (g.groupKey != 0)
            m_byKey.insert(g.groupKey, int(i));
    }
}

void FlowModel::buildEdges()
{
    m_outgoing.assign(m_groups.size(), {});
    // Maps a destination to its edge for the group at hand, and is cleared for each group. Options
    // jumping to 2000, 2001 and 2000 give two edges, the first holding the first and third option.
    QHash<QString, int> edgeTo;
    for (size_t i = 0; i < m_groups.size(); ++i) {
        const FlowGroup &g = m_groups[i];
        const FlowEdge::Kind kind = g.kind == FlowGroup::Kind::Content ? FlowEdge::Kind::Jump : FlowEdge::Kind::GoalChoice;
        edgeTo.clear();
        for (const FlowOptionPlace &place : g.optionPlaces()) {
            const QString &to = g.option(place).gotoId;
            if (to.isEmpty())
                continue;
            auto found = edgeTo.constFind(to);
            if (found == edgeTo.cend()) {
                found = edgeTo.insert(to, int(m_edges.size()));
                m_outgoing[i].push_back(int(m_edges.size()));
                // An unknown destination still gets its edge, with -1 as its index and the code
                // kept in toId, so the map can show the missing group.
                m_edges.push_back({kind, int(i), indexOf(to), to, {}});
            }
            // Reached through an index because m_edges grows while the group is worked through.
            m_edges[size_t(*found)].options.push_back(place);
        }
        // Added after the jumps, so it comes last in the outgoing list. It is not merged with a
        // jump to the same group: if one option jumps to the next group and another has no jump,
        // two edges lead there.
        if (g.continues) {
            if (const int next = nextInTarget(int(i)); next >= 0) {
                m_outgoing[i].push_back(int(m_edges.size()));
                m_edges.push_back({FlowEdge::Kind::Continuation, int(i), next, m_groups[size_t(next)].id, {}});
            }
        }
    }
}

int FlowModel::indexOf(const QString &id) const
{
    return m_byId.value(id.trimmed(), -1);
}

// Key 0 gives -1, since index leaves the groups with that key out.
int FlowModel::indexOfGroupKey(int groupKey) const
{
    return m_byKey.value(groupKey, -1);
}

// Tells only where the order leads; whether a respondent may go on at all is up to the group's
// continues flag.
int FlowModel::nextInTarget(int group) const
{
    const FlowGroup &g = m_groups.at(size_t(group));
    if (g.target < 0)
        return -1;
    // A target's groups stand together in document order: the next index is the next group.
    const std::vector<int> &own = m_targets.at(size_t(g.target)).groups;
    // With groups 2, 3 and 4 in the target, 2 leads to 3, 3 to 4, and 4 gives -1. The test for an
    // empty list comes first because back() needs an element.
    return own.empty() || own.back() == group ? -1 : group + 1;
}
