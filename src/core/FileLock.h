#pragma once

#include <QString>

namespace tarvix {

// A lock on a file that every process of the machine sees, taken through an open file of its
// own: the system lets it go when the process ends, also when it is killed, so a lock is never
// left behind. Two FileLock objects conflict also inside one process. The file is made when
// missing and is never removed (a lock file that is removed and made again would let two
// holders each lock a file of their own).
class FileLock {
public:
    enum class Mode { Shared, Exclusive };

    explicit FileLock(QString path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock, waiting for it; false when the file cannot be opened or locked.
    bool lock(Mode mode);
    // Takes the lock only when nobody holds one in its way.
    bool tryLock(Mode mode);
    void unlock();
    bool isLocked() const { return m_locked; }
    const QString& path() const { return m_path; }
    // Opens the file when it is not open yet; false when it cannot be opened (no lock can then
    // be taken through it).
    bool open();

private:
    bool take(Mode mode, bool wait);

    QString m_path;
    qintptr m_handle = -1;
    bool m_locked = false;
};

} // namespace tarvix
