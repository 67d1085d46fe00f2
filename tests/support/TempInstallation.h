#pragma once

#include <QTemporaryDir>

namespace tarvix::test {

// A fresh installation for one test: a temporary data folder, a settings store over a
// temporary native file and the local settings file (the local file chosen unless told
// otherwise), an empty application state and a scripted message box. All is undone at the end.
class TempInstallation {
public:
    explicit TempInstallation(bool nativeStore = false);
    ~TempInstallation();

    QString path() const { return m_dir.path(); }
    QString nativeFile() const;

private:
    QTemporaryDir m_dir;
};

} // namespace tarvix::test
