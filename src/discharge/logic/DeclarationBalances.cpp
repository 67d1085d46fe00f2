#include "DeclarationBalances.h"

#include "DischargeValues.h"
#include "database/DbValue.h"
#include "database/Dialect.h"

namespace tarvix::discharge {

using db::DbValue;

DischargeSelection& lastDischargeSelection()
{
    static DischargeSelection selection;
    return selection;
}

PaymentCategory paymentCategory(const QString& mode)
{
    const QString m = mode.trimmed().toUpper();
    if (m == u"M" || m == u"S" || m == u"U")
        return PaymentCategory::Guaranteed;
    if (m == u"A" || m == u"C" || m == u"H")
        return PaymentCategory::Paid;
    return PaymentCategory::Recorded;
}

QString paymentCategoryTest(PaymentCategory category, const QString& modeColumn)
{
    const QString guaranteed = QStringLiteral("UPPER(TRIM(%1)) IN ('M', 'S', 'U')").arg(modeColumn);
    const QString paid = QStringLiteral("UPPER(TRIM(%1)) IN ('A', 'C', 'H')").arg(modeColumn);
    switch (category) {
    case PaymentCategory::Guaranteed:
        return guaranteed;
    case PaymentCategory::Paid:
        return paid;
    case PaymentCategory::Recorded:
        return QStringLiteral("NOT (COALESCE(%1, '') <> '' AND (%2 OR %3))").arg(modeColumn, guaranteed, paid);
    }
    return {};
}

Decimal remainingQuantity(const Decimal& initial, const Decimal& consumed)
{
    return (initial - consumed).round(6, Decimal::Rounding::HalfAwayFromZero);
}

QString dischargeMark(const Decimal& remaining)
{
    return remaining == 0 ? QStringLiteral("LICHIDAT") : QString();
}

Decimal remainingGuarantee(const Decimal& linePartsSum)
{
    return linePartsSum.round(2, Decimal::Rounding::HalfAwayFromZero);
}

std::optional<int> daysToTerm(const QDate& term, const QDate& today)
{
    if (!term.isValid())
        return std::nullopt;
    return int(today.daysTo(term));
}

bool termPassed(const QDate& term, const QDate& today)
{
    return term.isValid() && term < today;
}

namespace {

// The lines of every entry with what they hold: base quantity (Cantitate, or Raport times
// Cantitate_Supl when it has none), what the consumption rows took from them, their tax rows by
// payment category, and the guarantee part still held for the quantity that remains (times 1.0,
// so that whole amounts and quantities divide as decimals on SQLite too, not as integers).
QString balanceLinesSql()
{
    const QString base = QStringLiteral("COALESCE(c.Cantitate, COALESCE(c.Raport, 1) * c.Cantitate_Supl, 0)");
    const QString consumed = QStringLiteral("COALESCE(k.Consumat, 0)");
    const QString guaranteed = QStringLiteral("COALESCE(t.Garantie, 0)");
    return QStringLiteral(
               "SELECT c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, "
               "SUM(%1) AS Initial, SUM(%2) AS Consumat, SUM(%3) AS Garantie, SUM(COALESCE(t.Plata, 0)) AS Plata, "
               "SUM(COALESCE(t.Evidentiere, 0)) AS Evidentiere, "
               "SUM(CASE WHEN %1 <> 0 THEN %3 * (%1 - %2) * 1.0 / %1 ELSE 0 END) AS GarantieRamasa "
               "FROM Magazie_Continut c "
               "LEFT JOIN Consum_Linii_Intrare k ON k.Consum_Document_Numar = c.Document_Numar "
               "AND k.Consum_Document_Data = c.Document_Data AND k.Consum_Cod_Magazie = c.Cod_Magazie "
               "AND k.Consum_Cod_Intrare = c.Cod_Intrare AND k.Consum_Document_Pozitia = c.Document_Pozitia "
               "LEFT JOIN (SELECT Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
               "SUM(CASE WHEN %4 THEN Valoare_Taxa ELSE 0 END) AS Garantie, "
               "SUM(CASE WHEN %5 THEN Valoare_Taxa ELSE 0 END) AS Plata, "
               "SUM(CASE WHEN %6 THEN Valoare_Taxa ELSE 0 END) AS Evidentiere "
               "FROM Magazie_Taxare GROUP BY Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
               "Document_Pozitia) t ON t.Document_Numar = c.Document_Numar AND t.Document_Data = c.Document_Data "
               "AND t.Cod_Magazie = c.Cod_Magazie AND t.Cod_Intrare = c.Cod_Intrare "
               "AND t.Document_Pozitia = c.Document_Pozitia "
               "GROUP BY c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare")
        .arg(base, consumed, guaranteed, paymentCategoryTest(PaymentCategory::Guaranteed, QStringLiteral("Modalitate_Plata")),
             paymentCategoryTest(PaymentCategory::Paid, QStringLiteral("Modalitate_Plata")),
             paymentCategoryTest(PaymentCategory::Recorded, QStringLiteral("Modalitate_Plata")));
}

} // namespace

db::SqlCondition selectionCondition(const db::Dialect& dialect, const DischargeSelection& selection,
                                    const QString& dateColumn, const QString& regimeColumn)
{
    db::SqlCondition c;
    QStringList terms;
    if (selection.year > 0 && selection.month >= 1 && selection.month <= 12) {
        const QDate first(selection.year, selection.month, 1);
        terms << QStringLiteral("%1 >= ? AND %1 < ?").arg(dateColumn);
        c.params << first << first.addMonths(1);
    } else if (selection.year > 0) {
        terms << QStringLiteral("%1 >= ? AND %1 < ?").arg(dateColumn);
        c.params << QDate(selection.year, 1, 1) << QDate(selection.year + 1, 1, 1);
    } else if (selection.month > 0) {
        terms << dialect.monthOf(dateColumn) + QStringLiteral(" = ?");
        c.params << selection.month;
    }
    if (!selection.regime.trimmed().isEmpty()) {
        terms << regimeColumn + QStringLiteral(" = ?");
        c.params << selection.regime;
    }
    c.sql = terms.isEmpty() ? QStringLiteral("1 = 1") : terms.join(QStringLiteral(" AND "));
    return c;
}

QList<DeclarationBalance> declarationBalances(const db::Database& firm, const DischargeSelection& selection,
                                              const std::optional<db::DeclarationKey>& only)
{
    db::SqlCondition where = selectionCondition(firm.dialect(), selection, QStringLiteral("a.DV_Data"),
                                                QStringLiteral("a.Regim"));
    if (selection.suspensiveOnly)
        where.sql += QStringLiteral(" AND COALESCE(a.OP_SUSPENSIVA, 0) <> 0");
    if (only) {
        const db::SqlCondition key = only->condition(QStringLiteral("a"));
        where.sql += QStringLiteral(" AND ") + key.sql;
        where.params += key.params;
    }
    const db::ResultSet rows = firm.query(
        QStringLiteral(
            "SELECT a.DV_Numar, a.DV_Data, %3, MAX(a.Fel_Op), MAX(a.Regim), MAX(a.SG_Numar), MAX(a.SG_Data), "
            "MAX(a.CF_Garant), MAX(a.Autorizatie_Nr), MIN(a.Termen), MAX(COALESCE(a.RESTITUIRE_TOTALA, 0)), "
            "MAX(COALESCE(a.OP_SUSPENSIVA, 0)), MAX(a.Numar_Inreg_BV), MAX(a.Data_Inreg_BV), MAX(a.Nefolosit_3), "
            "SUM(COALESCE(l.Initial, 0)), SUM(COALESCE(l.Consumat, 0)), SUM(COALESCE(l.Garantie, 0)), "
            "SUM(COALESCE(l.Plata, 0)), SUM(COALESCE(l.Evidentiere, 0)), SUM(COALESCE(l.GarantieRamasa, 0)) "
            "FROM Magazie_Antet a LEFT JOIN (%1) l ON l.Document_Numar = a.Document_Numar "
            "AND l.Document_Data = a.Document_Data AND l.Cod_Magazie = a.Cod_Magazie AND l.Cod_Intrare = a.Cod_Intrare "
            "WHERE a.DV_Numar IS NOT NULL AND TRIM(a.DV_Numar) <> '' AND %2 "
            "GROUP BY a.DV_Numar, a.DV_Data, %3 ORDER BY a.DV_Data, a.DV_Numar, 3")
            .arg(balanceLinesSql(), where.sql,
                 db::DeclarationKey::officeGroup(firm.dialect(), QStringLiteral("a.Cod_Vama"))),
        where.params);
    QList<DeclarationBalance> balances;
    balances.reserve(rows.rowCount());
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QVector<QVariant>& r = rows.row(i);
        DeclarationBalance b;
        b.key = {r[0].toString(), DbValue::toDate(r[1]), r[2].toString()};
        b.operation = r[3].toString();
        b.regime = r[4].toString();
        b.letterNumber = r[5].toString();
        b.letterDate = DbValue::toDate(r[6]);
        b.guarantorFiscalCode = r[7].toString();
        b.authorisation = r[8].toString();
        b.term = DbValue::toDate(r[9]);
        b.refundOnDischarge = flagOf(r[10]);
        b.suspensive = flagOf(r[11]);
        b.registrationNumber = r[12].toString();
        b.registrationDate = DbValue::toDate(r[13]);
        b.requestRegistration = r[14].toString();
        b.initialQuantity = exactSum(r[15]);
        b.consumedQuantity = exactSum(r[16]);
        b.remainingQuantity = remainingQuantity(b.initialQuantity, b.consumedQuantity);
        b.guaranteed = exactSum(r[17]);
        b.paid = exactSum(r[18]);
        b.recorded = exactSum(r[19]);
        b.guaranteeRemaining = remainingGuarantee(exactSum(r[20], 10));
        balances << b;
    }
    return balances;
}

const QStringList& dvotRegisterFields()
{
    static const QStringList fields = {
        QStringLiteral("DV_Numar"),         QStringLiteral("DV_Data"),
        QStringLiteral("Cod_Vama"),         QStringLiteral("Op"),
        QStringLiteral("Regim"),            QStringLiteral("SG_Numar"),
        QStringLiteral("SG_Data"),          QStringLiteral("Autorizatie"),
        QStringLiteral("CF_Garant"),        QStringLiteral("Termen"),
        QStringLiteral("Se_Restituie_La_Lichidare"), QStringLiteral("Garantie"),
        QStringLiteral("Plata"),            QStringLiteral("Evidentiere"),
        QStringLiteral("Expirat"),          QStringLiteral("ZileRamase"),
        QStringLiteral("CantitateInitiala"), QStringLiteral("CantitateRamasa"),
        QStringLiteral("LICHIDAT"),         QStringLiteral("Numar_Inreg_BV"),
        QStringLiteral("Data_Inreg_BV"),    QStringLiteral("GarantieInitiala"),
        QStringLiteral("GarantieRamasa"),   QStringLiteral("NrIntern"),
        QStringLiteral("CantitateConsumata"), QStringLiteral("OP_SUSPENSIVA"),
    };
    return fields;
}

db::ResultSet dvotRegister(const QList<DeclarationBalance>& balances, const QDate& today)
{
    db::ResultSet rows(dvotRegisterFields());
    rows.reserve(int(balances.size()));
    for (const DeclarationBalance& b : balances) {
        const std::optional<int> days = daysToTerm(b.term, today);
        rows.appendRow({b.key.DV_Numar, dateValue(b.key.DV_Data), b.key.Cod_Vama, b.operation, b.regime,
                        b.letterNumber, dateValue(b.letterDate), b.authorisation, b.guarantorFiscalCode,
                        dateValue(b.term), int(b.refundOnDischarge), b.guaranteed.toVariant(), b.paid.toVariant(),
                        b.recorded.toVariant(), int(termPassed(b.term, today)), days ? QVariant(*days) : QVariant(),
                        b.initialQuantity.toVariant(), b.remainingQuantity.toVariant(),
                        dischargeMark(b.remainingQuantity), b.registrationNumber, dateValue(b.registrationDate),
                        b.guaranteed.toVariant(), b.guaranteeRemaining.toVariant(), b.requestRegistration,
                        b.consumedQuantity.toVariant(), int(b.suspensive)});
    }
    return rows;
}

db::ResultSet dvotRegister(const db::Database& firm, const DischargeSelection& selection, const QDate& today)
{
    return dvotRegister(declarationBalances(firm, selection), today);
}

} // namespace tarvix::discharge
