// The xlsx reader under libFuzzer (see FuzzInputs.h for what an input means).
#include "FuzzInputs.h"

#include "takeover/logic/SourceIsolation.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    // The libraries run in this process, where the sanitizers see them.
    tarvix::takeover::SetIsolationEnabled(false);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tarvix::fuzz::readInput(QStringLiteral("xlsx"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), folder->path());
    return 0;
}
