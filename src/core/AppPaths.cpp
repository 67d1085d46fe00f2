#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace tarvix {

namespace {
QString& overriddenDataFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString AppPaths::dataFolder()
{
    if (!overriddenDataFolder().isEmpty())
        return overriddenDataFolder();
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("Tarvix"));
}

void AppPaths::setDataFolder(const QString& folder)
{
    overriddenDataFolder() = QDir::cleanPath(folder);
}

QString AppPaths::systemFolder()
{
    return QDir(dataFolder()).filePath(QStringLiteral("System"));
}

QString AppPaths::systemPath(const QString& relative)
{
    return QDir::cleanPath(QDir(systemFolder()).filePath(relative));
}

QString AppPaths::programFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

} // namespace tarvix
