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
    // The .xls records are read by the program's own code: it runs in this process, where the
    // sanitizers see its faults (as shipped it runs in a child process with limits, which would
    // turn a fault into a file error). TARVIX_FUZZ_ISOLATED=1 runs it as shipped.
    tarvix::takeover::SetIsolationEnabled(qEnvironmentVariableIsSet("TARVIX_FUZZ_ISOLATED"));
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tarvix::fuzz::readInput(QStringLiteral("xls"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), folder->path());
    return 0;
}
