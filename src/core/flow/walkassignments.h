#pragma once

#include <QList>
#include <QString>

// The assignments the runner performs as options are chosen: an option's "key:value" sets key to
// value, and a later assignment to the same key replaces the earlier one.
class WalkAssignments
{
public:
    struct Assignment
    {
        QString key;
        QString value;
        // The value it replaced; empty when the key was new.
        QString replaced;
        bool replacedSome = false;
    };

    // Splits "key:value" at its first colon; false for a text without one (it assigns nothing).
    static bool split(const QString &ifchecked, QString *key, QString *value);

    // Performs one option's assignment; false when it holds none.
    bool assign(const QString &ifchecked);

    // Every assignment made, in order, each as it was made.
    const QList<Assignment> &log() const { return m_log; }
    // The keys with their last values, in the order each key was first assigned.
    QList<Assignment> current() const;
    // The last value of a key; empty when it was never assigned.
    QString value(const QString &key) const;
    bool has(const QString &key) const;

    // "cats = 2"
    static QString line(const Assignment &assignment);

private:
    QList<Assignment> m_log;
};
