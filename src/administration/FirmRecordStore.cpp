#include "FirmRecordStore.h"

#include "database/DbValue.h"
#include "database/RecordSetWriter.h"
#include "database/SchemaOwner.h"

#include <QStringList>

namespace tarvix::admin {

namespace {

QVariant bound(const QString& text, int width)
{
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    return width > 0 ? text.left(width) : text;
}

} // namespace

std::optional<FirmValues> FirmRecordStore::load(const db::Database& common, const QString& fiscalCode)
{
    QStringList columns;
    for (const FirmField& f : FirmFields::all())
        columns << f.column;
    const db::ResultSet row = common.query(
        QStringLiteral("SELECT %1 FROM Firme WHERE Cod_Fiscal = ?").arg(columns.join(QStringLiteral(", "))), {fiscalCode});
    if (row.isEmpty())
        return std::nullopt;
    FirmValues values;
    for (const FirmField& f : FirmFields::all()) {
        const QVariant v = row.value(0, f.column);
        values.insert(f.column, db::DbValue::isNull(v) ? QString() : v.toString());
    }
    return values;
}

void FirmRecordStore::insert(const db::Database& common, const FirmValues& values, const QString& databaseName,
                             const QString& databaseFile)
{
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (const FirmField& f : FirmFields::all()) {
        columns << f.column;
        marks << QStringLiteral("?");
        params << bound(values.value(f.column), f.width);
    }
    columns << QStringLiteral("DataBaseName") << QStringLiteral("DataBaseFile") << QStringLiteral("MultiFirma");
    marks << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("0");
    params << databaseName << bound(databaseFile, 0);
    db::SchemaOwner(common).exec(QStringLiteral("INSERT INTO Firme (%1) VALUES (%2)")
                    .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                params);
}

void FirmRecordStore::update(const db::Database& common, const QString& fiscalCode, const FirmValues& loaded,
                             const FirmValues& values)
{
    // The record sets' writer does the optimistic locking: the row as the window read it is
    // the original, the fiscal code its key.
    QVector<db::RecordSetColumn> columns;
    db::RecordSetRow row;
    row.state = db::RecordSetRow::State::Edited;
    for (const FirmField& f : FirmFields::all()) {
        db::RecordSetColumn c;
        c.name = c.sqlName = f.column;
        c.kind = db::RecordSetColumnKind::Text;
        const bool key = f.column == FirmFields::fiscalCodeColumn();
        c.key = key;
        c.updatable = !key;
        columns << c;
        row.stored << (key ? QVariant(fiscalCode) : bound(loaded.value(f.column), f.width));
        row.values << (key ? QVariant(fiscalCode) : bound(values.value(f.column), f.width));
    }
    db::RecordSetWriter(common, QStringLiteral("Firme"), columns).update(row);
}

} // namespace tarvix::admin
