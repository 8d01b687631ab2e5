#pragma once

#include "searchitem.h"

#include <QList>
#include <QString>

class Prompts;
class QSqlQuery;

// The items of the question picker that stay visible for an edit text: those whose text contains
// the trimmed edit text without regard to case (all when it is blank), in list order. Equal texts
// all stay: two questions may read alike and still be different questions.
QList<SearchItem> filterCommItems(const QList<SearchItem> &items, const QString &editText);

// The question picker of the question dialog: lists the candidate questions of a data set with
// those of one community marked and put first, and hands back the key of the chosen one. Lives
// for one pick.
class TCommSearchController
{
public:
    TCommSearchController() = default;
    virtual ~TCommSearchController() = default;

    TCommSearchController(const TCommSearchController &) = delete;
    TCommSearchController &operator=(const TCommSearchController &) = delete;

    virtual void Fill();
    // One item per row, marked when its iCommunity is CommunityToMark; group-level list rows
    // (iQListID "-1" with bList set) and rows with a blank text are left out; marked items first.
    virtual void LoadItems();
    virtual void SetResult(int key, int tag, const QString &text);
    virtual void Cancelled();
    virtual void CheckResult(QString &message);
    virtual bool Execute(Prompts &prompts);

    const QList<SearchItem> &Items() const { return m_items; }
    QList<SearchItem> VisibleItems(const QString &editText) const { return filterCommItems(m_items, editText); }

    QSqlQuery *DataSet = nullptr;      // the caller's, open when Execute runs
    QString KeyFieldName;
    int CommunityToMark = 0;           // 0 or less marks nothing
    int QuestionID = 0;                // the question being edited, kept for the caller
    QString DisplayFieldName;
    int ResultKey = 0;
    QString ResultText;

private:
    QList<SearchItem> m_items;
};
