#pragma once

// The benchmarks' tables: one aligned table per engine and size, printed a line at a time as
// the operations end, ready to paste into a note.

#include <QString>
#include <cstdio>

namespace tarvix::bench {

// One operation: the project's time beside the raw engine's time for the same work, and what
// the process holds after the project's run.
struct Measure {
    QString operation;
    double projectMs = 0;
    double rawMs = 0;
    long residentKb = -1;
    int rowsInMemory = -1;
    // Set when the project's run was stopped at its time limit: projectMs is that limit.
    bool stopped = false;
    // The paired median of rounds' ratios when the times are medians of paired rounds
    // (PairedRuns): the ratio printed instead of the medians' quotient.
    double pairedRatio = 0;
    // The processor time of the project's run, where measured (-1 otherwise): on a busy machine
    // the wall time holds the waits for a processor as well.
    double cpuMs = -1;
};

inline QString duration(double ms)
{
    if (ms < 10)
        return QString::asprintf("%.2f ms", ms);
    return ms < 1000 ? QString::asprintf("%.1f ms", ms) : QString::asprintf("%.2f s", ms / 1000);
}

inline void printTableHead(const QString& title)
{
    std::printf("\n%s\n", qPrintable(title));
    std::printf("%-30s %12s %12s %10s %12s %15s\n", "operation", "project", "raw", "ratio", "VmRSS kB",
                "rows in memory");
    std::fflush(stdout);
}

inline void printMeasure(const Measure& m)
{
    const QString project = (m.stopped ? QStringLiteral("> ") : QString()) + duration(m.projectMs);
    const QString ratio = (m.stopped ? QStringLiteral("> ") : QString())
        + QString::asprintf("%.1fx", m.pairedRatio > 0 ? m.pairedRatio : (m.rawMs > 0 ? m.projectMs / m.rawMs : 0.0));
    const QString resident = m.residentKb < 0 ? QStringLiteral("-") : QString::number(m.residentKb);
    const QString held = m.rowsInMemory < 0 ? QStringLiteral("-") : QString::number(m.rowsInMemory);
    std::printf("%-30s %12s %12s %10s %12s %15s%s\n", qPrintable(m.operation), qPrintable(project),
                qPrintable(duration(m.rawMs)), qPrintable(ratio), qPrintable(resident), qPrintable(held),
                m.stopped ? "   stopped at the time limit" : "");
    std::fflush(stdout);
}

} // namespace tarvix::bench
