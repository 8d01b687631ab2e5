/*
 * Serves the result of a check to a table view, one row per problem. setItems() replaces the whole
 * list at once, and the counts, the cells and summary() are all worked out from that list on
 * demand, so nothing else has to be kept in step with it.
 */
#include "core/check/checklistmodel.h"

void CheckListModel::setItems(QList<CheckItem> items)
{
    // The reset makes views drop their old indexes and selection; the list may change only between
    // these two calls.
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

CheckItem CheckListModel::item(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : CheckItem();
}

QString CheckListModel::summary() const
{
    if (m_items.isEmpty())
        return QStringLiteral("Проблем не найдено");
    qsizetype errors = 0;
    for (const CheckItem &problem : m_items)
        errors += problem.level == CheckItem::Level::Error ? 1 : 0;
    return QStringLiteral("Ошибок: %1, предупреждений: %2").arg(errors).arg(m_items.size() - errors);
}

int CheckListModel::rowCount(const QModelIndex &parent) const
{
    // A table has no child rows, so a valid parent gets 0 here and in columnCount().
    return parent.isValid() ? 0 : int(m_items.size());
}

int CheckListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CheckListModel::data(const QModelIndex &index, int role) const
{
    // Refuses an index of another model or one outside the table, so the at() below stays in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CheckItem &problem = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == LevelColumn ? CheckItem::levelText(problem.level) : problem.message;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        // A screen reader reads the whole line, level and message, whichever cell it is on.
        return problem.line();
    default:
        return {};
    }
}

QVariant CheckListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case LevelColumn: return QStringLiteral("Уровень");
    case MessageColumn: return QStringLiteral("Сообщение");
    default: return {};
    }
}
