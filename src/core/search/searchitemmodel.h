#pragma once

#include "core/search/searchitem.h"

#include <QAbstractListModel>
#include <QList>

// The visible list of a picker: one flat level of items, shown by their shown text.
class SearchItemModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles {
        KeyRole = Qt::UserRole + 1, // int
        TextRole,                   // QString, the text searched and handed back
        TagRole,                    // int
        MarkedRole,                 // bool
    };

    explicit SearchItemModel(QObject *parent = nullptr);

    // Replaces every row at once; views lose their current row and selection.
    void setItems(const QList<SearchItem> &items);
    const QList<SearchItem> &items() const { return m_items; }
    const SearchItem &item(int row) const { return m_items.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<SearchItem> m_items;
};
