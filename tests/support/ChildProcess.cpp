/*
 * Forks children for tests and turns their wait status into a ChildOutcome. runInChild is
 * startChild followed at once by waitChild; for children that overlap, the test calls the two
 * itself and paces them with flag files.
 */
#include "support/ChildProcess.h"

#include "core/KillPoint.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvix::test {

QString ChildOutcome::describe() const
{
    if (killed)
        return QStringLiteral("killed at its kill point");
    return QStringLiteral("exit code %1").arg(exitCode);
}

qint64 startChild(const std::function<void()>& work, const QString& killPoint)
{
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // The child inherits the parent's kill point state, so an empty name has to disarm it.
    if (killPoint.isEmpty())
        KillPoint::disarm();
    else
        KillPoint::arm(killPoint);
    int code = 0;
    try {
        work();
    } catch (...) {
        code = 1;
    }
    // _Exit does not flush the C streams, so the child's output would be lost without this.
    std::fflush(nullptr);
    std::_Exit(code); // no destructors: the parent's objects are not the child's to close
}

ChildOutcome waitChild(qint64 pid)
{
    if (pid < 0)
        return {};
    int status = 0;
    while (::waitpid(pid_t(pid), &status, 0) < 0) {
    }
    ChildOutcome outcome;
    if (WIFSIGNALED(status)) {
        outcome.killed = WTERMSIG(status) == SIGKILL;
        // A child ended by signal 9 gives 128 + 9 = 137.
        outcome.exitCode = 128 + WTERMSIG(status);
    } else if (WIFEXITED(status)) {
        outcome.exitCode = WEXITSTATUS(status);
    }
    return outcome;
}

ChildOutcome runInChild(const std::function<void()>& work, const QString& killPoint)
{
    return waitChild(startChild(work, killPoint));
}

void touchFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the flag file %s", qPrintable(path));
}

bool waitForFile(const QString& path, int patienceMs)
{
    // The file is looked for before the deadline, so one that exists already succeeds even with no
    // patience left.
    const QDeadlineTimer deadline(patienceMs);
    while (!QFile::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::usleep(200);
    }
    return true;
}

} // namespace tarvix::test
