/*
 * Keeps the interpretations of one target in a list and writes changes to the database. Writes do
 * not touch the list directly: each runs its statement and then announces the change, and the
 * handlers connected in the constructor read the list again if the change concerns it. Changes
 * announced by others through the same notifier arrive by the same path. The loaded target's key
 * ties this together, with -1 meaning that nothing is loaded and announcements are ignored.
 */
#include "core/scoring/interpretationstore.h"

#include "core/scheme/schemenotifier.h"
#include "core/store/contentparents.h"
#include "core/store/databaseerror.h"
#include "core/store/sql.h"

#include <QSqlRecord>

#include <algorithm>

namespace {

// Shared by the first load and the later refreshes, so both select the same rows; the target's key
// is bound to :1.
const QString targetStatement = QStringLiteral("select * from interpretations where iTargetID = :1");

}

InterpretationStore::InterpretationStore(const QSqlDatabase &db, SchemeNotifier &notifier)
    : m_db(db), m_notifier(notifier)
{
    // The list is the context object, so the connections end when it is destroyed with the store
    // whose pointer the lambdas capture. However many changes of a batch match, the list is read
    // once.
    QObject::connect(&notifier, &SchemeNotifier::contentChanged, &m_interpretations,
                     [this](const ContentChanges &changes) {
                         if (m_loadedTarget != -1
                             && std::any_of(changes.begin(), changes.end(),
                                            [this](const ContentChange &c) { return concerns(c); }))
                             follow();
                     });
    QObject::connect(&notifier, &SchemeNotifier::reset, &m_interpretations, [this] {
        if (m_loadedTarget != -1)
            follow();
    });
}

// Two tests are needed. A row just inserted is not in the list yet and is recognised by its
// parent's key; a listed row is recognised by its own key, even when the change names no parent or
// a different one.
bool InterpretationStore::concerns(const ContentChange &change) const
{
    return change.table == QLatin1String("interpretations")
           && (change.parentKey == m_loadedTarget || rowOfKey(change.key) != -1);
}

// The exception stops here so that it does not reach the code that announced the change. After
// release() the loaded target is -1, so the list stays empty through later announcements until
// LoadInterpretations() is called again.
void InterpretationStore::follow()
{
    try {
        m_interpretations.refresh(m_db, targetStatement, Sql::args(m_loadedTarget), QStringLiteral("iInterpretationID"));
    } catch (const DatabaseError &) {
        // The writer's statements went through; a list that cannot be read shows nothing.
        release();
    }
}

void InterpretationStore::InsertInterpretation(const RInterpretationData &item, int targetKey)
{
    Sql::exec(m_db,
             QStringLiteral("insert into interpretations (iTargetID, vcType, vcName, vcMarkScale, vcVisible,vcFunc, "
                            "vcArgs, vcText) values (:targetID, :type, :name, :markscale, :visible, :func, :args, :text)"),
             {{QStringLiteral(":targetID"), targetKey},
              {QStringLiteral(":type"), item.TypeText},
              {QStringLiteral(":name"), item.Name},
              {QStringLiteral(":markscale"), item.MarkScale},
              {QStringLiteral(":visible"), item.Visible},
              {QStringLiteral(":func"), item.Func},
              {QStringLiteral(":args"), item.Args},
              {QStringLiteral(":text"), item.Text}});
    // Takes the highest key as that of the new row, so this has to follow the insert directly,
    // with no other insert in between.
    const int key = Sql::scalar(m_db, QStringLiteral("select Max(iInterpretationID) from interpretations")).toInt();
    m_notifier.announce(ContentChange::Inserted, QStringLiteral("interpretations"), key, targetKey);
}

// The target's key is not among the columns written, so an item stays with its target. A statement
// that throws skips the announcement, and the list keeps its rows.
void InterpretationStore::UpdateInterpretation(const RInterpretationData &item)
{
    Sql::exec(m_db,
              QStringLiteral("update interpretations set vcName = :name, vcType = :type, vcMarkScale = :markscale, "
                             "vcVisible = :visible, vcFunc = :func, vcArgs = :args, vcText = :text "
                             "where iInterpretationId = :1"),
              {{QStringLiteral(":name"), item.Name},
               {QStringLiteral(":type"), item.TypeText},
               {QStringLiteral(":markscale"), item.MarkScale},
               {QStringLiteral(":visible"), item.Visible},
               {QStringLiteral(":func"), item.Func},
               {QStringLiteral(":args"), item.Args},
               {QStringLiteral(":text"), item.Text},
               {QStringLiteral(":1"), item.InterpretationID}});
    m_notifier.announce({ContentParents::change(m_db, ContentChange::Changed, QStringLiteral("interpretations"),
                                                item.InterpretationID)});
}

void InterpretationStore::DeleteInterpretation(int key)
{
    Sql::exec(m_db, QStringLiteral("delete from interpretations where iInterpretationID = :1"), Sql::args(key));
    // No parent key is passed; the list still holds the deleted row at this point, and that is how
    // concerns() matches the change.
    m_notifier.announce(ContentChange::Removed, QStringLiteral("interpretations"), key);
}

RInterpretationData InterpretationStore::interpretationAt(int row) const
{
    RInterpretationData item;
    // A row outside the list gives a default item, whose InterpretationID is -1.
    if (row < 0 || row >= m_interpretations.rowCount())
        return item;
    const QSqlRecord fields = m_interpretations.record(row);
    item.InterpretationID = fields.value(QStringLiteral("iInterpretationID")).toInt();
    item.TypeText = fields.value(QStringLiteral("vcType")).toString();
    item.Name = fields.value(QStringLiteral("vcName")).toString();
    item.MarkScale = fields.value(QStringLiteral("vcMarkScale")).toString();
    item.Visible = fields.value(QStringLiteral("vcVisible")).toString();
    item.Func = fields.value(QStringLiteral("vcFunc")).toString();
    item.Args = fields.value(QStringLiteral("vcArgs")).toString();
    item.Text = fields.value(QStringLiteral("vcText")).toString();
    return item;
}

void InterpretationStore::LoadInterpretations(int targetKey)
{
    m_interpretations.load(m_db, targetStatement, Sql::args(targetKey));
    // Set after the load, so if that throws, the key of the previous target remains.
    m_loadedTarget = targetKey;
}

void InterpretationStore::release()
{
    m_interpretations.clear();
    m_loadedTarget = -1;
}

// Searches the rows in memory one by one, without a query, so it answers for the list as last read
// and not for the database.
int InterpretationStore::rowOfKey(int key) const
{
    const int rows = m_interpretations.rowCount();
    for (int row = 0; row < rows; ++row) {
        if (interpretationAt(row).InterpretationID == key)
            return row;
    }
    return -1;
}
