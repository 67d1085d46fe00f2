#include "WriteTurns.h"

#include "DbError.h"

#include <QDeadlineTimer>
#include <QThread>

namespace tarvix::db {

namespace {

// Bounds the courtesy: a waiting writer held up by something else (a third process's long
// transaction, a connection of this very process) costs the writer that lets it in no more.
constexpr int kLetInMs = 3000;
// How long a writer tries to say that it waits.
constexpr int kSayMs = 200;

} // namespace

void WriteTurns::waitBegins()
{
    if (!m_lock.open())
        return;
    const QDeadlineTimer bound(kSayMs);
    while (!m_lock.tryLock(FileLock::Mode::Shared) && !bound.hasExpired())
        QThread::usleep(500);
}

void WriteTurns::letWaitingWritersIn()
{
    if (!m_lock.open())
        return;
    if (m_lock.tryLock(FileLock::Mode::Exclusive)) {
        m_lock.unlock();
        return;
    }
    const QDeadlineTimer bound(kLetInMs);
    while (!bound.hasExpired()) {
        QThread::usleep(500);
        if (m_lock.tryLock(FileLock::Mode::Exclusive)) {
            m_lock.unlock();
            return;
        }
    }
}

bool WriteTurns::isBusy(const DbError& error)
{
    bool number = false;
    const int code = error.nativeCode().toInt(&number);
    return number && (code & 0xff) == 5; // SQLITE_BUSY
}

DbError WriteTurns::longWait(const DbError& last, const QString& databaseName, int seconds)
{
    return DbError(QStringLiteral("Baza de date %1 este folosita de alt utilizator de peste %2, asa ca "
                                  "operatia nu a fost facuta. Incercati din nou peste putin timp.")
                       .arg(databaseName, secondsInWords(seconds))
                       + (last.detail().isEmpty() ? QString() : QStringLiteral("\r\nMesajul serverului: ") + last.detail()),
                   last.nativeCode());
}

} // namespace tarvix::db
