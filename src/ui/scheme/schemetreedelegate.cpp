#include "ui/scheme/schemetreedelegate.h"

#include "ui/common/imagelists.h"

#include "core/platform/textrules.h"
#include "core/scheme/schemetreemodel.h"

void SchemeTreeDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A caption with a line break would take two lines and look like two nodes. (The option's
    // text has its breaks made over already, so the caption is taken as stored.)
    option->text = TextRules::oneLine(index.data(Qt::DisplayRole).toString());
    const int image = index.data(SchemeTreeModel::ImageIndexRole).toInt();
    if (image < 0)
        return;
    option->icon = ImageLists::imImages(image);
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(16, 16);
}
