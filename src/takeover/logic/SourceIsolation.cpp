#include "SourceIsolation.h"

#include "Staging.h"

#include "core/FileHelpers.h"

#include <QElapsedTimer>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvix::takeover {

namespace {

std::atomic<bool> isolation{true};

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
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        const rlim_t allowed = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + rlim_t(memoryBytes);
        rlimit memory{allowed, allowed};
        // A library that faults ends the child at once, without a core file and without the
        // fault handlers the program may have installed (a crash reporter, a fuzzer's).
        for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            std::signal(fault, SIG_DFL);
        rlimit core{0, 0};
        ::setrlimit(RLIMIT_CORE, &core);
        ::setrlimit(RLIMIT_AS, &memory);
        const rlim_t seconds = rlim_t(qMax(1, (timeoutMs + 999) / 1000));
        rlimit cpu{seconds, seconds + 1};
        ::setrlimit(RLIMIT_CPU, &cpu);
        // First byte: 0 the result follows, 1 an error message follows.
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
        const bool ok = writeAll(fds[1], &status, 1) && writeAll(fds[1], out.constData(), out.size());
        ::close(fds[1]);
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    char buffer[65536];
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            if (timedOut)
                break;
            continue;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        received.append(buffer, n);
    }
    ::close(fds[0]);
    if (timedOut)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut)
        throw FileError(FileProblem(filePath, QStringLiteral("citirea a depasit timpul maxim de %1 secunde").arg(timeoutMs / 1000)));
    if (received.isEmpty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
            throw FileError(FileProblem(filePath, QStringLiteral("citirea a depasit timpul maxim de %1 secunde").arg(timeoutMs / 1000)));
        throw FileError(FileProblem(filePath, QStringLiteral("este deteriorat sau depaseste memoria maxima de %1 MB la citire")
                                                  .arg(memoryBytes >> 20)));
    }
    const char kind = received.at(0);
    received.remove(0, 1);
    if (kind == 0)
        return received;
    if (kind == 1)
        throw FileError(QString::fromUtf8(received));
    if (kind == 2)
        throw FileError(FileProblem(filePath, QStringLiteral("depaseste memoria maxima de %1 MB la citire").arg(memoryBytes >> 20)));
    throw FileError(FileProblem(filePath, QStringLiteral("este deteriorat")));
}

} // namespace tarvix::takeover
