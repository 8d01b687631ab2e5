#pragma once

#include "core/questions/rquestiontreerow.h"
#include "core/scheme/treeitemmodel.h"

#include <QStringList>

#include <functional>
#include <vector>

// The content of one group as a three-level tree: the group's questions and lists, a list's
// members and a question's answers, a member's answers. The view paints rows from the roles
// below; what a row says and how high it is are decided here, so they are tested without a
// screen.
class QuestionTreeModel : public TreeItemModel<RQuestionTreeRow>
{
    Q_OBJECT
public:
    enum Roles {
        RowRole = Qt::UserRole + 1, // RQuestionTreeRow
        KindRole,                   // int: 10 question, 11 answer, 12 list
        TypeIconRole,               // int: index of the question type's icon, -1 none (not a question)
        MaleMarkRole,               // bool: the male text is not blank
        FemaleMarkRole,             // bool: the female text is not blank
        LinesRole,                  // QStringList: the lines the row draws, top to bottom
        RowHeightRole,              // int: 34 question, 26 + 16 per extra answer line, 44 list
        LevelRole,                  // int: 0, 1 or 2
    };

    // A row with the rows under it, as a load builds them before the model shows them.
    struct LoadedRow
    {
        RQuestionTreeRow row;
        std::vector<LoadedRow> children;
    };

    explicit QuestionTreeModel(QObject *parent = nullptr);

    // The full name of a scale for an answer's "Шкала:" line (empty when there is none).
    void setScaleNames(std::function<QString(int scaleKey)> fullScaleName);

    // Replaces every row at once (one reset, however many rows a group has).
    void setRows(std::vector<LoadedRow> rows);
    // Makes the rows what `rows` holds without a reset: a row of the same kind and key stays the
    // same row (moved to its new place, its values replaced), so the selection, persistent
    // indexes and a view's expanded branches stay where their rows stay.
    void syncRows(std::vector<LoadedRow> rows);
    void clear();
    // Appends a row under parent (invalid: at the top level) and gives its index.
    QModelIndex appendRow(const QModelIndex &parent, const RQuestionTreeRow &row);
    // Removes the row with the rows under it; nothing for an invalid index.
    void removeItem(const QModelIndex &index);
    // The record of a row; a default one (kind 0) for an invalid index.
    RQuestionTreeRow row(const QModelIndex &index) const;
    void setRow(const QModelIndex &index, const RQuestionTreeRow &row);
    // Moves a row to another place among its siblings (views keep standing on it).
    void moveItem(const QModelIndex &index, int toRow);

    // Question rows by QuestionOrder and answer rows by AnswerOrder, ascending, on every level;
    // any other pair is equal, and equal rows keep their order.
    void sortRows();
    // Every row is to be measured and drawn again (after a dialog may have changed any text).
    void remeasure();

    // The first row (depth first) of that kind whose RowID is key; invalid when none.
    QModelIndex findRow(int kind, int key) const;
    // The first question or list row whose RowID is key; invalid when none.
    QModelIndex findQuestionOrList(int key) const;
    // Every row of that kind whose RowID is key.
    QModelIndexList findRows(int kind, int key) const;
    // The largest QuestionOrder of the question rows, members included; 0 when there is none.
    int largestQuestionOrder() const;

    // 0 at the top level; -1 for an invalid index.
    static int level(const QModelIndex &index);
    // The texts a row draws, one under the other (a text may hold line breaks), its height, and
    // whether its male and female marks show. The height gives every line of every text room.
    QStringList lines(const RQuestionTreeRow &row) const;
    int rowHeight(const RQuestionTreeRow &row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    template <typename Match>
    QModelIndex findFirstWhere(Match &&match) const;

    std::function<QString(int)> m_fullScaleName;
};
