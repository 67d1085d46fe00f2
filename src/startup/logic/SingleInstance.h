#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace tarvix {

// Keeps a second copy of the program from running for the same user: the first copy holds a
// lock file until it ends (a stale lock of a crashed copy is taken over).
class SingleInstance {
public:
    explicit SingleInstance(const QString& lockPath = defaultLockPath());
    // True when this process is the only running copy.
    bool acquired() const { return m_acquired; }
    static QString defaultLockPath();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
};

} // namespace tarvix
