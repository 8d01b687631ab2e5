/*
 * Shows a flat table model as a tree of two levels, a group for each distinct text of the grouping
 * column with its rows below, or as a plain list when nothing is grouped. rebuild() makes the
 * whole state anew: m_groups leads from a group and position to a source row, m_placeOfRow leads
 * back, and m_sourceColumns maps shown columns to source ones. Each rebuild() stands inside a
 * model reset, because indexes carry group numbers that it may change. Cell values stay in the
 * source, apart from the group texts. An empty m_groups is the sign of the plain list.
 */
#include "core/scoring/groupedrowsmodel.h"

#include "core/store/fetchall.h"

#include <QHash>

#include <algorithm>

GroupedRowsModel::GroupedRowsModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

void GroupedRowsModel::setSourceModel(QAbstractItemModel *source)
{
    beginResetModel();
    // The old source may live on; without this its signals would keep resetting a model that no
    // longer shows it.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = source;
    if (m_source) {
        // Every change of shape is taken as a reset: the groups are made again from the table.
        const auto begin = [this] { beginChange(); };
        // The two lambdas go in pairs: each "about to" signal opens the reset that its finished
        // signal closes.
        const auto end = [this] { endChange(); };
        QAbstractItemModel *s = m_source;
        m_connections << connect(s, &QAbstractItemModel::modelAboutToBeReset, this, begin)
                      << connect(s, &QAbstractItemModel::modelReset, this, end)
                      << connect(s, &QAbstractItemModel::rowsAboutToBeInserted, this, begin)
                      << connect(s, &QAbstractItemModel::rowsInserted, this, end)
                      << connect(s, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin)
                      << connect(s, &QAbstractItemModel::rowsRemoved, this, end)
                      << connect(s, &QAbstractItemModel::rowsAboutToBeMoved, this, begin)
                      << connect(s, &QAbstractItemModel::rowsMoved, this, end)
                      << connect(s, &QAbstractItemModel::columnsAboutToBeInserted, this, begin)
                      << connect(s, &QAbstractItemModel::columnsInserted, this, end)
                      << connect(s, &QAbstractItemModel::columnsAboutToBeRemoved, this, begin)
                      << connect(s, &QAbstractItemModel::columnsRemoved, this, end)
                      << connect(s, &QAbstractItemModel::columnsAboutToBeMoved, this, begin)
                      << connect(s, &QAbstractItemModel::columnsMoved, this, end)
                      << connect(s, &QAbstractItemModel::layoutAboutToBeChanged, this, begin)
                      << connect(s, &QAbstractItemModel::layoutChanged, this, end)
                      << connect(s, &QAbstractItemModel::dataChanged, this, &GroupedRowsModel::sourceDataChanged)
                      // Columns are picked by their titles in the table.
                      << connect(s, &QAbstractItemModel::headerDataChanged, this,
                                 [this] {
                                     // Titles may change while a reset is already open; that reset
                                     // ends in a rebuild, which reads them anyway, and a second
                                     // one must not be opened inside it.
                                     if (m_rebuilding || m_changing)
                                         return;
                                     beginResetModel();
                                     rebuild();
                                     endResetModel();
                                 })
                      << connect(s, &QObject::destroyed, this, [this] {
                             // When destroyed is emitted the source is no longer a working model.
                             // The pointer has to be dropped before rebuild(), which would
                             // otherwise fetch rows from it; with null it leaves no rows and no
                             // groups.
                             beginResetModel();
                             m_source = nullptr;
                             rebuild();
                             endResetModel();
                         });
    }
    rebuild();
    endResetModel();
}

void GroupedRowsModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    m_columnList = columns;
    rebuild();
    endResetModel();
}

// Gives -1 for a column outside the model and also for a picked one whose title the source lacks.
// With B and D picked from a table A, B, C, column 0 gives 1 and column 1 gives -1.
int GroupedRowsModel::sourceColumn(int column) const
{
    if (column < 0 || column >= m_columns)
        return -1;
    return m_columnList.isEmpty() ? column : m_sourceColumns.at(column);
}

QModelIndex GroupedRowsModel::sourceIndex(int sourceRow, int column) const
{
    const int from = sourceColumn(column);
    if (!m_source || from < 0 || sourceRow < 0)
        return QModelIndex();
    return m_source->index(sourceRow, from);
}

void GroupedRowsModel::setGroupColumn(int column)
{
    // All negative numbers mean "no grouping" and are made one value, so going from -1 to -2
    // causes no reset. The number counts shown columns, not source ones. One beyond the last
    // column is kept, and the list stays plain until such a column exists.
    if (column < 0)
        column = -1;
    if (column == m_groupColumn)
        return;
    beginResetModel();
    m_groupColumn = column;
    rebuild();
    endResetModel();
}

void GroupedRowsModel::beginChange()
{
    // Fetching the table's rows while the groups are made announces rows of its own.
    if (m_rebuilding || m_changing)
        return;
    // Remembers that a reset is open, so that a further "about to" signal does not open another
    // and endChange() closes just the one begun here.
    m_changing = true;
    beginResetModel();
}

void GroupedRowsModel::endChange()
{
    if (m_rebuilding || !m_changing)
        return;
    // The groups must be ready before endResetModel(), when views start to read again.
    rebuild();
    m_changing = false;
    endResetModel();
}

void GroupedRowsModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                         const QList<int> &roles)
{
    // Only changes at the source's top level count, since its rows are taken as a flat table.
    if (m_rebuilding || m_changing || topLeft.parent().isValid())
        return;
    // A changed value of the grouping column may move the row into another group.
    const int grouping = sourceColumn(m_groupColumn);
    // With the grouping column at source column 3, a change over columns 2 to 4 includes it and
    // the groups are made again; one over 4 to 5 goes on to the cell signals below.
    if (isGrouped() && topLeft.column() <= grouping && grouping <= bottomRight.column()) {
        beginResetModel();
        rebuild();
        endResetModel();
        return;
    }
    // Signals cell by cell, because neighbouring source cells may be far apart here: the picked
    // columns have their own order and the rows are spread over groups. A column without a source
    // gives -1 and is skipped by the range test.
    for (int column = 0; column < m_columns; ++column) {
        const int from = sourceColumn(column);
        if (from < topLeft.column() || from > bottomRight.column())
            continue;
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            const QModelIndex changed = indexOfSourceRow(row, column);
            if (changed.isValid())
                emit dataChanged(changed, changed, roles);
        }
    }
}

void GroupedRowsModel::rebuild()
{
    // fetchAllRows makes the source announce inserted rows; this flag lets the handlers ignore
    // them while the state is half built.
    m_rebuilding = true;
    m_groups.clear();
    m_placeOfRow.clear();
    m_flatRows = 0;
    m_columns = 0;
    if (m_source) {
        fetchAllRows(*m_source);
        // Counted after the fetch, so rows a source loads in portions are included.
        m_flatRows = m_source->rowCount();
        m_columns = m_source->columnCount();
    }
    m_sourceColumns.clear();
    if (!m_columnList.isEmpty()) {
        for (const Column &picked : std::as_const(m_columnList)) {
            int found = -1;
            // m_columns is still the source's count here and becomes the number of picks only
            // after the loop. Without a source it is 0, so m_source is not touched. The first of
            // several equal titles wins.
            for (int c = 0; c < m_columns && found < 0; ++c) {
                if (m_source->headerData(c, Qt::Horizontal).toString() == picked.field)
                    found = c;
            }
            m_sourceColumns.append(found);
        }
        m_columns = int(m_columnList.size());
    }
    // Must follow the column mapping, which sourceIndex() uses. If the grouping column has no
    // source column, all values read as empty and the rows form a single group.
    if (m_groupColumn >= 0 && m_groupColumn < m_columns && m_source) {
        QHash<QString, qsizetype> groupOfValue;
        for (int row = 0; row < m_flatRows; ++row) {
            const QString value = sourceIndex(row, m_groupColumn).data().toString();
            auto found = groupOfValue.constFind(value);
            if (found == groupOfValue.constEnd()) {
                // The number is taken before the append and is the new group's place. Values are
                // compared exactly, so "a" and "A" make two groups.
                found = groupOfValue.insert(value, m_groups.size());
                m_groups.append(Group{value, {}});
            }
            m_groups[*found].rows.append(row);
        }
        // Case is ignored in the order only, and groups equal but for case keep the order in which
        // they first appeared: "b", "A", "a" becomes "A", "a", "b". The numbers in groupOfValue no
        // longer hold after this.
        std::stable_sort(m_groups.begin(), m_groups.end(), [](const Group &a, const Group &b) {
            return a.value.compare(b.value, Qt::CaseInsensitive) < 0;
        });
        // Filled after the sort, when group numbers are final. Rows with "b", "A", "b" give the
        // groups A with row 1 and b with rows 0 and 2, so the places are (1,0), (0,0) and (1,1).
        m_placeOfRow.resize(m_flatRows);
        for (int g = 0; g < m_groups.size(); ++g) {
            const QList<int> &rows = m_groups.at(g).rows;
            for (int i = 0; i < rows.size(); ++i)
                m_placeOfRow[rows.at(i)] = qMakePair(g, i);
        }
    }
    m_rebuilding = false;
}

bool GroupedRowsModel::isGroupRow(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && !index.parent().isValid() && !m_groups.isEmpty();
}

int GroupedRowsModel::sourceRow(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return -1;
    if (m_groups.isEmpty())
        return index.row();
    if (index.internalId() == TopLevel)
        return -1;
    // An index inside a group carries the group's number plus one as its id. In the example of
    // rebuild(), row 1 with id 2 is the second row of group 1, which is source row 2.
    return m_groups.at(int(index.internalId() - 1)).rows.at(index.row());
}

QModelIndex GroupedRowsModel::indexOfSourceRow(int sourceRow, int column) const
{
    if (sourceRow < 0 || sourceRow >= m_flatRows || column < 0 || column >= m_columns)
        return QModelIndex();
    if (m_groups.isEmpty())
        return createIndex(sourceRow, column, TopLevel);
    // The way back from sourceRow(): source row 2 of that example has place (1,1) and gets row 1
    // with id 2. The id must be made just as in index(), or the two indexes of one cell would not
    // be equal.
    const QPair<int, int> place = m_placeOfRow.at(sourceRow);
    return createIndex(place.second, column, quintptr(place.first + 1));
}

QModelIndex GroupedRowsModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex() asks rowCount() and columnCount(), so a parent that gets past it is a group row.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (!parent.isValid())
        return createIndex(row, column, TopLevel);
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex GroupedRowsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == TopLevel)
        return QModelIndex();
    // The group's number is its row at the top level. Column 0 is used because rowCount() gives
    // children to that column alone.
    return createIndex(int(child.internalId() - 1), 0, TopLevel);
}

QModelIndex GroupedRowsModel::sibling(int row, int column, const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    // The parameter hides the method index(), hence this->. Going through the parent keeps the
    // sibling in the same group.
    return this->index(row, column, parent(index));
}

int GroupedRowsModel::rowCount(const QModelIndex &parent) const
{
    // An invalid parent has column -1 and passes, so the top level is still counted below.
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return m_groups.isEmpty() ? m_flatRows : int(m_groups.size());
    // A row of the plain list and a row inside a group both have nothing under them.
    if (m_groups.isEmpty() || parent.internalId() != TopLevel)
        return 0;
    return int(m_groups.at(parent.row()).rows.size());
}

int GroupedRowsModel::columnCount(const QModelIndex &) const
{
    return m_columns;
}

bool GroupedRowsModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant GroupedRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_source)
        return QVariant();
    if (isGroupRow(index)) {
        // The group's row reads as the column's title and the value, on its first cell.
        if (role != Qt::DisplayRole || index.column() != 0)
            return QVariant();
        const QString title = headerData(m_groupColumn, Qt::Horizontal).toString();
        return title + QStringLiteral(": ") + m_groups.at(index.row()).value;
    }
    return sourceIndex(sourceRow(index), index.column()).data(role);
}

QVariant GroupedRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers come from the base class and not from the source, whose row numbers would not
    // fit rows sorted into groups.
    if (!m_source || orientation != Qt::Horizontal || section < 0 || section >= m_columns)
        return QAbstractItemModel::headerData(section, orientation, role);
    if (!m_columnList.isEmpty()) {
        if (role == Qt::DisplayRole)
            return m_columnList.at(section).title;
        // A picked column replaces the source's header as a whole: for it, other roles such as
        // alignment give nothing.
        return QVariant();
    }
    return m_source->headerData(section, orientation, role);
}

Qt::ItemFlags GroupedRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_source)
        return Qt::NoItemFlags;
    if (isGroupRow(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const QModelIndex from = sourceIndex(sourceRow(index), index.column());
    // A picked column without a source column has no flags to pass on; its empty cells are still
    // enabled and selectable like the rest of the row.
    return from.isValid() ? from.flags() : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
