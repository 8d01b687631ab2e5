#include "tsearchcontroller.h"

#include "prompts/prompts.h"
#include "querypositionkeeper.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

QList<SearchItem> filterItems(const QList<SearchItem> &items, const QString &editText)
{
    const QString wanted = editText.trimmed();
    QList<SearchItem> visible;
    // Equal texts are told apart by their trimmed, case-folded form, so one look-up per item
    // replaces comparing each item with every one kept before it.
    QSet<QString> keptTexts;
    keptTexts.reserve(items.size());
    for (const SearchItem &item : items) {
        if (!wanted.isEmpty() && !item.text.contains(wanted, Qt::CaseInsensitive))
            continue;
        const QString folded = item.text.trimmed().toCaseFolded();
        if (keptTexts.contains(folded))
            continue;
        keptTexts.insert(folded);
        SearchItem copy;
        copy.key = item.key;
        copy.text = item.text;
        visible.append(copy);
    }
    return visible;
}

void TSearchController::Fill()
{
    LoadItems();
}

void TSearchController::LoadItems()
{
    m_items.clear();
    if (!DataSet || !DataSet->isActive())
        return;
    QueryPositionKeeper keeper(*DataSet);
    const QSqlRecord fields = DataSet->record();
    const int keyColumn = fields.indexOf(KeyFieldName);
    const int textColumn = fields.indexOf(DisplayFieldName);
    if (!DataSet->first())
        return;
    do {
        SearchItem item;
        item.key = keyColumn < 0 ? 0 : DataSet->value(keyColumn).toInt();
        item.text = textColumn < 0 ? QString() : DataSet->value(textColumn).toString();
        m_items.append(item);
    } while (DataSet->next());
}

void TSearchController::SetResult(int key, int tag, const QString &text)
{
    Q_UNUSED(tag);
    ResultKey = key;
    ResultText = text;
}

void TSearchController::Cancelled()
{
}

void TSearchController::CheckResult(QString &message)
{
    message.clear();
}

bool TSearchController::Execute(Prompts &prompts)
{
    return prompts.runSearch(*this);
}
