#include "ReadOnlyQuery.h"

#include "DbError.h"
#include "ReadOnlySession.h"

namespace tarvix::db {

namespace {

// The text without the blanks and semicolons that end it.
QString withoutEnd(const QString& sql)
{
    QString text = sql;
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == QLatin1Char(';')))
        text.chop(1);
    return text;
}

} // namespace

bool ReadOnlyQuery::isOneStatement(const QString& sql)
{
    return !withoutEnd(sql).contains(QLatin1Char(';'));
}

ResultSet ReadOnlyQuery::run(const Database& db, const QString& sql, int timeoutMs)
{
    return run(db, sql, timeoutMs, {});
}

ResultSet ReadOnlyQuery::run(const Database& db, const QString& sql, int timeoutMs,
                             const std::function<void(const Database&)>& prepare)
{
    if (sql.contains(QChar(0)))
        throw DbError(QStringLiteral("Scriptul SQL contine un caracter nepermis (NUL)."));
    if (!isOneStatement(sql))
        throw DbError(QStringLiteral("Scriptul SQL trebuie sa contina o singura comanda (fara \";\")."));
    if (sql.size() > ReadOnlySession::MaxSqlBytes / 4)
        throw DbError(QStringLiteral("Scriptul SQL este prea lung (cel mult %1 caractere).").arg(ReadOnlySession::MaxSqlBytes / 4));
    ReadOnlySession session(db, timeoutMs);
    if (prepare)
        prepare(session.database());
    try {
        // Line breaks around the text, so that a comment on its last line ends before the bracket.
        return session.database().query(QStringLiteral("SELECT * FROM (\n") + withoutEnd(sql)
                                        + QStringLiteral("\n) tarvix_q"));
    } catch (const DbError&) {
        switch (session.stopped()) {
        case ReadOnlySession::Stop::Time:
            throw DbError(QStringLiteral("Interogarea a fost oprita: a depasit timpul maxim de %1 secunde.")
                              .arg(QString::number(qMax(1, timeoutMs) / 1000.0, 'g', 3)));
        case ReadOnlySession::Stop::Memory:
            throw DbError(QStringLiteral("Interogarea a fost oprita: a depasit memoria maxima de %1 MB.")
                              .arg(ReadOnlySession::MaxMemoryBytes >> 20));
        case ReadOnlySession::Stop::None:
            break;
        }
        throw;
    }
}

} // namespace tarvix::db
