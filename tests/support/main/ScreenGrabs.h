#pragma once

namespace tarvix::test {

// Pictures of the windows a test shows, for a person to look at. With TARVIX_SCREENS naming a
// folder, every top-level window is taken from the screen once it is first drawn and again
// just before it closes, as <n>-<window>-<shown|closing>.png, and the folder's index.txt lists
// each picture with the test function, the window's title, its place on the screen and its
// frame: a frame no larger than the window means the window manager gave it no title bar.
// Run the test under scripts/with-display to see what a clerk sees; without the variable
// nothing is installed.
void installScreenGrabs();

} // namespace tarvix::test
