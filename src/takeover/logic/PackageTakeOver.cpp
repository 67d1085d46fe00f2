#include "takeover/logic/PackageTakeOver.h"

namespace tarvix::takeover {

namespace {

const QString notReady = QStringLiteral("Preluarea pachetelor nu este disponibila");

} // namespace

QString packageDoneText(const PackageTakeOverCounts& counts)
{
    return QStringLiteral("PRELUARE TERMINATA\nDocumente preluate: %1, respinse: %2\nPozitii preluate: %3, respinse: %4")
        .arg(counts.documentsWritten)
        .arg(counts.documentsFailed)
        .arg(counts.linesWritten)
        .arg(counts.linesFailed);
}

DeliveryPackageResult takeOverDeliveryPackage(const db::Database&, const db::ResultSet&, const db::ResultSet&,
                                              const DeliveryPackageOptions&, const PackageProgress&)
{
    DeliveryPackageResult result;
    result.refusal = notReady;
    return result;
}

EntryPackageResult takeOverEntryPackage(const db::Database&, const db::ResultSet&, const db::ResultSet&,
                                        const EntryPackageOptions&, const PackageProgress&)
{
    EntryPackageResult result;
    result.refusal = notReady;
    return result;
}

} // namespace tarvix::takeover
