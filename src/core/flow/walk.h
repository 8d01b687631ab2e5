#pragma once

#include "core/flow/walkassignments.h"
#include "core/flow/walkcourse.h"
#include "core/flow/walkresults.h"

#include <QHash>
#include <QList>
#include <QString>

// A walk through the test as a respondent takes it, from group "1" on, without the runner and
// without writing anything. It keeps what was chosen in every group on the way, so going back
// shows a group as it was left and forgets what was assigned after it.
//
// Options are numbered within their group, across its questions in export order, from 0 (the
// command line counts them from 1).
//
// Where the walk goes: the first chosen option with a jump, in question order, wins; with none, the
// next group of the same target in order. That continuation is the editor's reading of a group
// without jumps, not a promise of the runner.
//
// A scale's value: each chosen option that counts towards it adds one, or, for a value typed or
// set on a bar, that number; an assignment whose key is the scale's name and whose value is a
// number sets it outright. A scale nothing touched is 0.
class Walk
{
public:
    enum class Gender { Male, Female };
    // How a question asks for its answer, by its type code.
    enum class Kind { Single, Multiple, Value, ValueBar, List, ListMultiple };

    struct Move
    {
        enum Type { Jump, Continue, End, Missing };
        Type type = End;
        // The group moved to (Jump, Continue); the id that names no group (Missing).
        int group = -1;
        QString id;
        // The option whose jump is taken; -1 for a continuation or an end.
        int option = -1;
    };

    struct ScaleValue
    {
        QString name;
        QString caption;
        double value = 0;
    };

    struct TargetResult
    {
        QString name;
        QString caption;
        QList<ScaleValue> scales;
        WalkResults::Outcome outcome;
    };

    explicit Walk(const WalkCourse &course);

    static Kind kind(const QString &type);
    // The low and high end of a value bar, "value-bar[1..10]"; 1 and 10 when the type names none.
    static QPair<int, int> barRange(const QString &type);
    // A text in the gender, or the other gender's text when it is blank.
    static QString gendered(const QString &male, const QString &female, Gender gender);

    const WalkCourse &course() const { return m_course; }
    Gender gender() const { return m_gender; }
    void setGender(Gender gender) { m_gender = gender; }
    QString text(const QString &male, const QString &female) const { return gendered(male, female, m_gender); }

    // The group the walk stands in; -1 when the test has none.
    int current() const { return m_steps.isEmpty() ? -1 : m_steps.last().group; }
    const WalkGroup &currentGroup() const;
    bool started() const { return current() >= 0; }

    int optionCount() const;
    // The question and the option within it of an option of the current group.
    QPair<int, int> optionAt(int option) const;
    // The option of the current group that is that option of that question; -1 when none.
    int optionOf(int question, int option) const;

    bool isChosen(int option) const;
    // Choosing an option of a one-choice question (or list) takes the choice from the others.
    void setChosen(int option, bool chosen);
    // A value typed or set for an option of a value question; it counts as chosen when not blank.
    QString value(int option) const;
    void setValue(int option, const QString &value);

    // Where "Далее" leads from here.
    Move nextMove() const;
    bool canGoOn() const;
    // Goes where nextMove leads; false, with the walk where it stood, for an end or a jump to a
    // group the test lacks.
    bool next();
    bool canGoBack() const { return m_steps.size() > 1; }
    void back();
    // A group that lets the respondent leave, or the end of a target's groups.
    bool canFinish() const;
    // Something is chosen in the current group, or it has nothing to choose.
    bool answered() const;
    bool finished() const { return m_finished; }
    void finish() { m_finished = canFinish(); }
    // Back from the end to the group it finished in.
    void reopen() { m_finished = false; }

    // The groups visited, the current one last.
    QList<int> path() const;
    // The assignments of every option chosen on the way, the current group's included.
    WalkAssignments assignments() const;
    QHash<QString, double> scaleValues() const;
    // The targets the walk went through, the chosen goal first, each with its scale values and
    // what its interpretation shows.
    QList<TargetResult> results() const;

private:
    struct Step
    {
        int group = -1;
        QList<bool> chosen;
        QHash<int, QString> values;
    };

    void enter(int group);
    Kind optionKind(int option) const;
    bool chosenIn(const Step &step, int option) const;
    const WalkOption &optionIn(const Step &step, int option) const;
    int optionCountIn(const Step &step) const;

    WalkCourse m_course;
    Gender m_gender = Gender::Male;
    QList<Step> m_steps;
    bool m_finished = false;
};
