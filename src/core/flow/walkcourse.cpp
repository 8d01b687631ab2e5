/*
 * Looks things up in a course already held in memory: a missing group gives -1, a missing target a
 * null pointer, and a scale without an entry its own name.
 */
#include "core/flow/walkcourse.h"

int WalkCourse::indexOf(const QString &id) const
{
    const QString wanted = id.trimmed();
    for (int i = 0; i < groups.size(); ++i) {
        if (groups.at(i).id == wanted)
            return i;
    }
    return -1;
}

int WalkCourse::continuation(int index) const
{
    return index < 0 || index >= groups.size() ? -1 : groups.at(index).next;
}

// The pointer leads into targets, so it holds only while that list is neither changed nor
// destroyed.
const WalkTarget *WalkCourse::target(const QString &name) const
{
    for (const WalkTarget &t : targets) {
        if (t.name == name)
            return &t;
    }
    return nullptr;
}

QString WalkCourse::scaleCaption(const QString &name) const
{
    for (const auto &[scale, caption] : scales) {
        if (scale == name)
            return caption;
    }
    return name;
}
