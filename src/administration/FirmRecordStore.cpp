#include "FirmRecordStore.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/RecordSetDataError.h"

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
    common.exec(QStringLiteral("INSERT INTO Firme (%1) VALUES (%2)")
                    .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                params);
}

QString FirmRecordStore::rowChangedText()
{
    return QStringLiteral("Datele firmei au fost modificate sau sterse de alt utilizator de cand au fost citite; "
                          "nu s-a scris nimic.");
}

void FirmRecordStore::update(const db::Database& common, const QString& fiscalCode, const FirmValues& loaded,
                             const FirmValues& values)
{
    QStringList sets;
    QVariantList setParams;
    QStringList unchanged;
    QVariantList unchangedParams;
    for (const FirmField& f : FirmFields::all()) {
        if (f.column == FirmFields::fiscalCodeColumn())
            continue;
        const QString value = values.value(f.column);
        const QString before = loaded.value(f.column);
        if (value != before) {
            sets << f.column + QStringLiteral(" = ?");
            setParams << bound(value, f.width);
        }
        // The stored text as the window read it: exact (not by the column's case-insensitive
        // rule), and an empty text the same as Null.
        unchanged << common.dialect().nullSafeEquals(QStringLiteral("NULLIF(CAST(%1 AS TEXT), '')").arg(f.column));
        unchangedParams << bound(before, 0);
    }
    if (sets.isEmpty())
        return;
    const QVariantList params = setParams + QVariantList{fiscalCode} + unchangedParams;
    const int changed = common.execAffected(QStringLiteral("UPDATE Firme SET %1 WHERE Cod_Fiscal = ? AND %2")
                                                .arg(sets.join(QStringLiteral(", ")), unchanged.join(QStringLiteral(" AND "))),
                                            params);
    if (changed != 1)
        throw db::RecordSetDataError(db::RecordSetDataError::RowChanged, rowChangedText());
}

} // namespace tarvix::admin
