#pragma once

namespace tarvix::ui {

// Qt's own texts in Romanian: the standard buttons of message and input boxes ("Da", "Nu",
// "Renunta", "OK"), the edit boxes' context menu and the print, page-setup and print-preview
// dialogs. Qt ships no Romanian catalogue; the program's own (widgets/translations/qt_ro.ts,
// compiled at build time) is installed once per application. Returns false when the catalogue
// cannot be loaded.
bool installQtStrings();

} // namespace tarvix::ui
