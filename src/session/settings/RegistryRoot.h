#pragma once

#include <QString>
#include <QtGlobal>

namespace tarvix::settings {

// The roots of the settings store, carried as the 32-bit values of the predefined registry
// handles. The local settings file keeps a root as the signed decimal of that value.
class RegistryRoot {
public:
    static constexpr quint32 ClassesRoot = 0x80000000u;
    static constexpr quint32 CurrentUser = 0x80000001u;
    static constexpr quint32 LocalMachine = 0x80000002u;
    static constexpr quint32 Users = 0x80000003u;
    static constexpr quint32 PerformanceData = 0x80000004u;
    static constexpr quint32 CurrentConfig = 0x80000005u;
    static constexpr quint32 DynData = 0x80000006u;

    // The handle value of a root name, by exact, case-sensitive comparison; 0 for any other text.
    static quint32 HKeyFromName(const QString& name);
    // The root name of a handle value; the empty text for a value that names no root.
    static QString nameOf(quint32 root);
    // The root as the local settings file stores it (-2147483646 for HKEY_LOCAL_MACHINE).
    static qint32 storedValue(quint32 root) { return static_cast<qint32>(root); }
};

} // namespace tarvix::settings
