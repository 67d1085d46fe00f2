#pragma once

namespace tarvix {

// The first thing either program does: an update whose local part was stopped (the updater
// killed, a power cut) is undone or finished, so that the program, its report definitions and
// its layouts are all of one version. A file that cannot be put in place is told to the user;
// the next start tries again.
void finishStoppedUpdate();

} // namespace tarvix
