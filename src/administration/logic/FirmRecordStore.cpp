#include "FirmRecordStore.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/RecordSetWriter.h"
#include "database/SchemaOwner.h"

#include <QStringList>

namespace tarvix::admin {

namespace {

QVariant nullText()
{
    return QVariant(QMetaType(QMetaType::QString));
}

// A value as the row holds it: Null or the text, an empty one included.
QVariant exactly(const QString& text)
{
    return text.isNull() ? nullText() : QVariant(text);
}

// A value the user gave: an empty box is Null.
QVariant typed(const QString& text)
{
    return text.isEmpty() ? nullText() : QVariant(text);
}

void requireWidths(const FirmValues& values, const FirmValues& loaded)
{
    const QString refusal = FirmRecordStore::tooLong(values, loaded);
    if (!refusal.isEmpty())
        throw db::DbError(refusal);
}

} // namespace

QString FirmRecordStore::tooLong(const FirmValues& values, const FirmValues& loaded)
{
    for (const FirmField& f : FirmFields::all()) {
        const QString text = values.value(f.column);
        if (text.size() > f.width && text != loaded.value(f.column))
            return QStringLiteral("Textul din \"%1\" are %2 de caractere; incap cel mult %3.")
                .arg(f.label)
                .arg(text.size())
                .arg(f.width);
    }
    return {};
}

std::optional<FirmValues> FirmRecordStore::load(const db::Database& common, const QString& fiscalCode)
{
    QStringList columns;
    for (const FirmField& f : FirmFields::all())
        columns << f.column;
    // Read with the owner's rights: Firme may be a view or carry code of the owner's members.
    const db::ResultSet row = db::SchemaOwner(common).query(
        QStringLiteral("SELECT %1 FROM Firme WHERE Cod_Fiscal = ?").arg(columns.join(QStringLiteral(", "))), {fiscalCode});
    if (row.isEmpty())
        return std::nullopt;
    FirmValues values;
    for (const FirmField& f : FirmFields::all()) {
        const QVariant v = row.value(0, f.column);
        QString text;
        if (!db::DbValue::isNull(v)) {
            text = v.toString();
            if (text.isNull())
                text = QStringLiteral(""); // an empty text, not a Null
        }
        values.insert(f.column, text);
    }
    return values;
}

void FirmRecordStore::insert(const db::Database& common, const FirmValues& values, const QString& databaseName,
                             const QString& databaseFile)
{
    requireWidths(values, {});
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (const FirmField& f : FirmFields::all()) {
        columns << f.column;
        marks << QStringLiteral("?");
        params << typed(values.value(f.column));
    }
    columns << QStringLiteral("DataBaseName") << QStringLiteral("DataBaseFile") << QStringLiteral("MultiFirma");
    marks << QStringLiteral("?") << QStringLiteral("?") << QStringLiteral("0");
    params << databaseName << typed(databaseFile);
    db::SchemaOwner(common).exec(QStringLiteral("INSERT INTO Firme (%1) VALUES (%2)")
                    .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                params);
}

void FirmRecordStore::update(const db::Database& common, const QString& fiscalCode, const FirmValues& loaded,
                             const FirmValues& values)
{
    requireWidths(values, loaded);
    // The record sets' writer does the optimistic locking: the row as the window read it is
    // the original, the fiscal code its key. A box left as it was keeps the value read.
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
        const QString before = loaded.value(f.column);
        const QString now = values.value(f.column);
        row.stored << (key ? QVariant(fiscalCode) : exactly(before));
        row.values << (key ? QVariant(fiscalCode) : now == before ? exactly(before) : typed(now));
    }
    db::RecordSetWriter writer(common, QStringLiteral("Firme"), columns);
    writer.runAsSchemaOwner();
    writer.update(row);
}

QByteArray FirmRecordStore::letterhead(const db::Database& common, const QString& fiscalCode)
{
    const db::SchemaOwner owner(common);
    const QVariant bytes = owner.scalar(QStringLiteral("SELECT Antet FROM Firme WHERE Cod_Fiscal = ?"), {fiscalCode});
    return db::DbValue::isNull(bytes) ? QByteArray() : owner.bytesOf(bytes);
}

bool FirmRecordStore::storeLetterhead(const db::Database& common, const QString& fiscalCode, const QByteArray& bytes)
{
    return db::SchemaOwner(common).execAffected(QStringLiteral("UPDATE Firme SET Antet = ? WHERE Cod_Fiscal = ?"),
                                                {bytes, fiscalCode})
           == 1;
}

} // namespace tarvix::admin
