#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <vector>

// The respondent's way through the test as the export writes it: its groups in document order
// and the edges between them. Read once from the database; a plain value afterwards, so the
// map, the checks and the walk through the test all work from one reading.

// One option of a question, as the export writes it.
struct FlowOption
{
    // answers.iAnswerID; 0 for the options of group "1" and of the goal choice groups.
    int answerKey = 0;
    // The id the export gives it: "q<question>o<option>".
    QString id;
    QString male;
    QString female;
    // The condition the option sets when chosen ("cats:2", "current_goal:name"), as stored.
    QString ifChecked;
    // The id of the group the option jumps to, trimmed; empty when the option has no jump.
    QString gotoId;
    // The name of the scale the option scores in; empty when none (or its scale is gone).
    QString scale;
    int scaleKey = 0;

    // The male text, or the female one when that is blank.
    QString text() const;
};

// A question, or a list with its member questions.
struct FlowQuestion
{
    // questions.iQuestionID; 0 for the question of a group the export makes itself.
    int questionKey = 0;
    bool isList = false;
    QString male;
    QString female;
    // The type code as stored ("single", "multiple", ...).
    QString type;
    // The options in the export's order; empty for a list.
    std::vector<FlowOption> options;
    // A list's member questions in the export's order; empty for a question.
    std::vector<FlowQuestion> members;

    QString text() const;
};

// Where an option stands in its group: its question, the member of a list (-1 for a plain
// question) and its own place.
struct FlowOptionPlace
{
    int question = 0;
    int member = -1;
    int option = 0;

    bool operator==(const FlowOptionPlace &) const = default;
};

struct FlowGroup
{
    enum class Kind {
        MotivationChoice, // group "1"
        GoalChoice,       // "1101", ...: the targets of one motivation
        Content,          // a group of the scheme, named by its code
    };

    Kind kind = Kind::Content;
    // The id the document gives the group: "1", "1101", or the group's code, trimmed.
    QString id;
    // groups.iGroupID; 0 for the groups the export makes itself.
    int groupKey = 0;
    // The group's title (vcGroupText) for a content group, the motivation's text for a goal
    // choice group; empty for group "1".
    QString caption;
    // What the respondent reads above the questions (vcGroupName, written as "male").
    QString instruction;
    // A respondent may finish the test here ("testend").
    bool testEnd = false;
    // Index into FlowModel::motivations(); -1 for group "1".
    int motivation = -1;
    // Index into FlowModel::targets(); -1 unless the group is a content group.
    int target = -1;
    // Some option has no jump, some question has no option, or there is no question: a
    // respondent may leave the group onward in order (see FlowEdge::Kind::Continuation).
    bool continues = false;
    std::vector<FlowQuestion> questions;

    const FlowOption &option(const FlowOptionPlace &place) const;
    // Every option with its place, in the export's order.
    std::vector<FlowOptionPlace> optionPlaces() const;
};

struct FlowEdge
{
    enum class Kind {
        Jump,         // options of a content group jump by their goto
        GoalChoice,   // group "1" to a goal choice group, or a goal choice option to its target's first group
        Continuation, // onward to the next group of the same target: the editor's reading, not the
                      // runner's contract
    };

    Kind kind = Kind::Jump;
    // Indexes into FlowModel::groups().
    int from = 0;
    // -1 when the group jumped to does not exist; toId names it then.
    int to = -1;
    QString toId;
    // The options that take this edge, in order; empty for a continuation.
    std::vector<FlowOptionPlace> options;
};

struct FlowTarget
{
    int targetKey = 0;
    int motivation = 0; // index into FlowModel::motivations()
    QString name;
    QString text;
    // Its content groups in the export's order (indexes into FlowModel::groups()).
    std::vector<int> groups;
};

struct FlowMotivation
{
    int motivationKey = 0;
    QString name;
    QString text;
    // The condition its option in group "1" sets, as the export writes it.
    QString condition;
    // Its goal choice group (index into FlowModel::groups()).
    int choiceGroup = 0;
    std::vector<int> targets; // indexes into FlowModel::targets()
};

class FlowModel
{
public:
    // How much of the test a reading takes. The checks and the map's shape need only the ways
    // between groups; the texts the respondent reads are most of the database and are left
    // out unless asked for (every text and every option's id is then empty; the groups' ids,
    // the jumps and the captions are there).
    enum class Reading { Whole, Paths };

    // The test in the database. Reads each content table once. Throws DatabaseError.
    static FlowModel read(const QSqlDatabase &db, Reading reading = Reading::Whole);

    // Group "1" first, then per motivation its goal choice group and the content groups of its
    // targets, target after target: the order of the document.
    const std::vector<FlowGroup> &groups() const { return m_groups; }
    // Ordered by their source group; a group's jumps and goal choices in the order of their
    // first option, its continuation last. One edge per source, destination and kind.
    const std::vector<FlowEdge> &edges() const { return m_edges; }
    const std::vector<FlowTarget> &targets() const { return m_targets; }
    const std::vector<FlowMotivation> &motivations() const { return m_motivations; }

    // The index of the group the runner finds by id (blanks around it ignored), or -1. Of
    // several content groups sharing a code, the first in order.
    int indexOf(const QString &id) const;
    // The index of the content group of that key, or -1.
    int indexOfGroupKey(int groupKey) const;
    // The edges leaving a group (indexes into edges()).
    const std::vector<int> &outgoing(int group) const { return m_outgoing.at(size_t(group)); }
    // Where a respondent goes on in order from a group: the next group of its target; -1 for the
    // last one or a group that is not a content group.
    int nextInTarget(int group) const;
    // The group a respondent starts in: group "1".
    static constexpr int StartGroup = 0;

    // Builds the edges of groups, motivations and targets already filled in; used by read and
    // by fixtures that assemble a test without a database.
    static FlowModel assemble(std::vector<FlowGroup> groups, std::vector<FlowTarget> targets,
                              std::vector<FlowMotivation> motivations);

private:
    void index();
    void buildEdges();

    std::vector<FlowGroup> m_groups;
    std::vector<FlowEdge> m_edges;
    std::vector<FlowTarget> m_targets;
    std::vector<FlowMotivation> m_motivations;
    std::vector<std::vector<int>> m_outgoing;
    QHash<QString, int> m_byId;
    QHash<int, int> m_byKey;
};
