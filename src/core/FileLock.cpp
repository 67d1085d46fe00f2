/*
 * Locks a file through the system's own file locks, LockFileEx on Windows and flock elsewhere.
 * lock and tryLock both go through take, which opens the file on first use. The handle then stays
 * open across unlock and is closed by the destructor; -1 means not open.
 */
#include "FileLock.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace tarvix {

FileLock::FileLock(QString path) : m_path(std::move(path)) {}

FileLock::~FileLock()
{
    unlock();
#ifdef Q_OS_WIN
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
#else
    if (m_handle != -1)
        ::close(int(m_handle));
#endif
}

bool FileLock::open()
{
    if (m_handle != -1)
        return true;
#ifdef Q_OS_WIN
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(m_path).utf16()),
                                 GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // INVALID_HANDLE_VALUE is itself -1, so it cannot be confused with an open handle in m_handle.
    if (h == INVALID_HANDLE_VALUE)
        return false;
    m_handle = reinterpret_cast<qintptr>(h);
#else
    int fd;
    do {
        // O_CLOEXEC matters because a flock lock lasts while any copy of the descriptor is open,
        // including one inherited by a started program.
        fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    m_handle = fd;
#endif
    return true;
}

bool FileLock::take(Mode mode, bool wait)
{
    // Changing the mode gives up the old lock first. Another holder may get in between, and after
    // a failed tryLock nothing is held.
    if (m_locked)
        unlock();
    if (!open())
        return false;
#ifdef Q_OS_WIN
    DWORD flags = mode == Mode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    if (!wait)
        flags |= LOCKFILE_FAIL_IMMEDIATELY;
    OVERLAPPED at = {};
    m_locked = LockFileEx(reinterpret_cast<HANDLE>(m_handle), flags, 0, 1, 0, &at);
#else
    const int operation = (mode == Mode::Exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
    int result;
    do {
        result = ::flock(int(m_handle), operation);
    } while (result != 0 && errno == EINTR);
    m_locked = result == 0;
#endif
    return m_locked;
}

bool FileLock::lock(Mode mode)
{
    return take(mode, true);
}

bool FileLock::tryLock(Mode mode)
{
    return take(mode, false);
}

void FileLock::unlock()
{
    if (!m_locked)
        return;
#ifdef Q_OS_WIN
    // The range must match the one locked in take: one byte at offset 0.
    OVERLAPPED at = {};
    UnlockFileEx(reinterpret_cast<HANDLE>(m_handle), 0, 1, 0, &at);
#else
    ::flock(int(m_handle), LOCK_UN);
#endif
    m_locked = false;
}

} // namespace tarvix
