#include "SettingsStore.h"

#include "LocalSettingsBackend.h"
#include "NativeSettingsBackend.h"

#include "session/AppState.h"

namespace tarvix::settings {

namespace {
std::unique_ptr<SettingsStore>& installed()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}
} // namespace

SettingsStore::SettingsStore(std::unique_ptr<SettingsBackend> native, std::unique_ptr<SettingsBackend> localFile,
                             std::function<bool()> useNative)
    : m_native(std::move(native)), m_local(std::move(localFile)), m_useNative(std::move(useNative))
{
}

SettingsStore& SettingsStore::instance()
{
    std::unique_ptr<SettingsStore>& store = installed();
    if (!store)
        store = std::make_unique<SettingsStore>(std::make_unique<NativeSettingsBackend>(),
                                                std::make_unique<LocalSettingsBackend>(),
                                                [] { return AppState::instance().SettingsInRegistry; });
    return *store;
}

void SettingsStore::installInstance(std::unique_ptr<SettingsStore> store)
{
    installed() = std::move(store);
}

void SettingsStore::ensureLocalSettingsFile() const
{
    if (auto* local = dynamic_cast<LocalSettingsBackend*>(m_local.get()))
        local->ensureLocalSettingsFile();
}

} // namespace tarvix::settings
