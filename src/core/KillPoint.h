#pragma once

#include <QString>

namespace tarvix {

// Named points inside work of several steps (creating a firm, a first start, writing default
// settings) where a test stops the process dead, to prove that the work is all-or-nothing
// across a crash or a power cut. Inert unless armed: by arm(), or by the environment variable
// TARVIX_KILL_AT naming the point, for a child program.
class KillPoint {
public:
    static void arm(const QString& name);
    static void disarm();

    // Ends the process at once (SIGKILL, nothing flushed or closed) when armed with `name`.
    static void reach(const char* name);
};

} // namespace tarvix
