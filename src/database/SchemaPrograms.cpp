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
// (Raport, Cantitate_Supl) pair, each bound back as the number it was read as.
void fillLineBaseQuantities(const SchemaOwner& owner, const Database& db)
{
    const ResultSet pairs = owner.query(QStringLiteral(
        "SELECT DISTINCT Raport, Cantitate_Supl FROM Magazie_Continut WHERE Cantitate IS NULL AND Cantitate_Supl IS NOT NULL"));
    for (int row = 0; row < pairs.rowCount(); ++row) {
        const std::optional<Decimal> ratio = Decimal::fromVariant(pairs.value(row, 0));
        const std::optional<Decimal> quantity = Decimal::fromVariant(pairs.value(row, 1));
        if (!quantity || (!ratio && !DbValue::isNull(pairs.value(row, 0))))
            throw DbError(QStringLiteral("Cantitatea %1 sau raportul %2 al unei pozitii de intrare nu este un numar.")
                              .arg(pairs.value(row, 1).toString(), pairs.value(row, 0).toString()));
        const QVariant base = db.dialect().storedValue(baseQuantity(ratio, *quantity), kQuantityDecimals);
        if (!ratio)
            owner.exec(QStringLiteral("UPDATE Magazie_Continut SET Cantitate = ? WHERE Cantitate IS NULL AND Raport IS NULL "
                                      "AND Cantitate_Supl = ?"),
                       {base, quantity->toVariant()});
        else
            owner.exec(QStringLiteral("UPDATE Magazie_Continut SET Cantitate = ? WHERE Cantitate IS NULL AND Raport = ? "
                                      "AND Cantitate_Supl = ?"),
                       {base, ratio->toVariant(), quantity->toVariant()});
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
