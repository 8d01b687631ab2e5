#pragma once

#include "core/scheme/schemerow.h"
#include "core/store/contentchange.h"

#include <QObject>

// Announces every change to the content once it is in the database. Writers announce; the item
// models follow, so no writer has to know which views exist. Two levels: the rows of any content
// table (table, key, holder), which the question tree, the comparison tree and the grids follow,
// and the scheme's rows as the scheme tree and the chart draw them (read once by the writer).
class SchemeNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void announceInserted(const SchemeRow &row);
    void announceChanged(const SchemeRow &row);
    void announceRemoved(int kind, int key);
    // Rows of any content table; one signal for a write's rows, so a follower reads once.
    void announce(const ContentChanges &changes);
    void announce(ContentChange::Kind kind, const QString &table, int key, int parentKey = 0);
    // Everything may have changed (an import, a change too wide to tell row by row).
    void announceReset();

    // While one lives, single rows are not announced one by one: its end announces one reset
    // when anything was written meanwhile. Nested batches end with the outermost.
    class Batch
    {
    public:
        explicit Batch(SchemeNotifier &notifier);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

        // Nothing written meanwhile stays (it was rolled back): no reset at the end.
        void cancel() { m_notifier.m_pendingReset = false; }

    private:
        SchemeNotifier &m_notifier;
    };

    // True inside a batch: the caller's change is noted for the batch's reset, and the caller
    // need not read the row to announce it.
    bool batched();

signals:
    void rowInserted(const SchemeRow &row);
    void rowChanged(const SchemeRow &row);
    void rowRemoved(int kind, int key);
    void contentChanged(const ContentChanges &changes);
    void reset();

private:
    int m_batchDepth = 0;
    bool m_pendingReset = false;
};
