#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvix::takeover {

// Runs `work` in a child process under a memory limit (address space, bytes) and a time
// limit, and gives back the bytes it returned. A library that reads a damaged file may ask for
// any amount of memory or loop; in the child that ends the child, not the program.
// The work's FileError comes back as a FileError with its message; a child that ran past a
// limit or crashed gives a FileError naming the file and what happened.
QByteArray RunIsolated(const QString& filePath, qint64 memoryBytes, int timeoutMs,
                       const std::function<QByteArray()>& work);

// Runs the reader named `reader` in a new process started from the program's own file with
// `arguments`, under the same limits and with the same outcomes as RunIsolated. Nothing of this
// process is copied into it: it costs what its reading costs, however large the program has
// grown. The program's file serves the reader through ServeReaderProcess, which the reader's
// own code calls as the program starts. Without isolation, `inProcess` runs here instead.
QByteArray RunReaderProcess(const QString& filePath, qint64 memoryBytes, int timeoutMs, const char* reader,
                            const QStringList& arguments, const std::function<QByteArray()>& inProcess);
// In a process RunReaderProcess started for `reader` (from the program's arguments): limits the
// process, runs `work` on the arguments, hands its outcome over and ends the process. Otherwise
// returns at once (-1) and the program starts as usual.
int ServeReaderProcess(int argc, char** argv, const char* reader,
                       const std::function<QByteArray(const QStringList& arguments)>& work);

// Whether readers run their libraries in a child process (on by default; off in the fuzzing
// targets, which watch the libraries themselves).
bool IsolationEnabled();
void SetIsolationEnabled(bool on);

} // namespace tarvix::takeover
