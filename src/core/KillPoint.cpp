/*
 * Keeps one armed point name per process and kills the process when reach is called with that
 * name.
 */
#include "core/KillPoint.h"

#include <QByteArray>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace tarvix {

namespace {
QByteArray& armedName()
{
    // The environment is read once, at first use; arm and disarm overwrite the value afterwards.
    static QByteArray name = qgetenv("TARVIX_KILL_AT");
    return name;
}
} // namespace

void KillPoint::arm(const QString& name) { armedName() = name.toUtf8(); }

void KillPoint::disarm() { armedName().clear(); }

void KillPoint::reach(const char* name)
{
    const QByteArray& armed = armedName();
    if (armed.isEmpty() || armed != name)
        return;
    ::kill(::getpid(), SIGKILL);
    std::_Exit(137); // not reached
}

} // namespace tarvix
