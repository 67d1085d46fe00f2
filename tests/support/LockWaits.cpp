#include "LockWaits.h"

#include "core/FileLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace tarvix::test {

bool anotherConnectionWaits(const db::Database& observer, const db::Database& firm)
{
    if (firm.engine() == db::Engine::Postgres)
        return observer
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND wait_event_type = 'Lock'"))
                   .toInt()
               > 0;
    FileLock turns(QFileInfo(firm.storageName()).dir().filePath(QStringLiteral(".scriere.lacat")));
    if (turns.tryLock(FileLock::Mode::Exclusive)) {
        turns.unlock();
        return false;
    }
    return true;
}

bool waitUntilAnotherWaits(const db::Database& observer, const db::Database& firm, const QString& finished,
                           int patienceMs)
{
    const QDeadlineTimer patience(patienceMs);
    while (!patience.hasExpired()) {
        if (anotherConnectionWaits(observer, firm))
            return true;
        if (QFile::exists(finished))
            return false;
        QThread::msleep(5);
    }
    return false;
}

void writeTextFile(const QString& path, const QString& text)
{
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(text.toUtf8());
}

QString readTextFile(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

} // namespace tarvix::test
