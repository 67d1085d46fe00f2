/*
 * Atomically hands out id blocks of 2^32, starting at 4294967296, never 0.
 */
#include "RecordSetRows.h"

#include <QAtomicInteger>

namespace tarvix::db {

qint64 RecordSetRows::reserveIds()
{
    static QAtomicInteger<qint64> blocks;
    return (blocks.fetchAndAddRelaxed(1) + 1) << 32;
}

} // namespace tarvix::db
