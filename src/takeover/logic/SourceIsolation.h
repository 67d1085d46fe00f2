#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace tarvix::takeover {

// Runs `work` in a child process under a memory limit (address space, bytes) and a time
// limit, and gives back the bytes it returned. A library that reads a damaged file may ask for
// any amount of memory or loop; in the child that ends the child, not the program.
// The work's FileError comes back as a FileError with its message; a child that ran past a
// limit or crashed gives a FileError naming the file and what happened.
QByteArray RunIsolated(const QString& filePath, qint64 memoryBytes, int timeoutMs,
                       const std::function<QByteArray()>& work);

// Whether readers run their libraries in a child process (on by default; off in the fuzzing
// targets, which watch the libraries themselves).
bool IsolationEnabled();
void SetIsolationEnabled(bool on);

} // namespace tarvix::takeover
