/*
 * Writes scales to the table and keeps a data set of them in step through the notifier. A write
 * runs its SQL first and announces the change afterwards; the store then hears the announcement
 * like any other listener and refreshes its rows. Writers therefore never touch the data set
 * directly, and changes announced from elsewhere arrive by the same path. Reading goes by row or
 * by key over that data set, with the conversion between records and table rows kept in free
 * functions.
 */
#include "core/scoring/scalestore.h"

#include "core/scheme/schemenotifier.h"
#include "core/store/databaseerror.h"
#include "core/store/fetchall.h"
#include "core/store/sql.h"

#include <QSqlRecord>

#include <algorithm>

namespace {

// Shared by the full load and the row-by-row refresh, so both see the same columns. It sets no
// order; the rows come as the database gives them.
const QString scalesStatement = QStringLiteral("select * from scales");

}

ScaleStore::ScaleStore(const QSqlDatabase &db, SchemeNotifier &notifier)
    : m_db(db), m_notifier(notifier)
{
    // The model is the context object, so Qt drops the connection when the model is destroyed and
    // the lambda cannot run on a store that is gone.
    QObject::connect(&notifier, &SchemeNotifier::contentChanged, &m_scales, [this](const ContentChanges &changes) {
        // One announcement may carry several changes; however many concern scales, the data set is
        // refreshed once.
        if (std::any_of(changes.begin(), changes.end(),
                        [](const ContentChange &c) { return c.table == QLatin1String("scales"); }))
            follow();
    });
    // A reset names no table, so it is followed unconditionally.
    QObject::connect(&notifier, &SchemeNotifier::reset, &m_scales, [this] { follow(); });
}

void ScaleStore::follow()
{
    try {
        // The key column lets the refresh match old rows with new ones instead of rebuilding the
        // list.
        m_scales.refresh(m_db, scalesStatement, {}, QStringLiteral("iScaleID"));
    } catch (const DatabaseError &) {
        // The writer's statements went through; a list that cannot be read shows nothing until
        // it is read again.
        m_scales.clear();
    }
}

void ScaleStore::announce(int kind, int key)
{
    m_notifier.announce(ContentChange::Kind(kind), QStringLiteral("scales"), key);
}

void ScaleStore::AddScale(const RScaleData &scale, int motivationKey)
{
    // The argument is evaluated first, so the row is stored and its key known before anyone hears
    // of it.
    announce(ContentChange::Inserted, ScaleRows::insert(m_db, scale, motivationKey));
}

void ScaleStore::ReloadScales()
{
    // Unlike follow(), this lets a database error reach the caller and leaves the clearing to it.
    m_scales.load(m_db, scalesStatement);
}

void ScaleStore::UpdateScale(const RScaleData &scale)
{
    // The motivation is not among the columns, so an edit never moves a scale to another one. The
    // key is bound under the name ":1" beside the named texts; SQLite ignores the letter case of
    // iScaleId.
    Sql::exec(m_db,
             QStringLiteral("update scales set vcScaleName = :name, vcScaleCaption = :caption, vcScaleType = :type, "
                            "vcScaleGroup = :group, vcHighRangeMin = :hrmin, vcHighRangeMax = :hrmax, "
                            "vcAvgRangeMin = :armin, vcAvgRangeMax = :armax, vcLowRangeMin = :lrmin, "
                            "vcLowRangeMax = :lrmax, vcScaleValuesList = :vlist where iScaleId = :1"),
             {{QStringLiteral(":name"), scale.Name},
              {QStringLiteral(":caption"), scale.Caption},
              {QStringLiteral(":type"), scale.ScaleType},
              {QStringLiteral(":group"), scale.Group},
              {QStringLiteral(":hrmin"), scale.HighMin},
              {QStringLiteral(":hrmax"), scale.HighMax},
              {QStringLiteral(":armin"), scale.AvgMin},
              {QStringLiteral(":armax"), scale.AvgMax},
              {QStringLiteral(":lrmin"), scale.LowMin},
              {QStringLiteral(":lrmax"), scale.LowMax},
              {QStringLiteral(":vlist"), scale.ValuesList},
              {QStringLiteral(":1"), scale.ScaleID}});
    // Reached only when the update did not throw, so listeners are not told of a change that
    // failed.
    announce(ContentChange::Changed, scale.ScaleID);
}

void ScaleStore::DeleteScale(int key)
{
    // A key without a row deletes nothing and is still announced as removed.
    Sql::exec(m_db, QStringLiteral("delete from scales where iScaleID = :1"), Sql::args(key));
    announce(ContentChange::Removed, key);
}

int ScaleStore::scaleCount()
{
    // Before this, rowCount() covers only the batches read so far, and a bound taken from it would
    // cut off later rows.
    fetchAllRows(m_scales);
    return m_scales.rowCount();
}

RScaleData ScaleStore::scaleAt(int row) const
{
    // The row is not checked here. ScaleCommands passes one settled by recordRow(), which also
    // makes sure all rows are read.
    return ScaleRows::fromRecord(m_scales.record(row));
}

int ScaleStore::rowOfKey(int key)
{
    // Reads the remaining batches first, so a scale far down the list is found too; the search
    // then goes row by row.
    const int rows = scaleCount();
    const int column = m_scales.record().indexOf(QStringLiteral("iScaleID"));
    for (int row = 0; row < rows; ++row) {
        if (m_scales.index(row, column).data().toInt() == key)
            return row;
    }
    return -1;
}

namespace ScaleRows {

RScaleData fromRecord(const QSqlRecord &record)
{
    // A null column becomes an empty text, so null and empty cannot be told apart in the record.
    const auto text = [&record](const char *column) { return record.value(QLatin1String(column)).toString(); };
    RScaleData scale;
    scale.ScaleID = record.value(QStringLiteral("iScaleID")).toInt();
    scale.Name = text("vcScaleName");
    scale.Caption = text("vcScaleCaption");
    scale.ScaleType = text("vcScaleType");
    scale.Group = text("vcScaleGroup");
    scale.HighMin = text("vcHighRangeMin");
    scale.HighMax = text("vcHighRangeMax");
    scale.AvgMin = text("vcAvgRangeMin");
    scale.AvgMax = text("vcAvgRangeMax");
    scale.LowMin = text("vcLowRangeMin");
    scale.LowMax = text("vcLowRangeMax");
    scale.ValuesList = text("vcScaleValuesList");
    return scale;
}

int insert(const QSqlDatabase &db, const RScaleData &scale, int motivationKey)
{
    Sql::exec(db,
              QStringLiteral("insert into scales (iMotivationID, vcScaleName, vcScaleCaption, vcScaleType, vcScaleGroup,"
                             "vcHighRangeMin, vcHighRangeMax, vcAvgRangeMin, vcAvgRangeMax, vcLowRangeMin, vcLowRangeMax, "
                             "vcScaleValuesList) values (:motivationID, :name, :caption, :type, :group, :hrmin, :hrmax, "
                             ":armin, :armax, :lrmin, :lrmax, :vlist)"),
              {{QStringLiteral(":motivationID"), motivationKey},
               {QStringLiteral(":name"), scale.Name},
               {QStringLiteral(":caption"), scale.Caption},
               {QStringLiteral(":type"), scale.ScaleType},
               {QStringLiteral(":group"), scale.Group},
               {QStringLiteral(":hrmin"), scale.HighMin},
               {QStringLiteral(":hrmax"), scale.HighMax},
               {QStringLiteral(":armin"), scale.AvgMin},
               {QStringLiteral(":armax"), scale.AvgMax},
               {QStringLiteral(":lrmin"), scale.LowMin},
               {QStringLiteral(":lrmax"), scale.LowMax},
               {QStringLiteral(":vlist"), scale.ValuesList}});
    // The new key is read back as the highest in the table, so no other insert into scales may
    // come between the two statements.
    return Sql::scalar(db, QStringLiteral("select Max(iScaleID) from scales")).toInt();
}

}
