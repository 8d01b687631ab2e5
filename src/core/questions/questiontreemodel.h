#pragma once

#include "core/questions/rquestiontreerow.h"
#include "core/scheme/treeitemmodel.h"

#include <functional>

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

    explicit QuestionTreeModel(QObject *parent = nullptr);

    // The full name of a scale for an answer's "Шкала:" line (empty when there is none).
    void setScaleNames(std::function<QString(int scaleKey)> fullScaleName);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
};
