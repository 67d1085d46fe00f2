#include "SourceReader.h"

#include "core/FileHelpers.h"

namespace tarvix::takeover {

BufferRecordset readSource(const ImportModel&, const QString& filePath, const QString&, const ReaderSettings&)
{
    throw FileError(QStringLiteral("Fisierul %1 nu poate fi citit inca.").arg(filePath));
}

} // namespace tarvix::takeover
