#include "DelimitedFile.h"

#include "core/FileHelpers.h"

namespace tarvix::takeover {

QString NormalisedCopyPath(const QString& inputPath)
{
    return inputPath.left(qMax(0, inputPath.size() - 4)) + QStringLiteral("_Nou.txt");
}

QString ModelSeparator(const ImportModel& model)
{
    return model.Delimitator;
}

void PrepareDelimitedFile(const QString& path, const ImportModel&, const ReaderSettings&)
{
    throw FileError(QStringLiteral("Fisierul %1 nu poate fi pregatit inca.").arg(path));
}

} // namespace tarvix::takeover
