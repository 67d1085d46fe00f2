#include "SchemaIni.h"

#include "core/FileHelpers.h"

namespace tarvix::takeover {

bool SchemaIniLayout::isNumericType(const QString&)
{
    return false;
}

SchemaIniLayout SchemaIniLayout::parse(const QString&)
{
    return {};
}

QString ReplaceSchemaIniSection(const QString& schemaIni, const QString&, const QString&)
{
    return schemaIni;
}

void WriteSchemaIniSection(const QString& describedFilePath, const ImportModel&, const ReaderSettings&)
{
    throw FileError(QStringLiteral("Schema.ini pentru %1 nu poate fi scris inca.").arg(describedFilePath));
}

std::optional<QString> ReadSchemaIniSection(const QString&, const ReaderSettings&)
{
    return std::nullopt;
}

} // namespace tarvix::takeover
