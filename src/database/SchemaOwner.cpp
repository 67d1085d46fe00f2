#include "SchemaOwner.h"
#include "database/EngineDialect.h"
#include "database/Dialect.h"

#include "DbError.h"
#include "EngineCursor.h"
#include "SchemaScripts.h"
#include "TransactionGuard.h"

#include <QAtomicInt>

namespace tarvix::db {

namespace {

QString literal(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

int nextNumber()
{
    static QAtomicInt counter;
    return counter.fetchAndAddRelaxed(1);
}

} // namespace

SchemaOwner::SchemaOwner(const Database& db) : m_db(db)
{
    if (!db.dialect().hasRoles())
        return;
    const ResultSet owner = db.query(
        QStringLiteral("SELECT r.rolname, r.rolname = current_user, pg_catalog.pg_has_role(current_user, n.nspowner, 'MEMBER') "
                       "FROM pg_catalog.pg_namespace n JOIN pg_catalog.pg_roles r ON r.oid = n.nspowner WHERE n.nspname = ?"),
        {db.storageName()});
    m_mayChange = !owner.isEmpty() && owner.value(0, 2).toBool();
    if (!m_mayChange || owner.value(0, 1).toBool())
        return;
    m_owner = owner.value(0, 0).toString();
    m_searchPath = db.scalar(QStringLiteral("SELECT pg_catalog.current_setting('search_path')")).toString();
}

QString SchemaOwner::refusal(const QString& work) const
{
    if (!m_db.dialect().hasRoles())
        return {};
    const ResultSet who = m_db.query(QStringLiteral(
        "SELECT session_user, (SELECT pg_catalog.string_agg(rolname, ', ' ORDER BY rolname) FROM pg_catalog.pg_roles "
        "WHERE rolsuper AND rolcanlogin)"));
    const QString administrators = who.value(0, 1).toString();
    return QStringLiteral("%1 o poate face doar administratorul serverului%2, care lucreaza cu drepturile "
                          "proprietarului bazei de date; utilizatorul %3 nu are acest drept.")
        .arg(work, administrators.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(administrators),
             who.value(0, 0).toString());
}

void SchemaOwner::exec(const QString& sql, const QVariantList& params) const
{
    run(sql, params, Mode::Exec);
}

int SchemaOwner::execAffected(const QString& sql, const QVariantList& params) const
{
    if (!acting())
        return m_db.execAffected(sql, params);
    return run(sql, params, Mode::Affected).value(0, 0).toInt();
}

ResultSet SchemaOwner::query(const QString& sql, const QVariantList& params) const
{
    return run(sql, params, Mode::Rows);
}

QVariant SchemaOwner::scalar(const QString& sql, const QVariantList& params) const
{
    const ResultSet rs = run(sql, params, Mode::Rows);
    return rs.isEmpty() ? QVariant() : rs.value(0, 0);
}

QByteArray SchemaOwner::bytesOf(const QVariant& value) const
{
    if (!acting())
        return value.toByteArray();
    const QString text = value.toString();
    return text.startsWith(QLatin1String("\\x")) ? QByteArray::fromHex(text.mid(2).toLatin1()) : text.toUtf8();
}

void SchemaOwner::execScript(const QString& script) const
{
    for (const QString& statement : SchemaScripts::splitStatements(m_db.engineDialect().translateScript(script)))
        exec(statement);
}

ResultSet SchemaOwner::run(const QString& sql, const QVariantList& params, Mode mode) const
{
    const bool rows = mode == Mode::Rows;
    if (!acting()) {
        if (rows)
            return m_db.query(sql, params);
        m_db.exec(sql, params);
        return {};
    }
    const Dialect& d = m_db.dialect();
    const QString statement = numberedPlaceholders(sql);
    const int number = nextNumber();
    TransactionGuard tx(m_db);

    // The parameters take the types the server gives them in the statement itself, as when it
    // is run directly (a text compared with a case-insensitive column stays case-insensitive).
    QStringList types;
    if (!params.isEmpty()) {
        const QString probe = QStringLiteral("tarvix_owner_probe_%1").arg(number);
        m_db.exec(QStringLiteral("PREPARE %1 AS %2").arg(probe, statement));
        const QString found = m_db.scalar(
            QStringLiteral("SELECT pg_catalog.array_to_string(parameter_types::text[], '|') "
                           "FROM pg_catalog.pg_prepared_statements WHERE name = ?"), {probe}).toString();
        m_db.exec(QStringLiteral("DEALLOCATE ") + probe);
        types = found.split(QLatin1Char('|'));
        if (types.size() != params.size())
            throw DbError(QStringLiteral("Instructiunea are %1 parametri, nu %2.").arg(types.size()).arg(params.size()));
        for (QString& t : types) {
            if (t == QLatin1String("unknown"))
                t = QStringLiteral("text");
        }
    }
    QStringList arguments;
    QStringList uses;
    QStringList marks;
    for (int i = 0; i < types.size(); ++i) {
        arguments << QStringLiteral("p%1 %2").arg(i + 1).arg(types.at(i));
        uses << QStringLiteral("p%1").arg(i + 1);
        marks << QStringLiteral("?");
    }
    const QString usingClause = uses.isEmpty() ? QString() : QStringLiteral(" USING ") + uses.join(QStringLiteral(", "));

    // Rows come back one cell a row: row number, column number, column name, value as text.
    QString body;
    if (rows) {
        const QString cells = QStringLiteral(
            "WITH q AS (%1), r AS (SELECT pg_catalog.row_number() OVER () AS rn, pg_catalog.to_json(q) AS j FROM q) "
            "SELECT r.rn, e.n, e.key, e.value FROM r, pg_catalog.json_each_text(r.j) WITH ORDINALITY AS e(key, value, n) "
            "ORDER BY r.rn, e.n").arg(statement);
        body = QStringLiteral("RETURN QUERY EXECUTE %1%2;").arg(literal(cells), usingClause);
    } else if (mode == Mode::Affected) {
        body = QStringLiteral("EXECUTE %1%2; GET DIAGNOSTICS rn = ROW_COUNT; "
                              "RETURN QUERY SELECT 1::bigint, 1::bigint, 'count'::text, rn::text;")
                   .arg(literal(statement), usingClause);
    } else {
        body = QStringLiteral("EXECUTE %1%2;").arg(literal(statement), usingClause);
    }
    // The catalogue is searched first when it is not named; new objects go to the first schema.
    QStringList path;
    const ResultSet schemas = m_db.query(QStringLiteral("SELECT s FROM pg_catalog.unnest(pg_catalog.current_schemas(false)) "
                                                        "WITH ORDINALITY AS t(s, o) WHERE s NOT LIKE 'pg\\_%' ORDER BY o"));
    for (int i = 0; i < schemas.rowCount(); ++i)
        path << d.quoteIdentifier(schemas.value(i, 0).toString());
    path << QStringLiteral("pg_temp");

    const QString function = QStringLiteral("pg_temp.tarvix_as_owner_%1").arg(number);
    const QString signature = function + QLatin1Char('(') + types.join(QStringLiteral(", ")) + QLatin1Char(')');
    m_db.exec(QStringLiteral("CREATE FUNCTION %1(%2) RETURNS TABLE (rn bigint, n bigint, k text, v text) "
                             "LANGUAGE plpgsql SECURITY DEFINER SET search_path TO %3 AS $tarvix_owner$ BEGIN %4 END "
                             "$tarvix_owner$")
                  .arg(function, arguments.join(QStringLiteral(", ")), path.join(QStringLiteral(", ")), body));
    m_db.exec(QStringLiteral("ALTER FUNCTION %1 OWNER TO %2").arg(signature, d.quoteIdentifier(m_owner)));
    const ResultSet cells = m_db.query(
        QStringLiteral("SELECT rn, n, k, v FROM %1(%2)").arg(function, marks.join(QStringLiteral(", "))), params);
    m_db.exec(QStringLiteral("DROP FUNCTION ") + signature);
    // Code run as the owner may have changed the session's search_path; it goes back.
    m_db.exec(QStringLiteral("SELECT pg_catalog.set_config('search_path', ?, false)"), {m_searchPath});
    // A deferred trigger would fire at commit with this connection's own rights.
    if (m_db.scalar(QStringLiteral("SELECT 1 FROM pg_catalog.pg_trigger WHERE tgdeferrable AND NOT tgisinternal LIMIT 1"))
            .isValid())
        throw DbError(QStringLiteral("Baza de date %1 are un trigger amanat (DEFERRABLE): operatia este refuzata.")
                          .arg(m_db.databaseName()));
    tx.commit();

    ResultSet result;
    QStringList fields;
    QVector<QVector<QVariant>> values;
    qint64 currentRow = -1;
    for (int i = 0; i < cells.rowCount(); ++i) {
        const qint64 rn = cells.value(i, 0).toLongLong();
        if (rn != currentRow) {
            currentRow = rn;
            values.append(QVector<QVariant>());
        }
        if (values.size() == 1)
            fields << cells.value(i, 2).toString();
        const QVariant v = cells.value(i, 3);
        // A Null stays a (typed) Null value, as the driver gives it: a row whose value is Null is still a row.
        values.last().append(v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v.toString()));
    }
    result = ResultSet(fields);
    for (auto& row : values)
        result.appendRow(std::move(row));
    return result;
}

} // namespace tarvix::db
