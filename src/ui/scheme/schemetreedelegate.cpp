#include "ui/scheme/schemetreedelegate.h"

#include "ui/common/imagelists.h"

#include "core/scheme/schemetreemodel.h"

void SchemeTreeDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const int image = index.data(SchemeTreeModel::ImageIndexRole).toInt();
    if (image < 0)
        return;
    option->icon = ImageLists::imImages(image);
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(16, 16);
}
