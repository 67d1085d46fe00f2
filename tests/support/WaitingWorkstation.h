#pragma once

#include "support/ChildProcess.h"

#include "database/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace tarvix::test {

// A second workstation for the tests of turns, in a child process. It is started before the test
// opens its own transaction (a process is never forked while a connection of it holds SQLite's
// lock): it opens its own connection (`open`), says it is ready, waits until it is told to go,
// runs `work` and hands back what that answered, or the message of the refusal it threw after
// `refusalPrefix`. The test meanwhile holds what the work needs, tells it to go and sees it wait.
class WaitingWorkstation {
public:
    using Open = std::function<db::Database()>;
    using Work = std::function<QString(const db::Database&)>;

    WaitingWorkstation(const Open& open, const Work& work, const QString& refusalPrefix = {});

    // Whether the child started and opened its connection.
    bool ready() const;
    // Tells it to go.
    void go() const;
    // Whether it waits for a lock now that `firm` holds it (asked on `observer`), rather than
    // having finished: what decides is its state, never the time.
    bool waits(const db::Database& observer, const db::Database& firm) const;
    // Whether it has handed back its answer.
    bool finished() const;
    // Its answer (empty before it finished).
    QString answer() const;
    // Waits for the child to end.
    ChildOutcome end() const;

private:
    QTemporaryDir m_flags;
    qint64 m_pid = -1;
};

} // namespace tarvix::test
