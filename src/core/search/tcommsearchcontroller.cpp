#include "core/search/tcommsearchcontroller.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

QList<SearchItem> filterCommItems(const QList<SearchItem> &items, const QString &editText)
{
    const QString wanted = editText.trimmed();
    if (wanted.isEmpty())
        return items;
    QList<SearchItem> visible;
    for (const SearchItem &item : items) {
        if (item.text.contains(wanted, Qt::CaseInsensitive))
            visible.append(item);
    }
    return visible;
}

void TCommSearchController::LoadItems()
{
    int communityColumn = -1, listIdColumn = -1, isListColumn = -1;
    if (DataSet && DataSet->isActive()) {
        // Any of these may be missing from a caller's data set; a missing one never marks or skips.
        const QSqlRecord fields = DataSet->record();
        communityColumn = fields.indexOf(QStringLiteral("iCommunity"));
        listIdColumn = fields.indexOf(QStringLiteral("iQListID"));
        isListColumn = fields.indexOf(QStringLiteral("bList"));
    }
    readRows([&](const QSqlQuery &row, SearchItem &item) {
        // A list that is not a member of another list stands for a group of questions, not for
        // a question one could link to.
        if (listIdColumn >= 0 && isListColumn >= 0 && row.value(listIdColumn).toString() == QLatin1String("-1")
            && row.value(isListColumn).toBool())
            return;
        if (item.text.trimmed().isEmpty())
            return;
        item.marked = CommunityToMark > 0 && communityColumn >= 0 && !row.value(communityColumn).isNull()
                      && row.value(communityColumn).toInt() == CommunityToMark;
        m_items.append(item);
    });
    std::stable_partition(m_items.begin(), m_items.end(), [](const SearchItem &item) { return item.marked; });
}

bool TCommSearchController::Execute(const CommSearchPicker &picker)
{
    if (!picker) {
        Cancelled();
        return false;
    }
    return picker(*this);
}
