#include "SourceIsolation.h"

#include "Staging.h"

#include "core/FileHelpers.h"

#include <QElapsedTimer>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <vector>
#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvix::takeover {

namespace {

std::atomic<bool> isolation{true};

// The first argument that starts the program as a reading process.
constexpr char readerProcessArgument[] = "--tarvix-reader-process";

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

} // namespace

bool IsolationEnabled()
{
    return isolation.load();
}

void SetIsolationEnabled(bool on)
{
    isolation.store(on);
}

namespace {

// The limits a reading process puts on itself before it reads: memory beyond what it has mapped
// already, CPU time, no core file, and a fault ending it at once without the handlers the
// program may have installed (a crash reporter, a fuzzer's).
void limitThisProcess(qint64 memoryBytes, int timeoutMs)
{
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const rlim_t allowed = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(memoryBytes);
    rlimit memory{allowed, allowed};
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(fault, SIG_DFL);
    rlimit core{0, 0};
    ::setrlimit(RLIMIT_CORE, &core);
    ::setrlimit(RLIMIT_AS, &memory);
    const rlim_t seconds = rlim_t(qMax(1, (timeoutMs + 999) / 1000));
    rlimit cpu{seconds, seconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
}

// Runs the work and writes its outcome to `fd`: first byte 0 the result follows, 1 an error
// message follows (2 memory ran out, 3 another failure); then the size of what follows, so that
// the program takes room for it once. Gives whether all of it was written.
bool serve(int fd, const std::function<QByteArray()>& work)
{
    char status = 0;
    QByteArray out;
    try {
        out = work();
    } catch (const FileError& e) {
        status = 1;
        out = e.message().toUtf8();
    } catch (const std::bad_alloc&) {
        status = 2;
    } catch (...) {
        status = 3;
    }
    const quint64 size = quint64(out.size());
    return writeAll(fd, &status, 1) && writeAll(fd, reinterpret_cast<const char*>(&size), sizeof size)
        && writeAll(fd, out.constData(), out.size());
}

// Reads the outcome a reading process writes to `fd` (its end closed by the caller) within the
// time, waits for the process, and gives the result or throws its FileError.
QByteArray collect(int fd, pid_t child, const QString& filePath, qint64 memoryBytes, int timeoutMs)
{
    // The status and size first, then the result read in place.
    char head[1 + sizeof(quint64)];
    qint64 headRead = 0;
    QByteArray received;
    qint64 receivedBytes = 0;
    bool complete = false;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            if (timedOut)
                break;
            continue;
        }
        char* into = headRead < qint64(sizeof head) ? head + headRead : received.data() + receivedBytes;
        const qint64 room = headRead < qint64(sizeof head) ? qint64(sizeof head) - headRead : received.size() - receivedBytes;
        char past = 0; // a byte past the result: the child wrote more than it said
        const ssize_t n = room > 0 ? ::read(fd, into, size_t(room)) : ::read(fd, &past, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || room == 0) {
            complete = n == 0 && headRead == qint64(sizeof head) && receivedBytes == received.size();
            break;
        }
        if (headRead < qint64(sizeof head)) {
            headRead += n;
            if (headRead == qint64(sizeof head)) {
                quint64 size = 0;
                std::memcpy(&size, head + 1, sizeof size);
                // The child had no more memory than this to make it.
                if (size > quint64(memoryBytes))
                    break;
                received = QByteArray(qsizetype(size), Qt::Uninitialized);
            }
        } else {
            receivedBytes += n;
        }
    }
    ::close(fd);
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        throw FileError(FileProblem(filePath, QStringLiteral("citirea a depasit timpul maxim de %1 secunde").arg(timeoutMs / 1000)));
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
            throw FileError(FileProblem(filePath, QStringLiteral("citirea a depasit timpul maxim de %1 secunde").arg(timeoutMs / 1000)));
        throw FileError(FileProblem(filePath, QStringLiteral("este deteriorat sau depaseste memoria maxima de %1 MB la citire")
                                                  .arg(memoryBytes >> 20)));
    }
    const char kind = head[0];
    if (kind == 0)
        return received;
    if (kind == 1)
        throw FileError(QString::fromUtf8(received));
    if (kind == 2)
        throw FileError(FileProblem(filePath, QStringLiteral("depaseste memoria maxima de %1 MB la citire").arg(memoryBytes >> 20)));
    throw FileError(FileProblem(filePath, QStringLiteral("este deteriorat")));
}

} // namespace

QByteArray RunIsolated(const QString& filePath, qint64 memoryBytes, int timeoutMs, const std::function<QByteArray()>& work)
{
    if (!IsolationEnabled()) {
        return work();
    }
    int fds[2];
    if (::pipe(fds) != 0)
        throw FileError(FileProblem(filePath, QStringLiteral("nu poate fi citit (nu se poate porni citirea separata)")));
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw FileError(FileProblem(filePath, QStringLiteral("nu poate fi citit (nu se poate porni citirea separata)")));
    }
    if (child == 0) {
        ::close(fds[0]);
        // The limit counts what the child may take beyond what the program has mapped already.
        limitThisProcess(memoryBytes, timeoutMs);
        const bool ok = serve(fds[1], work);
        ::close(fds[1]);
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    return collect(fds[0], child, filePath, memoryBytes, timeoutMs);
}

QByteArray RunReaderProcess(const QString& filePath, qint64 memoryBytes, int timeoutMs, const char* reader,
                            const QStringList& arguments, const std::function<QByteArray()>& inProcess)
{
    if (!IsolationEnabled())
        return inProcess();
    const auto refused = [&] {
        return FileError(FileProblem(filePath, QStringLiteral("nu poate fi citit (nu se poate porni citirea separata)")));
    };
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw refused();
    // The program's own file, started anew: the reading process holds only what it reads, and
    // this process's memory is neither copied nor marked to be copied (a forked copy of a large
    // program costs the program a fault at each page it writes afterwards).
    QList<QByteArray> words{QByteArray("/proc/self/exe"), QByteArray(readerProcessArgument), QByteArray(reader),
                            QByteArray::number(memoryBytes), QByteArray::number(timeoutMs)};
    for (const QString& a : arguments)
        words << a.toUtf8();
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t child = 0;
    const int started = ::posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (started != 0) {
        ::close(fds[0]);
        throw refused();
    }
    return collect(fds[0], child, filePath, memoryBytes, timeoutMs);
}

int ServeReaderProcess(int argc, char** argv, const char* reader,
                       const std::function<QByteArray(const QStringList& arguments)>& work)
{
    if (argc < 5 || std::strcmp(argv[1], readerProcessArgument) != 0 || std::strcmp(argv[2], reader) != 0)
        return -1;
    limitThisProcess(std::atoll(argv[3]), std::atoi(argv[4]));
    QStringList arguments;
    for (int i = 5; i < argc; ++i)
        arguments << QString::fromUtf8(argv[i]);
    const bool ok = serve(STDOUT_FILENO, [&] { return work(arguments); });
    ::_exit(ok ? 0 : 1);
}

} // namespace tarvix::takeover
