#pragma once

#include "core/search/pickercontroller.h"

#include <QList>
#include <QString>
#include <functional>

class TCommSearchController;

// Shows the question picker modally over the controller; true when the person chose a question
// (the controller then holds it), false on cancel.
using CommSearchPicker = std::function<bool(TCommSearchController &)>;

// The items of the question picker that stay visible for an edit text: those whose text contains
// the trimmed edit text without regard to case (all when it is blank), in list order. Equal texts
// all stay: two questions may read alike and still be different questions.
QList<SearchItem> filterCommItems(const QList<SearchItem> &items, const QString &editText);

// The question picker of the question dialog: lists the candidate questions of a data set with
// those of one community marked and put first, and hands back the key of the chosen one. Lives
// for one pick.
class TCommSearchController : public PickerController
{
public:
    // One item per row, marked when its iCommunity is CommunityToMark; group-level list rows
    // (iQListID "-1" with bList set) and rows with a blank text are left out; marked items first.
    void LoadItems() override;
    // Asks through the picker; without one (no windows to ask with) nothing is chosen.
    bool Execute(const CommSearchPicker &picker);
    QList<SearchItem> visibleItems(const QString &editText) const override { return filterCommItems(m_items, editText); }

    int CommunityToMark = 0;           // 0 or less marks nothing
    int QuestionID = 0;                // the question being edited, kept for the caller
};
