#pragma once

#include "core/check/checkitem.h"

#include <QAbstractTableModel>
#include <QList>

// The problems of the last check as a table for the check panel: one row per problem, its level
// and its message.
class CheckListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { LevelColumn, MessageColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setItems(QList<CheckItem> items);
    const QList<CheckItem> &items() const { return m_items; }
    // The problem of a row; a default item for a row out of range.
    CheckItem item(int row) const;

    // "Ошибок: 2, предупреждений: 1", or "Проблем не найдено" for a clean test.
    QString summary() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<CheckItem> m_items;
};
