/*
 * Computes the tax totals of an import declaration and offers them as a named procedure. The
 * registered adapter converts three positional parameters and passes them to declarationTaxTotals,
 * which C++ callers can also use directly. One query reads the tax rows, which are then summed in
 * memory by code and payment mode.
 */
#include "PrintoutProcedures.h"

#include "core/Decimal.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/DocumentKeys.h"
#include "database/procedures/ProcedureRegistry.h"

#include <QMap>

namespace tarvix::reports {

namespace {

// A decimal of a stored value; Null counts as 0 in a sum.
Decimal storedAmount(const QVariant& value)
{
    // A value that cannot be read as a decimal also counts as 0.
    return db::DbValue::isNull(value) ? Decimal() : Decimal::fromVariant(value).value_or(Decimal());
}

// The declaration date: a date, or its text in ISO form; DbError for anything else.
QDate declarationDate(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Null leaves the date invalid, so it is refused below together with unreadable text.
    const QDate date = db::DbValue::isNull(value) ? QDate() : QDate::fromString(value.toString().left(10), Qt::ISODate);
    if (!date.isValid())
        throw db::DbError(
            QStringLiteral("%1: \"%2\" nu este o data.").arg(QLatin1String(kDeclarationTaxTotals), value.toString()));
    return date;
}

// Parameters are number, date and customs office. A Null number or office becomes empty text,
// while a bad date throws before any query runs.
db::ResultSet taxTotalsProcedure(const db::Database& firm, QVariantList& params)
{
    const auto text = [&](int i) {
        return db::DbValue::isNull(params.value(i)) ? QString() : params.value(i).toString();
    };
    return declarationTaxTotals(firm, text(0), declarationDate(params.value(1)), text(2));
}

} // namespace

void registerPrintoutProcedures(db::ProcedureRegistry& registry)
{
    registry.add(QLatin1String(kDeclarationTaxTotals), 3, taxTotalsProcedure);
}

db::ResultSet declarationTaxTotals(const db::Database& firm, const QString& number, const QDate& date,
                                   const QString& customsOffice)
{
    using db::DbValue;
    const db::SqlCondition declaration = db::DeclarationKey{number, date, customsOffice}.condition(QStringLiteral("a"));
    // The declaration is recorded on the entry header, so the condition applies to the alias a and
    // the join brings in the tax rows of each matching entry.
    const db::ResultSet rows =
        firm.query(QStringLiteral("SELECT t.Cod_Taxa, t.Modalitate_Plata, t.Baza_Impozitare, t.Valoare_Taxa"
                                  " FROM Magazie_Antet a INNER JOIN Magazie_Taxare t"
                                  " ON t.Document_Numar = a.Document_Numar AND t.Document_Data = a.Document_Data"
                                  " AND t.Cod_Magazie = a.Cod_Magazie AND t.Cod_Intrare = a.Cod_Intrare"
                                  "%1").arg(declaration.where()),
                   declaration.params);
    struct Sums {
        QString code;
        QString mode;
        Decimal base;
        Decimal amount;
    };
    // By code and mode; codes compare without regard to case as the tables store them.
    QMap<std::pair<QString, QString>, Sums> sums;
    Decimal total;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString code = rows.value(r, 0).toString();
        const QString mode = DbValue::isNull(rows.value(r, 1)) ? QString() : rows.value(r, 1).toString();
        // The key is in upper case but the sums keep the stored spelling: rows a/X with 5 and A/x
        // with 7 make one row a/X with 12.
        Sums& s = sums[{code.toUpper(), mode.toUpper()}];
        // An empty code marks a group just created, so the first row met decides the spelling
        // shown.
        if (s.code.isEmpty()) {
            s.code = code;
            s.mode = mode;
        }
        const Decimal amount = storedAmount(rows.value(r, 3));
        s.base += storedAmount(rows.value(r, 2));
        s.amount += amount;
        total += amount;
    }
    db::ResultSet result({QStringLiteral("Cod_Taxa"), QStringLiteral("Modalitate_Plata"),
                          QStringLiteral("Baza_Impozitare"), QStringLiteral("Valoare_Taxa"),
                          QStringLiteral("Total_Taxe")});
    // The rows are built in a second pass because the overall total is known only after the last
    // tax row. QMap runs in key order, which gives the sort by code and mode. Without tax rows the
    // result has its columns and no row.
    for (const Sums& s : sums)
        result.appendRow({s.code, s.mode, s.base.toVariant(), s.amount.toVariant(), total.toVariant()});
    return result;
}

} // namespace tarvix::reports
