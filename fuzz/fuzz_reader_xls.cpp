// The xls reader under libFuzzer (see FuzzInputs.h for what an input means).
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
    // As shipped, the library runs in a child process with limits, and a fault there must come
    // back as a file error (the bounded run of CI). TARVIX_FUZZ_IN_PROCESS=1 runs it in this
    // process instead, where the sanitizers see the library's own faults (a hunt by hand).
    tarvix::takeover::SetIsolationEnabled(!qEnvironmentVariableIsSet("TARVIX_FUZZ_IN_PROCESS"));
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tarvix::fuzz::readInput(QStringLiteral("xls"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), folder->path());
    return 0;
}
