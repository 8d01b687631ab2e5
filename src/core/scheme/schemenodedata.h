#pragma once

#include <QString>

// What every node of the scheme tree holds.
struct SchemeNodeData
{
    enum Kinds { Motivation = 1, Target = 2, Group = 3, Question = 4 };

    int Kind = 0;     // 1 motivation, 2 target, 3 group, 4 question or question list
    QString Caption;  // the text the tree shows
    int ID = 0;       // key of the node's row in its table
    int Order = 0;    // iOrder of a question node; 0 for other kinds
};
