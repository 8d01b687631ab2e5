#pragma once

// Where the group and question search sends the author: a group or a question by its key, or
// nowhere when the search was cancelled.
struct SearchTarget
{
    enum Kind { None, Group, Question };

    Kind kind = None;
    int key = 0;
};
