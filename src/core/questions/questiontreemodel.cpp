#include "core/questions/questiontreemodel.h"

QuestionTreeModel::QuestionTreeModel(QObject *parent)
    : TreeItemModel<RQuestionTreeRow>(parent)
{
}

void QuestionTreeModel::setScaleNames(std::function<QString(int)>)
{
}

QVariant QuestionTreeModel::data(const QModelIndex &, int) const
{
    return {};
}

Qt::ItemFlags QuestionTreeModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
