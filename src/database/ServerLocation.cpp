/*
 * Turns the server name setting into a location and back. parse picks PostgreSQL by the URL scheme
 * and takes anything else as an SQLite folder. It reports no error itself, so a caller has to ask
 * isValid before using the result.
 */
#include "ServerLocation.h"

#include <QDir>
#include <QUrl>

namespace tarvix::db {

ServerLocation ServerLocation::parse(const QString& serverName, const QString& dataFolder)
{
    ServerLocation loc;
    const QString name = serverName.trimmed();
    if (name.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)) {
        loc.engine = Engine::Postgres;
        const QString rest = name.mid(name.indexOf(QLatin1String("://")) + 3);
        const int slash = rest.indexOf(QLatin1Char('/'));
        QString hostPort = slash < 0 ? rest : rest.left(slash);
        loc.database = slash < 0 ? QString() : QUrl::fromPercentEncoding(rest.mid(slash + 1).toUtf8());
        const int colon = hostPort.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            bool ok = false;
            const int port = hostPort.mid(colon + 1).toInt(&ok);
            if (ok) {
                loc.port = port;
                hostPort = hostPort.left(colon);
            }
        }
        loc.host = QUrl::fromPercentEncoding(hostPort.toUtf8());
        if (loc.host.isEmpty())
            loc.host = QStringLiteral("localhost");
        return loc;
    }
    loc.engine = Engine::Sqlite;
    loc.embedded = name.isEmpty() || name.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0;
    if (loc.embedded)
        loc.folder = QDir(dataFolder).filePath(QStringLiteral("Data"));
    else
        loc.folder = QDir::fromNativeSeparators(name);
    loc.folder = QDir::cleanPath(loc.folder);
    return loc;
}

bool ServerLocation::isValid() const
{
    if (engine == Engine::Sqlite)
        return !folder.isEmpty() && (embedded || QDir::isAbsolutePath(folder));
    return !host.isEmpty() && !database.isEmpty() && port > 0;
}

QString ServerLocation::toServerName() const
{
    // The embedded server comes back as its folder path, not as "(local)", so parsing the result
    // gives embedded = false.
    if (engine == Engine::Sqlite)
        return QDir::toNativeSeparators(folder);
    // Encoding turns the slashes of a socket folder into %2F (/tmp becomes %2Ftmp). Left plain,
    // the first one would be taken by parse as the start of the database name.
    const QString h = QString::fromUtf8(QUrl::toPercentEncoding(host));
    return QStringLiteral("postgresql://%1:%2/%3").arg(h, QString::number(port), database);
}

} // namespace tarvix::db
