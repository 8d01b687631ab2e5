#pragma once

#include "core/search/searchitem.h"

#include <QList>
#include <QString>
#include <functional>

class QSqlQuery;

// What both pickers share: a caller's data set with its key and display fields, the items read
// from it, and the choice handed back. Lives for one pick.
//
// Use: open a query, set DataSet, KeyFieldName and DisplayFieldName, call the picker's Execute
// with the window that asks (a callback over the controller: the ui's picker window, a test's
// script); on true the choice is in ResultKey and ResultText. Whoever asks calls Fill when it
// shows, CheckResult before taking a choice, then SetResult, or Cancelled when it closes without
// one. The query stays the caller's, and stays where it stood.
class PickerController
{
public:
    PickerController() = default;
    virtual ~PickerController() = default;

    PickerController(const PickerController &) = delete;
    PickerController &operator=(const PickerController &) = delete;

    // Reads the data set into the items (the window calls it when it shows).
    virtual void Fill();
    virtual void LoadItems() = 0;
    // The person confirmed this item and CheckResult accepted it; the tag is not kept.
    virtual void SetResult(int key, int tag, const QString &text);
    // The window closed without a choice.
    virtual void Cancelled();
    // Asked before SetResult; a non-empty message refuses the choice and is shown to the person.
    virtual void CheckResult(QString &message);

    // Every item read, whatever the edit holds, and those the edit leaves visible.
    const QList<SearchItem> &items() const { return m_items; }
    virtual QList<SearchItem> visibleItems(const QString &editText) const = 0;

    QSqlQuery *DataSet = nullptr;      // the caller's, open when Execute runs
    QString KeyFieldName;              // read as an integer
    QString DisplayFieldName;          // read as text
    int ResultKey = 0;
    QString ResultText;

protected:
    // Walks every row of the data set with the row's key and display text as an item, and puts
    // the data set back where it stood; a key or display field the data set lacks reads as 0 or
    // empty. The items are emptied first; take decides what becomes of each row.
    void readRows(const std::function<void(const QSqlQuery &row, SearchItem &item)> &take);

    QList<SearchItem> m_items;
};
