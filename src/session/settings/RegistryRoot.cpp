#include "RegistryRoot.h"

#include <array>

namespace tarvix::settings {

namespace {
struct RootName {
    const char* name;
    quint32 handle;
};
constexpr std::array<RootName, 7> roots{{
    {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
    {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
    {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine},
    {"HKEY_USERS", RegistryRoot::Users},
    {"HKEY_PERFORMANCE_DATA", RegistryRoot::PerformanceData},
    {"HKEY_CURRENT_CONFIG", RegistryRoot::CurrentConfig},
    {"HKEY_DYN_DATA", RegistryRoot::DynData},
}};
} // namespace

quint32 RegistryRoot::HKeyFromName(const QString& name)
{
    for (const RootName& r : roots) {
        if (name == QLatin1String(r.name))
            return r.handle;
    }
    return 0;
}

QString RegistryRoot::nameOf(quint32 root)
{
    for (const RootName& r : roots) {
        if (r.handle == root)
            return QLatin1String(r.name);
    }
    return {};
}

} // namespace tarvix::settings
