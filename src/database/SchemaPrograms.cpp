#include "SchemaPrograms.h"

#include "DbError.h"
#include "DbValue.h"
#include "SchemaOwner.h"
#include "core/BaseQuantity.h"

namespace tarvix::db {

namespace {

// Import entry lines stored before every writer kept Cantitate (the package and file take-overs
// left it Null) get the base quantity rule's figure, Raport x Cantitate_Supl to 6 decimals, so
// that the views and guards read the stored Cantitate alone. The lines are taken by their
// (Raport, Cantitate_Supl) pair, each pair bound back as it was read.
void fillLineBaseQuantities(const SchemaOwner& owner, const Database& db)
{
    const ResultSet pairs = owner.query(QStringLiteral(
        "SELECT DISTINCT Raport, Cantitate_Supl FROM Magazie_Continut WHERE Cantitate IS NULL AND Cantitate_Supl IS NOT NULL"));
    for (int row = 0; row < pairs.rowCount(); ++row) {
        const QVariant ratio = pairs.value(row, 0);
        const QVariant quantity = pairs.value(row, 1);
        const std::optional<Decimal> typed = Decimal::fromVariant(quantity);
        if (!typed)
            throw DbError(QStringLiteral("Cantitatea %1 a unei pozitii de intrare nu este un numar.").arg(quantity.toString()));
        const QVariant base = db.dialect().storedValue(baseQuantity(Decimal::fromVariant(ratio), *typed), kQuantityDecimals);
        if (DbValue::isNull(ratio))
            owner.exec(QStringLiteral("UPDATE Magazie_Continut SET Cantitate = ? WHERE Cantitate IS NULL AND Raport IS NULL "
                                      "AND Cantitate_Supl = ?"),
                       {base, quantity});
        else
            owner.exec(QStringLiteral("UPDATE Magazie_Continut SET Cantitate = ? WHERE Cantitate IS NULL AND Raport = ? "
                                      "AND Cantitate_Supl = ?"),
                       {base, ratio, quantity});
    }
}

} // namespace

void runSchemaProgram(const QString& name, const SchemaOwner& owner)
{
    if (name == QLatin1String("Cantitate_Baza_Linii"))
        return fillLineBaseQuantities(owner, owner.database());
    throw DbError(QStringLiteral("Partea de program \"%1\" a unui pas de actualizare nu exista in aceasta versiune a "
                                 "programului.")
                      .arg(name));
}

} // namespace tarvix::db
