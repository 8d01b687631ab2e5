#pragma once

#include <QString>

class QSqlQuery;

// One row of the scheme (a motivation, target, group, or a question or list directly in a
// group) as the views need it: what the tree shows, what the chart draws, and where it hangs.
// Built in one place from the row, so the loads and the announcements of a change agree.
struct SchemeRow
{
    int kind = 0;       // 1 motivation, 2 target, 3 group, 4 question or list
    int key = 0;
    int parentKey = 0;  // the key of the row of kind - 1 that holds it; 0 for a motivation
    QString caption;    // the scheme tree's caption
    QString chartText;  // the org chart's text under its identity; empty for kind 4
    int order = 0;      // iOrder of a question; 0 for other kinds
    int chartWidth = 130;

    // The row the query stands on, a "select *" of the kind's table.
    static SchemeRow fromQuery(int kind, const QSqlQuery &row);
    // The same for a walk that already knows the parent: one column fewer to look up per row,
    // which counts on a test of a hundred thousand questions.
    static SchemeRow fromQuery(int kind, const QSqlQuery &row, int parentKey);

    // The caption a group node shows: its title, or its code when the title is empty.
    static QString groupCaption(const QString &title, const QString &code);
    // The caption a question node shows: male text, else female, else "[без названия]".
    static QString questionCaption(const QString &male, const QString &female);
};
