#include "SettingsFixture.h"

#include "core/AppPaths.h"
#include "session/settings/LocalSettingsBackend.h"
#include "session/settings/NativeSettingsBackend.h"

#include <QTest>

namespace tarvix::test {

using namespace tarvix::settings;

void addSettingsBackendRows()
{
    QTest::addColumn<SettingsBackendKind>("backend");
    QTest::newRow("native") << SettingsBackendKind::Native;
    QTest::newRow("local") << SettingsBackendKind::Local;
}

SettingsFixture::SettingsFixture(SettingsBackendKind kind) : m_kind(kind)
{
    AppPaths::setDataFolder(m_dir.path());
}

QString SettingsFixture::nativeFile() const
{
    return m_dir.filePath(QStringLiteral("Tarvix.conf"));
}

QString SettingsFixture::localFile()
{
    return AppPaths::systemPath(QStringLiteral("Registry/reg.sqlite"));
}

SettingsBackend& SettingsFixture::backend()
{
    if (!m_backend) {
        if (m_kind == SettingsBackendKind::Native) {
            m_backend = std::make_unique<NativeSettingsBackend>(nativeFile());
        } else {
            LocalSettingsBackend::ensureLocalSettingsFile(localFile());
            m_backend = std::make_unique<LocalSettingsBackend>();
        }
    }
    return *m_backend;
}

SettingsStore& SettingsFixture::store()
{
    if (!m_store) {
        LocalSettingsBackend::ensureLocalSettingsFile(localFile());
        const bool native = m_kind == SettingsBackendKind::Native;
        m_store = std::make_unique<SettingsStore>(std::make_unique<NativeSettingsBackend>(nativeFile()),
                                                  std::make_unique<LocalSettingsBackend>(), [native] { return native; });
    }
    return *m_store;
}

} // namespace tarvix::test
