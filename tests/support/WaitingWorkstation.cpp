/*
 * Runs the second workstation as a child process that talks to the test through three files in a
 * temporary directory: ready, go and answer. The constructor starts the child; the test then calls
 * ready(), go() and waits(), frees the lock, and calls end() before reading answer().
 */
#include "WaitingWorkstation.h"

#include "support/LockWaits.h"

#include "database/DbError.h"

#include <QFile>
#include <cstdlib>

namespace tarvix::test {

namespace {

QString flag(const QTemporaryDir& flags, const char* name)
{
    return flags.filePath(QLatin1String(name));
}

} // namespace

WaitingWorkstation::WaitingWorkstation(const Open& open, const Work& work, const QString& refusalPrefix)
{
    if (!m_flags.isValid())
        return;
    const QString ready = flag(m_flags, "ready"), go = flag(m_flags, "go"), answer = flag(m_flags, "answer");
    m_pid = startChild([=] {
        QString said;
        try {
            const db::Database mine = open();
            touchFile(ready);
            if (!waitForFile(go))
                std::_Exit(3);
            said = work(mine);
        } catch (const db::DbError& e) {
            said = refusalPrefix + e.message();
        }
        // A refusal is handed back like a result, even one open() throws before the ready file
        // exists. std::_Exit skips destructors, so the child's copy of m_flags does not remove the
        // directory the test still reads.
        writeTextFile(answer, said);
        std::_Exit(0);
    });
}

bool WaitingWorkstation::ready() const
{
    return m_pid > 0 && waitForFile(flag(m_flags, "ready"));
}

void WaitingWorkstation::go() const
{
    touchFile(flag(m_flags, "go"));
}

bool WaitingWorkstation::waits(const db::Database& observer, const db::Database& firm) const
{
    return waitUntilAnotherWaits(observer, firm, flag(m_flags, "answer")) && !finished();
}

bool WaitingWorkstation::finished() const
{
    return QFile::exists(flag(m_flags, "answer"));
}

QString WaitingWorkstation::answer() const
{
    return readTextFile(flag(m_flags, "answer"));
}

ChildOutcome WaitingWorkstation::end() const
{
    return waitChild(m_pid);
}

} // namespace tarvix::test
