#include "Letterhead.h"

#include "core/AppPaths.h"
#include "core/FileHelpers.h"

#include <QDir>
#include <QSaveFile>

namespace tarvix {

bool Letterhead::isSafeFileStem(const QString& fiscalCode)
{
    return IsSafeFileStem(fiscalCode);
}

QString Letterhead::filePath(const QString& fiscalCode)
{
    if (!isSafeFileStem(fiscalCode))
        return {};
    return AppPaths::systemPath(QStringLiteral("Logo/") + fiscalCode + QStringLiteral(".bmp"));
}

void Letterhead::write(const QString& fiscalCode, const QByteArray& picture)
{
    const QString path = filePath(fiscalCode);
    if (path.isEmpty())
        throw FileError(QStringLiteral("Codul fiscal \"%1\" nu poate numi un fisier.").arg(fiscalCode));
    if (picture.isEmpty())
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size() || !file.commit())
        throw FileError(QStringLiteral("Nu pot scrie fisierul %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace tarvix
