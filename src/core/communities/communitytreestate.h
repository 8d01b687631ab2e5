#pragma once

#include "core/communities/communitychoice.h"
#include "core/communities/communityfilter.h"
#include "core/communities/communitytreemodel.h"

#include <QItemSelectionModel>
#include <QList>
#include <QObject>
#include <QPersistentModelIndex>
#include <QSqlDatabase>
#include <QString>
#include <functional>

// What a community tree dialog works on: the tree of groups or of questions by identifier, the
// filter of its edit, the selection (whose current index is the focused node) and the two texts
// of the status bar. Filled once, when the dialog is made.
class CommunityTreeState : public QObject
{
    Q_OBJECT
public:
    enum Kind { Groups, Questions };

    explicit CommunityTreeState(QObject *parent = nullptr);

    // Every group but the current one and those with neither name nor code, under the identifier
    // it carries. The identifier equal to currentCommunity is opened and its first group marked.
    void fillGroups(const QSqlDatabase &db, int groupKey, int currentCommunity);
    // The same for the questions, leaving out the edited one and those without any text.
    void fillQuestions(const QSqlDatabase &db, int questionKey, int currentCommunity);

    Kind kind() const { return m_kind; }
    CommunityTreeModel &model() { return m_model; }
    // What the tree shows: the model through the filter of the edit.
    CommunityFilter &filter() { return m_filter; }
    // Over filter(); its current index is the focused node.
    QItemSelectionModel &selection() { return m_selection; }

    void setFilterText(const QString &text) { m_filter.setFilterText(text); }
    QString filterText() const { return m_filter.filterText(); }

    // Rows of filter() opened by the filling.
    QList<QModelIndex> expandedNodes() const;

    // The focused node of the model, or an invalid index.
    QModelIndex focusedNode() const;
    // The focused node as a result: an identifier's number, or an item's key; cancelled without one.
    CommunityChoice focusedChoice() const;

    QString statusCommunity() const { return m_statusCommunity; } // panel 1
    QString statusCaption() const { return m_statusCaption; }     // panel 2

signals:
    void statusChanged();

private:
    void beginFill(Kind kind);
    void addItem(const CommunityNode &item, int currentCommunity);
    void endFill();
    // A row of filter().
    void showStatusOf(const QModelIndex &shown);
    void setStatus(const QString &community, const QString &caption);

    Kind m_kind = Groups;
    CommunityTreeModel m_model;
    CommunityFilter m_filter;
    QItemSelectionModel m_selection;
    // The identifier opened by the filling (none: 0 rows), by number, since sorting moves rows.
    QList<int> m_expanded;
    bool m_marking = false;
    QString m_statusCommunity;
    QString m_statusCaption;
};

// Shows the dialog over the state; true for "Связать", false for "Отмена".
using CommunityTreeChooser = std::function<bool(CommunityTreeState &)>;
