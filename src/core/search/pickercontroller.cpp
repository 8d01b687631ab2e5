/*
 * Gives pickers their shared defaults: Fill hands over to the subclass's LoadItems, which can pull
 * its rows through readRows, and SetResult stores the confirmed choice for the caller to read.
 */
#include "core/search/pickercontroller.h"

#include "core/search/querypositionkeeper.h"

#include <QSqlQuery>
#include <QSqlRecord>

void PickerController::Fill()
{
    LoadItems();
}

void PickerController::SetResult(int key, int tag, const QString &text)
{
    Q_UNUSED(tag);
    ResultKey = key;
    ResultText = text;
}

void PickerController::Cancelled()
{
}

void PickerController::CheckResult(QString &message)
{
    message.clear();
}

void PickerController::readRows(const std::function<void(const QSqlQuery &, SearchItem &)> &take)
{
    m_items.clear();
    if (!DataSet || !DataSet->isActive())
        return;
    // Must be built before first() moves the cursor, because its destructor restores the position
    // recorded here on whichever way the function is left.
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
        take(*DataSet, item);
    } while (DataSet->next());
}
