#pragma once

#include <QString>

// One problem the check found in a test: how bad it is, what it says, and the item it is about,
// so a view can take the author there.
struct CheckItem
{
    enum class Level { Error, Warning };

    // The item the problem lies in. Motivations, targets and groups are scheme nodes; questions
    // and answers are rows of their group; scales belong to a motivation, interpretations and
    // comparisons to a target.
    enum class Kind { Motivation, Target, Group, Question, Answer, Scale, Interpretation, Comparison };

    Level level = Level::Error;
    QString message;
    Kind kind = Kind::Group;
    // The item's own key.
    int key = 0;
    // The scheme node the item is shown under: the group of a question or an answer, the target
    // of an interpretation or a comparison, the motivation of a scale or a target, the target of a
    // group; 0 for a motivation.
    int ownerKey = 0;
    // For an answer, its question; otherwise 0.
    int questionKey = 0;

    // "Ошибка" or "Предупреждение".
    static QString levelText(Level level);
    // "Ошибка: message".
    QString line() const;

    // How messages name things: a text trimmed, cut short and in quotes («...»); a group by its
    // code and title ("группа 2000 «Title»", "группа без кода").
    static QString quoted(const QString &text);
    static QString groupName(const QString &code, const QString &title);
    // The text with its first letter in capitals, to open a message.
    static QString capitalized(QString text);

    bool operator==(const CheckItem &) const = default;
};
