#pragma once

#include <QString>
#include <functional>

// What the list title window shows: the title, and its caption, which says whether a list is
// being made or retitled.
struct ListTitleState
{
    QString title;
    QString caption;
};

// Shows the window over the state; true when the person confirmed.
using ListTitleEditor = std::function<bool(ListTitleState &)>;

// The title of a new list (an empty title) or of an existing one: the caption follows the title
// given, whatever caption the state held. However the window closes, the title holds what its
// memo held.
bool EditListTitle(ListTitleState &state, const ListTitleEditor &editor);
