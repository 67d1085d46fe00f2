/*
 * Answers what closing declarations consumed and released, and which declarations discharged
 * which. Apart from the register, the queries start from the same join of deliveries and their
 * consumption rows and narrow it by a declaration key, on the delivery side or on the entry side.
 * Sums are formed exactly in SQL and finished as Decimal, with net quantity and waste read as
 * separate columns. Rounding of released amounts is left to a separate step for display.
 */
#include "ClosingDeclarations.h"

#include "DischargeValues.h"
#include "database/DbValue.h"
#include "database/Dialect.h"

namespace tarvix::discharge {

namespace {

// The consumption rows of the deliveries of one closing declaration, with their entry line.
QString dveConsumptionFrom()
{
    // Callers rely on the aliases d and ic in their conditions and columns, and on the space at
    // the end, since they append more SQL. The inner join leaves out deliveries without
    // consumption rows.
    return QStringLiteral(
        "FROM Iesiri_Antet d JOIN Iesiri_Consum ic ON ic.Document_Numar = d.Document_Numar "
        "AND ic.Document_Data = d.Document_Data AND ic.Cod_Magazie_Sursa = d.Cod_Magazie_Sursa "
        "AND ic.Cod_Intrare_Sursa = d.Cod_Intrare_Sursa ");
}

// What consumption rows took, net and waste, as two exact sums (added as Decimal: takenOf).
QString takenSums(const db::Dialect& dialect)
{
    // Gives two neighbouring columns, net first; takenOf reads them as a pair, so nothing may be
    // put between them.
    return dialect.exactSum(QStringLiteral("ic.Consum_Cantitate")) + QStringLiteral(", ")
           + dialect.exactSum(QStringLiteral("ic.Consum_Cantitate_Rebuturi"));
}

Decimal takenOf(const db::ResultSet& rows, int row, int netColumn)
{
    return exactSum(rows.value(row, netColumn)) + exactSum(rows.value(row, netColumn + 1));
}

} // namespace

db::ResultSet dveRegister(const db::Database& firm, const DischargeSelection& selection)
{
    const db::SqlCondition where =
        selectionCondition(firm.dialect(), selection, QStringLiteral("DV_Data"), QStringLiteral("Regim"));
    // Several delivery headers can carry one declaration, so the columns outside the key are
    // reduced with MAX to give one row each. The last sort term, 3, is the position of the customs
    // office expression. Headers with a missing or blank number are left out.
    const db::ResultSet rows = firm.query(
        QStringLiteral("SELECT DV_Numar, DV_Data, %2, MAX(Fel_Op), MAX(Regim), MAX(Numar_Inreg_BV), "
                       "MAX(Data_Inreg_BV), MAX(Nefolosit_3) FROM Iesiri_Antet "
                       "WHERE DV_Numar IS NOT NULL AND TRIM(DV_Numar) <> '' AND %1 "
                       "GROUP BY DV_Numar, DV_Data, %2 ORDER BY DV_Data, DV_Numar, 3")
            .arg(where.sql, db::DeclarationKey::officeGroup(firm.dialect(), QStringLiteral("Cod_vama"))),
        where.params);
    db::ResultSet out({QStringLiteral("DV_Numar"), QStringLiteral("DV_Data"), QStringLiteral("Cod_Vama"),
                       QStringLiteral("Fel_Op"), QStringLiteral("Regim"), QStringLiteral("Numar_Inreg_BV"),
                       QStringLiteral("Data_Inreg_BV"), QStringLiteral("Nr_Intern")});
    out.reserve(rows.rowCount());
    for (int i = 0; i < rows.rowCount(); ++i) {
        QVector<QVariant> r = rows.row(i);
        // The two date columns are brought to one form, whatever type the database handed back.
        // The positions follow the SELECT list, which has the same order as the column names
        // above.
        r[1] = dateValue(db::DbValue::toDate(r[1]));
        r[6] = dateValue(db::DbValue::toDate(r[6]));
        out.appendRow(r);
    }
    return out;
}

ConsumedQuantities dveConsumedQuantities(const db::Database& firm, const db::DeclarationKey& dve)
{
    const db::SqlCondition key = dve.condition(QStringLiteral("d"));
    // The COALESCE turns a missing quantity into 0 before it is summed. Without GROUP BY the query
    // gives one row even when no consumption matches, so the empty case below is only a guard.
    const db::ResultSet rows =
        firm.query(QStringLiteral("SELECT %1, %2 ")
                           .arg(firm.dialect().exactSum(QStringLiteral("COALESCE(ic.Consum_Cantitate, 0)")),
                                firm.dialect().exactSum(QStringLiteral("COALESCE(ic.Consum_Cantitate_Rebuturi, 0)")))
                       + dveConsumptionFrom() + key.where(),
                   key.params);
    if (rows.isEmpty())
        return {};
    return {exactSum(rows.value(0, 0)), exactSum(rows.value(0, 1))};
}

ReleasedDuties dveReleasedDuties(const db::Database& firm, const db::DeclarationKey& dve)
{
    // Per consumption row: its line's base quantity as stored, what the row took (net and waste)
    // and its line's tax rows summed by category; the parts are worked here as Decimal.
    const db::SqlCondition key = dve.condition(QStringLiteral("d"));
    QStringList taxes;
    // The order of the categories fixes result columns 3, 4 and 5, which the loop below reads as
    // guaranteed, paid and recorded. Subqueries are used because joining the tax rows would repeat
    // each consumption row once per tax row.
    for (PaymentCategory category : {PaymentCategory::Guaranteed, PaymentCategory::Paid, PaymentCategory::Recorded})
        taxes << QStringLiteral("(SELECT %2 FROM Magazie_Taxare t "
                                "WHERE t.Document_Numar = c.Document_Numar AND t.Document_Data = c.Document_Data "
                                "AND t.Cod_Magazie = c.Cod_Magazie AND t.Cod_Intrare = c.Cod_Intrare "
                                "AND t.Document_Pozitia = c.Document_Pozitia AND %1)")
                     .arg(paymentCategoryTest(category, QStringLiteral("t.Modalitate_Plata")),
                          firm.dialect().exactSum(QStringLiteral("t.Valoare_Taxa")));
    // Rows are not grouped: two consumption rows on the same entry line each bring their own part,
    // and the parts add up.
    const db::ResultSet rows = firm.query(
        QStringLiteral("SELECT c.Cantitate, ic.Consum_Cantitate, ic.Consum_Cantitate_Rebuturi, %1 ")
                .arg(taxes.join(QStringLiteral(", ")))
            + dveConsumptionFrom()
            + QStringLiteral("JOIN Magazie_Continut c ON c.Document_Numar = ic.Consum_Document_Numar "
                             "AND c.Document_Data = ic.Consum_Document_Data AND c.Cod_Magazie = ic.Consum_Cod_Magazie "
                             "AND c.Cod_Intrare = ic.Consum_Cod_Intrare "
                             "AND c.Document_Pozitia = ic.Consum_Document_Pozitia")
            + key.where(),
        key.params);
    ReleasedDuties released;
    for (int i = 0; i < rows.rowCount(); ++i) {
        // The line's base quantity as stored (0 when it has none).
        const Decimal base = exactSum(rows.value(i, 0));
        const Decimal taken = exactSum(rows.value(i, 1)) + exactSum(rows.value(i, 2));
        // With a base of 100, 30 net and 10 waste taken, and 50 of guaranteed duty on the line,
        // this adds 50 * 40 / 100 = 20.
        released.guaranteed += linePart(exactSum(rows.value(i, 3)), taken, base);
        released.paid += linePart(exactSum(rows.value(i, 4)), taken, base);
        released.recorded += linePart(exactSum(rows.value(i, 5)), taken, base);
    }
    return released;
}

Decimal dveFigure(const Decimal& amount)
{
    // Ties differ from remainingGuarantee, which rounds them away from zero: 0.125 gives 0.12 here
    // and 0.13 there. The two are not interchangeable.
    return amount.round(2, Decimal::Rounding::HalfEven);
}

db::ResultSet dvotClosings(const db::Database& firm, const db::DeclarationKey& dvot)
{
    const db::SqlCondition key = dvot.condition(QStringLiteral("a"));
    // The key is tested on the entry header a, while the rows are grouped by delivery. Source
    // warehouse and entry code are part of the grouping though not shown, so two deliveries with
    // the same number and date in different warehouses stay two rows. The sums come last, as
    // columns 5 and 6.
    const db::ResultSet rows = firm.query(
        QStringLiteral("SELECT d.DV_Numar, d.DV_Data, %2, d.Document_Numar, d.Document_Data, %1 ")
                .arg(takenSums(firm.dialect()),
                     db::DeclarationKey::officeGroup(firm.dialect(), QStringLiteral("d.Cod_vama")))
            + dveConsumptionFrom()
            + QStringLiteral("JOIN Magazie_Antet a ON a.Document_Numar = ic.Consum_Document_Numar "
                             "AND a.Document_Data = ic.Consum_Document_Data AND a.Cod_Magazie = ic.Consum_Cod_Magazie "
                             "AND a.Cod_Intrare = ic.Consum_Cod_Intrare")
            + key.where()
            + QStringLiteral(" GROUP BY d.DV_Numar, d.DV_Data, 3, d.Document_Numar, d.Document_Data, "
                             "d.Cod_Magazie_Sursa, d.Cod_Intrare_Sursa "
                             "ORDER BY d.Document_Data, d.Document_Numar, d.Cod_Magazie_Sursa, d.Cod_Intrare_Sursa"),
        key.params);
    db::ResultSet out({QStringLiteral("DV_Numar"), QStringLiteral("DV_Data"), QStringLiteral("Cod_Vama"),
                       QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"), QStringLiteral("Cantitate"),
                       QStringLiteral("Numerotat")});
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString number = rows.value(i, 0).toString();
        // Numerotat is 1 when the delivery has a declaration number other than blanks, else 0;
        // rows without a number are kept.
        out.appendRow({number, dateValue(db::DbValue::toDate(rows.value(i, 1))), rows.value(i, 2), rows.value(i, 3),
                       dateValue(db::DbValue::toDate(rows.value(i, 4))), takenOf(rows, i, 5).toVariant(),
                       int(!number.trimmed().isEmpty())});
    }
    return out;
}

db::ResultSet dveDischargedDeclarations(const db::Database& firm, const db::DeclarationKey& dve)
{
    const db::SqlCondition key = dve.condition(QStringLiteral("d"));
    // The mirror of dvotClosings: the key is tested on the delivery d and the rows are grouped by
    // the declaration of the entry header a. Several deliveries or entry lines that took from one
    // declaration are therefore added into one row. The sums are columns 3 and 4.
    const db::ResultSet rows = firm.query(
        QStringLiteral("SELECT a.DV_Numar, a.DV_Data, %2, %1 ")
                .arg(takenSums(firm.dialect()),
                     db::DeclarationKey::officeGroup(firm.dialect(), QStringLiteral("a.Cod_Vama")))
            + dveConsumptionFrom()
            + QStringLiteral("JOIN Magazie_Antet a ON a.Document_Numar = ic.Consum_Document_Numar "
                             "AND a.Document_Data = ic.Consum_Document_Data AND a.Cod_Magazie = ic.Consum_Cod_Magazie "
                             "AND a.Cod_Intrare = ic.Consum_Cod_Intrare")
            + key.where()
            + QStringLiteral(" GROUP BY a.DV_Numar, a.DV_Data, 3 ORDER BY a.DV_Data, a.DV_Numar, 3"),
        key.params);
    db::ResultSet out({QStringLiteral("DV_Numar"), QStringLiteral("DV_Data"), QStringLiteral("Cod_Vama"),
                       QStringLiteral("Cantitate")});
    for (int i = 0; i < rows.rowCount(); ++i)
        out.appendRow({rows.value(i, 0), dateValue(db::DbValue::toDate(rows.value(i, 1))), rows.value(i, 2),
                       takenOf(rows, i, 3).toVariant()});
    return out;
}

} // namespace tarvix::discharge
