#include "SchemaScripts.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tarvix::db {

QVector<SchemaStep> SchemaScripts::steps(SchemaKind kind)
{
    const QString folder = kind == SchemaKind::Common ? QStringLiteral(":/schema/common") : QStringLiteral(":/schema/firm");
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)_.*\\.sql$"));
    QVector<SchemaStep> result;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const auto match = numbered.match(file);
        if (!match.hasMatch())
            continue;
        QFile f(folder + QLatin1Char('/') + file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        result.append({kind, match.captured(1).toInt(), file, QString::fromUtf8(f.readAll())});
    }
    std::sort(result.begin(), result.end(), [](const SchemaStep& a, const SchemaStep& b) { return a.version < b.version; });
    return result;
}

QVector<SchemaStep> SchemaScripts::allSteps()
{
    return steps(SchemaKind::Common) + steps(SchemaKind::Firm);
}

int SchemaScripts::latestVersion(SchemaKind kind)
{
    const auto all = steps(kind);
    return all.isEmpty() ? 0 : all.last().version;
}

QStringList SchemaScripts::splitStatements(const QString& script)
{
    QStringList statements;
    QString current;
    bool inSingle = false, inDouble = false, inDollar = false;
    const int n = script.size();
    auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            statements << s;
        current.clear();
    };
    auto isTrigger = [&] {
        static const QRegularExpression trigger(QStringLiteral("^CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
        return trigger.match(current.trimmed()).hasMatch();
    };
    auto endsWithEnd = [&] {
        static const QRegularExpression end(QStringLiteral("\\bEND\\s*$"), QRegularExpression::CaseInsensitiveOption);
        return end.match(current).hasMatch();
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        if (!inSingle && !inDouble && !inDollar) {
            if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
                while (i < n && script.at(i) != QLatin1Char('\n'))
                    ++i;
                current += QLatin1Char('\n');
                continue;
            }
            if (c == QLatin1Char(';')) {
                if (isTrigger() && !endsWithEnd()) {
                    current += c;
                    continue;
                }
                flush();
                continue;
            }
        }
        if (c == QLatin1Char('\'') && !inDouble && !inDollar)
            inSingle = !inSingle;
        else if (c == QLatin1Char('"') && !inSingle && !inDollar)
            inDouble = !inDouble;
        else if (c == QLatin1Char('$') && !inSingle && !inDouble && i + 1 < n && script.at(i + 1) == QLatin1Char('$')) {
            inDollar = !inDollar;
            current += QStringLiteral("$$");
            ++i;
            continue;
        }
        current += c;
    }
    flush();
    return statements;
}

} // namespace tarvix::db
