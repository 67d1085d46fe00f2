#include "WriteTurns.h"

#include "DbError.h"

#include <QDeadlineTimer>
#include <QThread>

namespace tarvix::db {

namespace {

// Bounds the courtesy: a waiting writer held up by something else (a third process's long
// transaction, a connection of this very process) costs the writer that lets it in no more.
constexpr int kLetInMs = 3000;

} // namespace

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

DbError WriteTurns::longWait(const DbError& last)
{
    return DbError(QStringLiteral("Baza de date este folosita de alt utilizator de peste %1 de secunde, asa ca "
                                  "operatia nu a fost facuta. Incercati din nou peste putin timp.")
                       .arg(kLongWaitSeconds)
                       + (last.detail().isEmpty() ? QString() : QStringLiteral("\r\nMesajul serverului: ") + last.detail()),
                   last.nativeCode());
}

} // namespace tarvix::db
