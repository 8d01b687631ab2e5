#pragma once

#include "searchitem.h"

#include <QList>
#include <QString>

class Prompts;
class QSqlQuery;

// The items of the picker "Быстрый переход" that stay visible for an edit text: those whose text
// contains the trimmed edit text without regard to case (all of them when it is blank), in list
// order, each text only once — an item whose trimmed text equals, without regard to case, that of
// an item already kept is left out, so the first of equal items is the one chosen.
QList<SearchItem> filterItems(const QList<SearchItem> &items, const QString &editText);

// The general picker: lists one field of a caller's data set and hands back the key field of the
// row the person chose. Lives for one pick.
//
// Use: open a query, set DataSet, KeyFieldName and DisplayFieldName, call Execute; on true the
// choice is in ResultKey and ResultText. The query stays the caller's, and stays where it stood.
class TSearchController
{
public:
    TSearchController() = default;
    virtual ~TSearchController() = default;

    TSearchController(const TSearchController &) = delete;
    TSearchController &operator=(const TSearchController &) = delete;

    // Reads the data set into the items (the window calls it when it shows).
    virtual void Fill();
    virtual void LoadItems();
    // The person confirmed this item and CheckResult accepted it; the tag is not kept.
    virtual void SetResult(int key, int tag, const QString &text);
    // The window closed without a choice.
    virtual void Cancelled();
    // Asked before SetResult; a non-empty message refuses the choice and is shown to the person.
    virtual void CheckResult(QString &message);
    // Shows the picker modally; true when an item was chosen.
    virtual bool Execute(Prompts &prompts);

    // Every row of the data set, whatever the edit holds.
    const QList<SearchItem> &Items() const { return m_items; }
    QList<SearchItem> VisibleItems(const QString &editText) const { return filterItems(m_items, editText); }

    QSqlQuery *DataSet = nullptr;      // the caller's, open when Execute runs
    QString KeyFieldName;              // read as an integer
    QString DisplayFieldName;          // read as text
    int ResultKey = 0;
    QString ResultText;

private:
    QList<SearchItem> m_items;
};
