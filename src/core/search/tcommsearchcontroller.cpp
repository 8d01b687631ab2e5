#include "tcommsearchcontroller.h"

#include "prompts/prompts.h"
#include "querypositionkeeper.h"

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
    m_items.clear();
    if (!DataSet || !DataSet->isActive())
        return;
    QueryPositionKeeper keeper(*DataSet);
    const QSqlRecord fields = DataSet->record();
    const int keyColumn = fields.indexOf(KeyFieldName);
    const int textColumn = fields.indexOf(DisplayFieldName);
    // Any of these may be missing from a caller's data set; a missing one never marks or skips.
    const int communityColumn = fields.indexOf(QStringLiteral("iCommunity"));
    const int listIdColumn = fields.indexOf(QStringLiteral("iQListID"));
    const int isListColumn = fields.indexOf(QStringLiteral("bList"));
    if (!DataSet->first())
        return;
    do {
        // A list that is not a member of another list stands for a group of questions, not for
        // a question one could link to.
        if (listIdColumn >= 0 && isListColumn >= 0
            && DataSet->value(listIdColumn).toString() == QLatin1String("-1")
            && DataSet->value(isListColumn).toBool())
            continue;
        const QString text = textColumn < 0 ? QString() : DataSet->value(textColumn).toString();
        if (text.trimmed().isEmpty())
            continue;
        SearchItem item;
        item.key = keyColumn < 0 ? 0 : DataSet->value(keyColumn).toInt();
        item.text = text;
        item.marked = CommunityToMark > 0 && communityColumn >= 0
                      && !DataSet->value(communityColumn).isNull()
                      && DataSet->value(communityColumn).toInt() == CommunityToMark;
        m_items.append(item);
    } while (DataSet->next());
    std::stable_partition(m_items.begin(), m_items.end(), [](const SearchItem &item) { return item.marked; });
}

bool TCommSearchController::Execute(Prompts &prompts)
{
    return prompts.runCommSearch(*this);
}
