/*
 * Keeps the assignments as a log that only grows, and derives the present state from it. value,
 * has and current read the log anew on each call, so there is no second copy to keep in step.
 */
#include "core/flow/walkassignments.h"

#include <algorithm>

bool WalkAssignments::split(const QString &ifchecked, QString *key, QString *value)
{
    // Later colons belong to the value: "cats:a:b" gives "cats" and "a:b". A blank key returns
    // false although both outputs have been written by then; an empty value is accepted.
    const qsizetype colon = ifchecked.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    *key = ifchecked.left(colon).trimmed();
    *value = ifchecked.mid(colon + 1).trimmed();
    return !key->isEmpty();
}

bool WalkAssignments::assign(const QString &ifchecked)
{
    Assignment a;
    if (!split(ifchecked, &a.key, &a.value))
        return false;
    // Looked up before the append, otherwise the new entry would be found as its own predecessor.
    a.replacedSome = has(a.key);
    a.replaced = value(a.key);
    m_log.append(a);
    return true;
}

QList<WalkAssignments::Assignment> WalkAssignments::current() const
{
    QList<Assignment> keys;
    for (const Assignment &a : m_log) {
        auto known = std::find_if(keys.begin(), keys.end(), [&](const Assignment &k) { return k.key == a.key; });
        // These entries carry no replaced value; that history stays in the log.
        if (known == keys.end())
            keys.append({a.key, a.value, QString(), false});
        else
            known->value = a.value;
    }
    return keys;
}

QString WalkAssignments::value(const QString &key) const
{
    // Searched from the end, so the latest assignment to the key is met first.
    for (auto it = m_log.crbegin(); it != m_log.crend(); ++it) {
        if (it->key == key)
            return it->value;
    }
    return QString();
}

bool WalkAssignments::has(const QString &key) const
{
    return std::any_of(m_log.begin(), m_log.end(), [&](const Assignment &a) { return a.key == key; });
}

QString WalkAssignments::line(const Assignment &assignment)
{
    return QStringLiteral("%1 = %2").arg(assignment.key, assignment.value);
}
