#include "core/communities/communityfilter.h"

#include "core/platform/textrules.h"

CommunityFilter::CommunityFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    // A top-level row shows through its children, so it is never accepted on its own text.
    setRecursiveFilteringEnabled(true);
}

void CommunityFilter::setFilterText(const QString &text)
{
    m_text = text;
    invalidateFilter();
}

bool CommunityFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!sourceParent.isValid())
        return false;
    if (TextRules::isBlank(m_text))
        return true;
    const QModelIndex item = sourceModel()->index(sourceRow, filterKeyColumn(), sourceParent);
    return item.data(filterRole()).toString().contains(m_text, Qt::CaseInsensitive);
}
