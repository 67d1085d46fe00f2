#include "PackageQueries.h"

#include "core/FileHelpers.h"

namespace tarvix::takeover {

QString PackageHeaderQuery(const ImportModel&, const QStringList&, const QString&)
{
    return {};
}

QString PackageSheetPositionQuery(const ImportModel&, const QStringList&, const QString&)
{
    return {};
}

QString PackageTextPositionQuery(const ImportModel&, const QStringList&, const QString&)
{
    return {};
}

db::ResultSet ReadPackageHeaderRows(const ImportModel&, const QString& filePath, const QString&, const ReaderSettings&)
{
    throw FileError(QStringLiteral("Fisierul %1 nu poate fi citit inca.").arg(filePath));
}

db::ResultSet ReadPackagePositionRows(const ImportModel&, const QString& filePath, const QString&,
                                      const ReaderSettings&)
{
    throw FileError(QStringLiteral("Fisierul %1 nu poate fi citit inca.").arg(filePath));
}

} // namespace tarvix::takeover
