#pragma once

#include "core/store/recordtablemodel.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

class SchemeNotifier;

// One scale as the scale page, its dialog and the controller pass it around: the key (-1 while
// the scale is not stored) and its eleven texts, one per column of the scales table.
struct RScaleData
{
    int ScaleID = -1;
    QString Name;
    QString Caption;
    QString ScaleType;
    QString Group;
    QString HighMin;
    QString HighMax;
    QString AvgMin;
    QString AvgMax;
    QString LowMin;
    QString LowMax;
    QString ValuesList;
};

// A scale as a row of the scales table holds it, for every reader and writer of whole scales.
namespace ScaleRows {
// The key and eleven texts of a row read with "select *" (or with every scale column).
RScaleData fromRecord(const QSqlRecord &record);
// Stores a new scale under the motivation (-1 for none) and gives its key; announces nothing.
int insert(const QSqlDatabase &db, const RScaleData &scale, int motivationKey);
}

// The scales of the test: storing them, and the data set the scales page shows. Each write is
// announced through the notifier; the data set follows the announcements of scale rows, row by
// row, so the page keeps its current row.
class ScaleStore
{
public:
    ScaleStore(const QSqlDatabase &db, SchemeNotifier &notifier);

    // Stores a new scale under the motivation (-1 for none).
    void AddScale(const RScaleData &scale, int motivationKey);
    // Stores the eleven texts of the scale with that key.
    void UpdateScale(const RScaleData &scale);
    // Deletes the scale only: answers keep their key and conditions their text.
    void DeleteScale(int key);

    // Every scale, read again from the table.
    void ReloadScales();
    // Lets go of the table (before it is rebuilt); the next ReloadScales reads it again.
    void release() { m_scales.clear(); }
    const RecordTableModel &scales() const { return m_scales; }
    RecordTableModel &scales() { return m_scales; }

    // The data set's rows, all of them read (the model reads a query in batches).
    int scaleCount();
    // The scale of a row of the data set (key and eleven texts).
    RScaleData scaleAt(int row) const;
    // The row of the scale with that key; -1 when the data set has none.
    int rowOfKey(int key);

private:
    void announce(int kind, int key);
    // Brings the data set to the table row by row.
    void follow();

    QSqlDatabase m_db;
    SchemeNotifier &m_notifier;
    RecordTableModel m_scales;
};
