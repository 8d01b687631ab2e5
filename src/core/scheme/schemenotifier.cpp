/*
 * Turns writers' announcements into signals, or, while a batch is open, into a single reset at its
 * end. Each announcing method asks batched() first, and that call itself notes the pending reset,
 * so it is more than a query.
 */
#include "core/scheme/schemenotifier.h"

bool SchemeNotifier::batched()
{
    if (m_batchDepth == 0)
        return false;
    m_pendingReset = true;
    return true;
}

void SchemeNotifier::announceInserted(const SchemeRow &row)
{
    if (!batched())
        Q_EMIT rowInserted(row);
}

void SchemeNotifier::announceChanged(const SchemeRow &row)
{
    if (!batched())
        Q_EMIT rowChanged(row);
}

void SchemeNotifier::announceRemoved(int kind, int key)
{
    if (!batched())
        Q_EMIT rowRemoved(kind, key);
}

void SchemeNotifier::announce(const ContentChanges &changes)
{
    // Emptiness is tested first, so that an empty list inside a batch does not cause a reset.
    if (!changes.isEmpty() && !batched())
        Q_EMIT contentChanged(changes);
}

void SchemeNotifier::announce(ContentChange::Kind kind, const QString &table, int key, int parentKey)
{
    announce(ContentChanges{ContentChange{kind, table, key, parentKey}});
}

void SchemeNotifier::announceReset()
{
    if (!batched())
        Q_EMIT reset();
}

SchemeNotifier::Batch::Batch(SchemeNotifier &notifier)
    : m_notifier(notifier)
{
    ++m_notifier.m_batchDepth;
}

SchemeNotifier::Batch::~Batch()
{
    // With two nested batches the inner end takes the depth from 2 to 1 and returns; the outer one
    // reaches 0 and announces.
    if (--m_notifier.m_batchDepth > 0 || !m_notifier.m_pendingReset)
        return;
    // Cleared before the signal, so a follower that opens a batch in response starts without a
    // leftover reset.
    m_notifier.m_pendingReset = false;
    Q_EMIT m_notifier.reset();
}
