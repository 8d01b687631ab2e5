#pragma once

#include <QString>

// One entry of a picker's list. Only the question picker sets the marked flag; nothing fills the
// second text or the tag yet, but a list shows the second text whenever it is there.
struct SearchItem
{
    int key = 0;
    QString text;
    QString text2;
    int tag = 0;
    bool marked = false;

    QString shownText() const { return text2.isEmpty() ? text : text2; }
};
