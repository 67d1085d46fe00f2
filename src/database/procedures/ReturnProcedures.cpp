/*
 * Serves error texts and describes the firm's tables and columns to the query builder. The table
 * list and the column list both start from offeredTables, so a name can be described only if it is
 * also offered. Names are matched in their stored spelling and shown in their canonical one. The
 * registration at the end maps positional parameters onto these functions.
 */
#include "ReturnProcedures.h"

#include "AllProcedures.h"
#include "ProcedureRegistry.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/EngineDialect.h"
#include "database/IdentifierSpelling.h"
#include "database/RecordSetReader.h"
#include "database/SchemaInstaller.h"
#include "database/TransactionGuard.h"

#include <algorithm>

namespace tarvix::db {

namespace procedures {

// Does the actual read for Return_Error, which wraps it and swallows the DbError.
QVariant ErrorMessageText(const Database& common, int errorNumber)
{
    TransactionGuard tx(common);
    const QVariant text =
        common.scalar(QStringLiteral("SELECT Mesaj FROM Mesaje_Erori WHERE Cod_Eroare = ?"), {errorNumber});
    tx.commit();
    // An invalid result is replaced by a null of string type, the same value Return_Error gives
    // after a failure, so its callers see one form of "no text".
    return text.isValid() ? text : QVariant(QMetaType(QMetaType::QString));
}

QVariant Return_Error(const Database& common, const QString& source, int errorNumber)
{
    Q_UNUSED(source) // the texts are kept per number; the source only names the caller
    try {
        // The transaction is opened inside this try block as well, so a DbError raised while
        // starting or committing it also ends in Null.
        return ErrorMessageText(common, errorNumber);
    } catch (const DbError&) {
        return QVariant(QMetaType(QMetaType::QString));
    }
}

namespace {

// The stored names of the firm's tables and views that the query builder offers.
QStringList offeredTables(const Database& firm)
{
    const Dialect& dialect = firm.dialect();
    // The version table's name is folded before the comparison, so that it is matched in the form
    // the engine stores.
    const QString versionTable = SchemaInstaller::versionTable(SchemaKind::Firm);
    QStringList names;
    for (const QString& name : firm.engineDialect().tablesOf(firm) + firm.engineDialect().viewsOf(firm))
        if (!dialect.sameIdentifier(name, dialect.foldIdentifier(versionTable)))
            names << name;
    return names;
}

// Groups the column kinds into the four letters of DataType: whole, decimal and floating numbers
// all share "N". Text, Blob and Other fall to the default "T".
QString typeLetter(RecordSetColumnKind kind)
{
    switch (kind) {
    case RecordSetColumnKind::Integer:
    case RecordSetColumnKind::Decimal:
    case RecordSetColumnKind::Real:
        return QStringLiteral("N");
    case RecordSetColumnKind::Date:
    case RecordSetColumnKind::DateTime:
        return QStringLiteral("D");
    case RecordSetColumnKind::Bool:
        return QStringLiteral("B");
    default:
        return QStringLiteral("T");
    }
}

QString kindName(RecordSetColumnKind kind)
{
    switch (kind) {
    case RecordSetColumnKind::Text:
        return QStringLiteral("Text");
    case RecordSetColumnKind::Integer:
        return QStringLiteral("Integer");
    case RecordSetColumnKind::Decimal:
        return QStringLiteral("Decimal");
    case RecordSetColumnKind::Real:
        return QStringLiteral("Real");
    case RecordSetColumnKind::Date:
        return QStringLiteral("Date");
    case RecordSetColumnKind::DateTime:
        return QStringLiteral("DateTime");
    case RecordSetColumnKind::Bool:
        return QStringLiteral("Bool");
    case RecordSetColumnKind::Blob:
        return QStringLiteral("Blob");
    case RecordSetColumnKind::Other:
        // Listed without a default label, so a compiler that checks switches over enums can point
        // out a kind added later. Other leaves the switch for the return below.
        break;
    }
    return QStringLiteral("Other");
}

} // namespace

ResultSet Return_Nume_Tabele(const Database& firm)
{
    QStringList names;
    for (const QString& name : offeredTables(firm))
        names << IdentifierSpelling::canonical(name);
    // Sorting comes after the conversion to canonical spelling, so the order follows the names
    // shown, not the stored ones.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    ResultSet result({QStringLiteral("TableName")});
    for (const QString& name : names)
        result.appendRow({name});
    return result;
}

ResultSet Return_Nume_Field_Tabel(const Database& firm, const QString& table)
{
    // Built before the name is checked, so the early returns below still hand back the nine
    // columns with no rows.
    ResultSet result({QStringLiteral("FieldName"), QStringLiteral("DataType"), QStringLiteral("TableName"),
                      QStringLiteral("TipCamp"), QStringLiteral("Semn"), QStringLiteral("DescSemn"),
                      QStringLiteral("Valoare"), QStringLiteral("Afiseaza"), QStringLiteral("Lungime")});
    const Dialect& dialect = firm.dialect();
    const QString wanted = table.trimmed();
    if (wanted.isEmpty())
        return result;
    QString stored;
    for (const QString& name : offeredTables(firm)) {
        // The name is tried as given and then folded the way the engine folds unquoted names, so
        // either spelling finds the table. The first match wins.
        if (dialect.sameIdentifier(name, wanted) || dialect.sameIdentifier(name, dialect.foldIdentifier(wanted))) {
            stored = name;
            break;
        }
    }
    if (stored.isEmpty())
        return result;

    // LIMIT 0 fetches no data; only the column descriptions are wanted. The text is built from the
    // stored name found above, quoted, and not from the caller's spelling.
    const RecordSetReader reader(firm, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(dialect.quoteIdentifier(stored)),
                                 {});
    const QString tableName = IdentifierSpelling::canonical(stored);
    const QString empty = QStringLiteral("");
    // The values follow the order of the nine headings declared above, so a change to one list
    // needs the same change in the other. A maximum length of 0 or less becomes a Null integer.
    for (const RecordSetColumn& column : reader.describe())
        result.appendRow({column.name, typeLetter(column.kind), tableName, kindName(column.kind), empty, empty, empty,
                          QVariant(false),
                          column.maxLength > 0 ? QVariant(column.maxLength) : QVariant(QMetaType(QMetaType::Int))});
    return result;
}

} // namespace procedures

void registerReturnProcedures(ProcedureRegistry& registry)
{
    // Return_Error (source in, error number in, message in/out).
    registry.add(QStringLiteral("Return_Error"), 3, [](const Database& db, QVariantList& params) {
        // The message replaces parameter 2 and the result rows stay empty, so callers read the
        // answer from the returned parameters.
        params[2] = procedures::Return_Error(db, params.at(0).toString(), params.at(1).toInt());
        return ResultSet();
    });
    // Return_Nume_Tabele (): the firm's tables and views for the query builder.
    registry.add(QStringLiteral("Return_Nume_Tabele"), 0,
                 [](const Database& db, QVariantList&) { return procedures::Return_Nume_Tabele(db); });
    // Return_Nume_Field_Tabel (table in): the columns of one of them.
    registry.add(QStringLiteral("Return_Nume_Field_Tabel"), 1, [](const Database& db, QVariantList& params) {
        // A Null table name becomes an empty text, which ends in the result without rows.
        return procedures::Return_Nume_Field_Tabel(db,
                                                   DbValue::isNull(params.at(0)) ? QString() : params.at(0).toString());
    });
}

} // namespace tarvix::db
