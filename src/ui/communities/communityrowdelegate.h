#pragma once

#include <QStyledItemDelegate>

// Rows of one fixed height, whatever the font: the community trees draw every row 18 pixels high.
class CommunityRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CommunityRowDelegate(int rowHeight, QObject *parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_rowHeight;
};
