#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>
#include <QString>

// A flat table shown grouped by the values of one of its columns: one group row per value
// (sorted by its text without regard to case, equal texts in the order they first appear) with
// the table's rows under it, in table order. Ungrouped it is the table itself, row for row. It
// reads every row of the table (fetching what a lazy model holds back), so it suits the short
// lists of one item's content, and follows the table's changes by rebuilding.
class GroupedRowsModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit GroupedRowsModel(QObject *parent = nullptr);

    // A column shown: the table's column whose horizontal header reads field (a query model's
    // field name), under its own title.
    struct Column
    {
        QString field;
        QString title;
    };

    void setSourceModel(QAbstractItemModel *source);
    // The columns shown, in this order; none given shows the table's columns as they are. A field
    // the table lacks shows an empty column.
    void setColumns(const QList<Column> &columns);
    QAbstractItemModel *sourceModel() const { return m_source; }

    // The column (of this model) whose values group the rows; -1 (or a column the table lacks) for no grouping.
    void setGroupColumn(int column);
    int groupColumn() const { return m_groupColumn; }
    bool isGrouped() const { return m_groupColumn >= 0; }

    // A group row stands for no row of the table: -1.
    int sourceRow(const QModelIndex &index) const;
    QModelIndex indexOfSourceRow(int sourceRow, int column = 0) const;
    // The table's column shown as this column; -1 for none.
    int sourceColumn(int column) const;
    bool isGroupRow(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;

private:
    struct Group
    {
        QString value;
        QList<int> rows;
    };

    void beginChange();
    void endChange();
    void rebuild();
    QModelIndex sourceIndex(int sourceRow, int column) const;
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);

    // Group rows carry id 0; a table row under a group carries the group's number plus one.
    static constexpr quintptr TopLevel = 0;

    QPointer<QAbstractItemModel> m_source;
    QList<QMetaObject::Connection> m_connections;
    QList<Column> m_columnList;
    QList<int> m_sourceColumns;   // per column shown, while columns are picked
    int m_groupColumn = -1;
    int m_columns = 0;
    int m_flatRows = 0;
    QList<Group> m_groups;
    QList<QPair<int, int>> m_placeOfRow;   // per table row: group number and row under it
    bool m_changing = false;
    bool m_rebuilding = false;
};
