#include "TempInstallation.h"

#include "core/AppPaths.h"
#include "session/AppState.h"
#include "session/settings/LocalSettingsBackend.h"
#include "session/settings/NativeSettingsBackend.h"
#include "session/settings/SettingsStore.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

namespace tarvix::test {

using namespace tarvix::settings;

TempInstallation::TempInstallation(bool nativeStore)
{
    AppPaths::setDataFolder(m_dir.path());
    AppState::instance() = AppState();
    AppState::instance().SettingsInRegistry = nativeStore;
    SettingsStore::installInstance(std::make_unique<SettingsStore>(
        std::make_unique<NativeSettingsBackend>(nativeFile()), std::make_unique<LocalSettingsBackend>(),
        [] { return AppState::instance().SettingsInRegistry; }));
    SettingsStore::instance().ensureLocalSettingsFile();
    ui::MessageBox::installScript();
}

TempInstallation::~TempInstallation()
{
    ui::WindowRegistry::instance().closeAll();
    ui::MessageBox::removeScript();
    AppState::instance() = AppState();
    SettingsStore::installInstance(nullptr);
}

QString TempInstallation::nativeFile() const
{
    return m_dir.filePath(QStringLiteral("Korlan/Tarvix.conf"));
}

} // namespace tarvix::test
