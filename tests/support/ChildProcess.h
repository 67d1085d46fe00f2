#pragma once

#include <QString>
#include <functional>

namespace tarvix::test {

// How a piece of work run in a child process ended.
struct ChildOutcome {
    bool killed = false;  // stopped dead at its kill point
    int exitCode = -1;    // 0 done, 1 threw, otherwise as the child ended
    QString describe() const;
};

// Runs `work` in a forked child process with the kill point `killPoint` armed (none when
// empty) and waits for it. The child shares nothing live with the test: it must open its own
// database connections (new connection names), as a second workstation or a restarted
// program would. Nothing of the child's memory comes back; look at files and databases.
ChildOutcome runInChild(const std::function<void()>& work, const QString& killPoint = {});

// The same in two steps, for children that run at the same time (two workstations): starts
// the child and returns its process id (-1 when it could not start) ...
qint64 startChild(const std::function<void()>& work, const QString& killPoint = {});
// ... and waits for it to end.
ChildOutcome waitChild(qint64 pid);

// Flag files by which a test and its children tell each other how far they have come:
// touchFile makes one; waitForFile waits until it exists, false after `patienceMs` (a test that
// hangs tells nothing).
void touchFile(const QString& path);
bool waitForFile(const QString& path, int patienceMs = 60000);

} // namespace tarvix::test
