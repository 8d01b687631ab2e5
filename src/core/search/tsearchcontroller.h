#pragma once

#include "core/search/pickercontroller.h"

#include <QList>
#include <QString>
#include <functional>

class TSearchController;

// Shows the general picker modally over the controller; true when the person chose an item (the
// controller then holds it), false on cancel.
using SearchPicker = std::function<bool(TSearchController &)>;

// The items of the picker "Быстрый переход" that stay visible for an edit text: those whose text
// contains the trimmed edit text without regard to case (all of them when it is blank), in list
// order, each text only once — an item whose trimmed text equals, without regard to case, that of
// an item already kept is left out, so the first of equal items is the one chosen.
QList<SearchItem> filterItems(const QList<SearchItem> &items, const QString &editText);

// The general picker: lists one field of a caller's data set and hands back the key field of the
// row the person chose.
class TSearchController : public PickerController
{
public:
    void LoadItems() override;
    // Asks through the picker; without one (no windows to ask with) nothing is chosen.
    bool Execute(const SearchPicker &picker);
    QList<SearchItem> visibleItems(const QString &editText) const override { return filterItems(m_items, editText); }
};
