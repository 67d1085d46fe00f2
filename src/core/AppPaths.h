#pragma once

#include <QString>

namespace tarvix {

// The folders of an installation. The data folder (AppPath) holds System/… and the other
// writable trees; it defaults to the XDG data location (~/.local/share/Tarvix). Tests and
// the start-up point it elsewhere with setDataFolder().
class AppPaths {
public:
    static QString dataFolder();
    static void setDataFolder(const QString& folder);

    // <data>/System and a path below it, given with "/" separators ("Registry/reg.sqlite").
    static QString systemFolder();
    static QString systemPath(const QString& relative);

    // The folder of the running program file (shipped data is copied from beside it).
    static QString programFolder();
};

} // namespace tarvix
