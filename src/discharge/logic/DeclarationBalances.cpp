/*
 * Works out per entry declaration how much quantity and guarantee is left, and turns the result
 * into the register's rows. One query returns the entry lines with their taxes and consumption
 * already summed, sorted so that the rows of a declaration are adjacent. A single pass over them
 * builds one balance per declaration and finishes it when the next one begins. The small rule
 * functions for categories, parts, rounding and terms hold the arithmetic, and the SQL builders
 * for the payment category and the selection serve other queries too.
 */
#include "DeclarationBalances.h"

#include "DischargeValues.h"
#include "database/DbValue.h"
#include "database/Dialect.h"

namespace tarvix::discharge {

using db::DbValue;

DischargeSelection& lastDischargeSelection()
{
    // One object for the whole run of the program: callers get a reference, so what one writes the
    // next one reads.
    static DischargeSelection selection;
    return selection;
}

PaymentCategory paymentCategory(const QString& mode)
{
    // Case and outer blanks do not count, so " m " is guaranteed. An empty or unlisted mode falls
    // through to recorded. paymentCategoryTest states the same letters in SQL, so both must change
    // together.
    const QString m = mode.trimmed().toUpper();
    if (m == u"M" || m == u"S" || m == u"U")
        return PaymentCategory::Guaranteed;
    if (m == u"A" || m == u"C" || m == u"H")
        return PaymentCategory::Paid;
    return PaymentCategory::Recorded;
}

// The column name goes into the SQL as text, not as a bound value, so it must be a column
// expression.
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
        // The COALESCE part is for NULL modes: the IN tests alone would give NULL, and so would
        // NOT, leaving the row in no category. With it the inner test is false for NULL and the
        // row counts as recorded. Each tax row thus falls in exactly one category.
        return QStringLiteral("NOT (COALESCE(%1, '') <> '' AND (%2 OR %3))").arg(modeColumn, guaranteed, paid);
    }
    return {};
}

Decimal remainingQuantity(const Decimal& initial, const Decimal& consumed)
{
    // Rounding to 6 decimals lets a smaller remainder count as nothing: 0.0000004 becomes 0, which
    // dischargeMark then marks.
    return (initial - consumed).round(6, Decimal::Rounding::HalfAwayFromZero);
}

QString dischargeMark(const Decimal& remaining)
{
    // Only zero gets the mark. A negative remainder, where more was consumed than entered, stays
    // unmarked. The value is expected already rounded by remainingQuantity.
    return remaining == 0 ? QStringLiteral("LICHIDAT") : QString();
}

Decimal linePart(const Decimal& tax, const Decimal& quantity, const Decimal& base)
{
    // A base of 0 gives 0 instead of a division by zero. Multiplying comes first so that the
    // quotient is taken once: 1 * 3 / 3 is exactly 1, while 1 / 3 has no finite decimal form.
    return base.isZero() ? Decimal() : tax * quantity / base;
}

Decimal remainingGuarantee(const Decimal& linePartsSum)
{
    // Takes the sum of the parts, not each part: three parts of 0.004 make 0.012 and give 0.01,
    // while rounded one by one they would give 0.
    return linePartsSum.round(2, Decimal::Rounding::HalfAwayFromZero);
}

std::optional<int> daysToTerm(const QDate& term, const QDate& today)
{
    if (!term.isValid())
        return std::nullopt;
    // Counts from today to the term: 3 when the term is three days ahead, 0 on the day itself,
    // negative afterwards.
    return int(today.daysTo(term));
}

bool termPassed(const QDate& term, const QDate& today)
{
    // The day of the term still counts as within it, and a declaration without a term does not
    // expire.
    return term.isValid() && term < today;
}

namespace {

// The tax rows of every entry line summed by payment category, exactly.
QString lineTaxesSql(const db::Dialect& dialect)
{
    QStringList sums;
    // The order of the categories decides which sum becomes Garantie, Plata and Evidentiere below.
    // ELSE 0 keeps tax rows of the other categories out of a sum without making it NULL.
    for (PaymentCategory category : {PaymentCategory::Guaranteed, PaymentCategory::Paid, PaymentCategory::Recorded})
        sums << dialect.exactSum(QStringLiteral("CASE WHEN %1 THEN Valoare_Taxa ELSE 0 END")
                                     .arg(paymentCategoryTest(category, QStringLiteral("Modalitate_Plata"))));
    return QStringLiteral("SELECT Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
                          "%1 AS Garantie, %2 AS Plata, %3 AS Evidentiere "
                          "FROM Magazie_Taxare GROUP BY Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                          "Document_Pozitia")
        .arg(sums.at(0), sums.at(1), sums.at(2));
}

// What the consumption rows took from every entry line, as the view Consum_Linii_Intrare sums
// it, net and waste each summed exactly.
QString lineConsumptionSql(const db::Dialect& dialect)
{
    // Grouped by the five columns that identify an entry line, so joining it to the lines adds at
    // most one row to each. Joined ungrouped, a line consumed twice would have its base quantity
    // counted twice.
    return QStringLiteral("SELECT Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, Consum_Cod_Intrare, "
                          "Consum_Document_Pozitia, %1 AS Net, %2 AS Deseuri FROM Iesiri_Consum "
                          "GROUP BY Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, "
                          "Consum_Cod_Intrare, Consum_Document_Pozitia")
        .arg(dialect.exactSum(QStringLiteral("Consum_Cantitate")),
             dialect.exactSum(QStringLiteral("Consum_Cantitate_Rebuturi")));
}

// The columns of a balance line as declarationBalances reads it.
enum BalanceColumn {
    BDeclaration, // the declaration's rank in the order of date, number and office: rows of one share it
    BNumar,
    BData,
    BVama,
    BFelOp,
    BRegim,
    BSgNumar,
    BSgData,
    BCfGarant,
    BAutorizatie,
    BTermen,
    BRestituire,
    BSuspensiva,
    BInregNumar,
    BInregData,
    BNefolosit3,
    BCantitate,
    BConsumat, // net, then waste
    BConsumatDeseuri,
    BGarantie,
    BPlata,
    BEvidentiere,
};

} // namespace

db::SqlCondition selectionCondition(const db::Dialect& dialect, const DischargeSelection& selection,
                                    const QString& dateColumn, const QString& regimeColumn)
{
    db::SqlCondition c;
    QStringList terms;
    // The range is half open, which keeps dates with a time on the last day inside. Year 2023 and
    // month 12 give from 2023-12-01 up to but not including 2024-01-01. A month outside 1 to 12
    // beside a year falls to the next branch and selects the whole year.
    if (selection.year > 0 && selection.month >= 1 && selection.month <= 12) {
        const QDate first(selection.year, selection.month, 1);
        terms << QStringLiteral("%1 >= ? AND %1 < ?").arg(dateColumn);
        c.params << first << first.addMonths(1);
    } else if (selection.year > 0) {
        terms << QStringLiteral("%1 >= ? AND %1 < ?").arg(dateColumn);
        c.params << QDate(selection.year, 1, 1) << QDate(selection.year + 1, 1, 1);
    } else if (selection.month > 0) {
        // A month without a year matches that month in every year.
        terms << dialect.monthOf(dateColumn) + QStringLiteral(" = ?");
        c.params << selection.month;
    }
    // Trimming only decides whether a regime was given; the comparison uses the text as entered.
    if (!selection.regime.trimmed().isEmpty()) {
        terms << regimeColumn + QStringLiteral(" = ?");
        c.params << selection.regime;
    }
    // The neutral condition lets callers put " AND " before and after the result even when nothing
    // is selected. Parameters were added in the order of their question marks, and anything
    // appended later must keep that order.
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
    // One row per line (a header without lines: one row without them); the header's figures over
    // every row of its declaration, which the rank numbers: the declaration key compares as its
    // condition does (a missing, empty or blank office one office; texts without regard to case).
    const QString office = db::DeclarationKey::officeGroup(firm.dialect(), QStringLiteral("a.Cod_Vama"));
    // Window functions are used instead of GROUP BY because the guarantee is worked out line by
    // line and the single rows are needed. They see only the rows that the WHERE clause keeps.
    const QString declaration = QStringLiteral(" OVER (PARTITION BY a.DV_Numar, a.DV_Data, %1)").arg(office);
    // Where headers of one declaration differ, the earliest term counts, and a flag counts as set
    // when any header has it. The left joins keep lines without consumption or taxes. Sorting by
    // the rank first is what puts the rows of a declaration next to each other for the loop below.
    const db::ResultSet rows = firm.query(
        QStringLiteral(
            "SELECT DENSE_RANK() OVER (ORDER BY a.DV_Data, a.DV_Numar, %5), a.DV_Numar, a.DV_Data, "
            "%5, MAX(a.Fel_Op)%1, MAX(a.Regim)%1, MAX(a.SG_Numar)%1, MAX(a.SG_Data)%1, MAX(a.CF_Garant)%1, "
            "MAX(a.Autorizatie_Nr)%1, MIN(a.Termen)%1, MAX(COALESCE(a.RESTITUIRE_TOTALA, 0))%1, "
            "MAX(COALESCE(a.OP_SUSPENSIVA, 0))%1, MAX(a.Numar_Inreg_BV)%1, MAX(a.Data_Inreg_BV)%1, "
            "MAX(a.Nefolosit_3)%1, c.Cantitate, k.Net, k.Deseuri, t.Garantie, t.Plata, "
            "t.Evidentiere "
            "FROM Magazie_Antet a LEFT JOIN Magazie_Continut c ON c.Document_Numar = a.Document_Numar "
            "AND c.Document_Data = a.Document_Data AND c.Cod_Magazie = a.Cod_Magazie AND c.Cod_Intrare = a.Cod_Intrare "
            "LEFT JOIN (%4) k ON k.Consum_Document_Numar = c.Document_Numar "
            "AND k.Consum_Document_Data = c.Document_Data AND k.Consum_Cod_Magazie = c.Cod_Magazie "
            "AND k.Consum_Cod_Intrare = c.Cod_Intrare AND k.Consum_Document_Pozitia = c.Document_Pozitia "
            "LEFT JOIN (%2) t ON t.Document_Numar = c.Document_Numar AND t.Document_Data = c.Document_Data "
            "AND t.Cod_Magazie = c.Cod_Magazie AND t.Cod_Intrare = c.Cod_Intrare "
            "AND t.Document_Pozitia = c.Document_Pozitia "
            "WHERE a.DV_Numar IS NOT NULL AND TRIM(a.DV_Numar) <> '' AND %3 "
            "ORDER BY 1, c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia")
            .arg(declaration, lineTaxesSql(firm.dialect()), where.sql, lineConsumptionSql(firm.dialect()), office),
        where.params);
    QList<DeclarationBalance> balances;
    Decimal held; // the guarantee parts the lines of the last declaration still hold
    // Finishes the declaration last added, once all its lines are summed. Before the first one
    // there is nothing to finish.
    auto close = [&] {
        if (balances.isEmpty())
            return;
        DeclarationBalance& b = balances.last();
        b.remainingQuantity = remainingQuantity(b.initialQuantity, b.consumedQuantity);
        b.guaranteeRemaining = remainingGuarantee(held);
    };
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QVector<QVariant>& r = rows.row(i);
        // A change of rank starts a new declaration. The one before is closed first, since close
        // reads held, which is then reset.
        if (i == 0 || r[BDeclaration] != rows.value(i - 1, BDeclaration)) {
            close();
            held = Decimal();
            DeclarationBalance b;
            b.key = {r[BNumar].toString(), DbValue::toDate(r[BData]), r[BVama].toString()};
            b.operation = r[BFelOp].toString();
            b.regime = r[BRegim].toString();
            b.letterNumber = r[BSgNumar].toString();
            b.letterDate = DbValue::toDate(r[BSgData]);
            b.guarantorFiscalCode = r[BCfGarant].toString();
            b.authorisation = r[BAutorizatie].toString();
            b.term = DbValue::toDate(r[BTermen]);
            b.refundOnDischarge = flagOf(r[BRestituire]);
            b.suspensive = flagOf(r[BSuspensiva]);
            b.registrationNumber = r[BInregNumar].toString();
            b.registrationDate = DbValue::toDate(r[BInregData]);
            b.requestRegistration = r[BNefolosit3].toString();
            balances << b;
        }
        // Taken anew for every row, because appending to the list may move its elements.
        DeclarationBalance& b = balances.last();
        // The line's base quantity, as every writer stores it (core/BaseQuantity.h).
        const Decimal base = exactSum(r[BCantitate]);
        const Decimal consumed = exactSum(r[BConsumat]) + exactSum(r[BConsumatDeseuri]);
        const Decimal guaranteed = exactSum(r[BGarantie]);
        b.initialQuantity += base;
        b.consumedQuantity += consumed;
        b.guaranteed += guaranteed;
        b.paid += exactSum(r[BPlata]);
        b.recorded += exactSum(r[BEvidentiere]);
        // Worked per line, as each line has its own duty. Take two lines of base 100, one with 50
        // of guarantee and fully consumed, one with 10 and untouched: 0 + 10 are held, where a
        // share of the totals would give 60 * 100 / 200 = 30. A line consumed beyond its base
        // brings a negative part.
        held += linePart(guaranteed, base - consumed, base);
    }
    // The last declaration has no following row to close it.
    close();
    return balances;
}

const QStringList& dvotRegisterFields()
{
    // The order is that of the values dvotRegister appends, so a new field needs its value at the
    // same position there.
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
        // The guaranteed amount fills two columns, Garantie and GarantieInitiala. Without a term
        // the remaining days stay an empty value, so they cannot be mistaken for 0, the day of the
        // term.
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
    // Passes no single declaration, so every one the selection names is listed.
    return dvotRegister(declarationBalances(firm, selection), today);
}

} // namespace tarvix::discharge
