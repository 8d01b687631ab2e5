#pragma once

#include <QMetaType>

// Where the author stood when an edit began or ended: the focused scheme node and, on a group's
// page, the focused row of its question tree. Undo and redo put the focus back there, as far as
// the items still exist.
struct EditFocus
{
    int nodeKind = -1;
    int nodeKey = -1;
    int rowKind = -1;
    int rowKey = -1;
};

Q_DECLARE_METATYPE(EditFocus)
