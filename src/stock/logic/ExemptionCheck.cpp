/*
 * Compares what exemption invoice lines grant with what exempt entry lines took from them, for a
 * declaration group or for one invoice. Both checks go the same way: one query reads the granted
 * lines, exemptionConsumption sums the consumption into a hash by line identity, and
 * exemptionGrant brings the two together for each granted row. The sums and comparisons are made
 * here in Decimal, not in SQL. The registered procedures only turn their parameters into keys and
 * call these functions.
 */
#include "ExemptionCheck.h"

#include "core/TextFold.h"
#include "database/Dialect.h"
#include "database/procedures/ProcedureParameters.h"
#include "database/procedures/ProcedureRegistry.h"

#include <QDateTime>
#include <QHash>

namespace tarvix::stock {

namespace {

Decimal exemptionAmount(const QVariant& value)
{
    // NULL or a value that is no number counts as 0, so one missing amount does not spoil a sum.
    return Decimal::fromVariant(value).value_or(Decimal());
}

QDate exemptionDay(const QVariant& value)
{
    // The date may arrive as a date-time, a date or text, and all three must give the same day, or
    // the identities built from it would not match. Text is cut to its first 10 characters, so
    // "2024-03-05 00:00:00" gives 5 March 2024; text that is no ISO date gives an invalid date.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// An exemption line's identity as the entry lines name it: invoice, date and tariff code.
QString exemptionLineIdentity(const QVariant& number, const QVariant& date, const QVariant& code)
{
    // Number and code are trimmed and folded, so that spellings differing only in outer spaces or
    // case fall under one identity. The 0x1f separator keeps neighbouring parts from running into
    // each other.
    return QStringList{TextFold::fold(number.toString().trimmed()), exemptionDay(date).toString(Qt::ISODate),
                       TextFold::fold(code.toString().trimmed())}
        .join(QChar(0x1f));
}

// The consumption of every exempt entry line that carries the invoices `linesWhere` keeps,
// summed per exemption line identity.
QHash<QString, ExemptionUse> exemptionConsumption(const db::Database& firm, const QString& linesWhere,
                                                  const QVariantList& params)
{
    // The condition passed in must name the entry lines by the alias c, and its placeholders must
    // stand in the order of params. Rows are read one by one and added below rather than summed by
    // the database.
    const db::ResultSet rows = firm.query(
        QStringLiteral("SELECT c.Scutire_Numar, c.Scutire_Data, c.Cod_Vamal, c.Cantitate, c.Valoare_Valuta "
                       "FROM Magazie_Continut c WHERE c.Scutire <> 0 AND ")
            + linesWhere,
        params);
    QHash<QString, ExemptionUse> use;
    for (int i = 0; i < rows.rowCount(); ++i) {
        // The first row of an identity creates its entry with zero amounts. Only the consumed
        // amounts are filled here; the granted ones stay 0 until exemptionGrant sets them.
        ExemptionUse& u = use[exemptionLineIdentity(rows.value(i, 0), rows.value(i, 1), rows.value(i, 2))];
        u.consumedQuantity += exemptionAmount(rows.value(i, 3));
        u.consumedValue += exemptionAmount(rows.value(i, 4));
    }
    return use;
}

// The group's entries over Magazie_Antet a: the declaration when it is numbered, else the group.
db::SqlCondition exemptionGroupCondition(const db::Dialect& dialect, const db::DvGroupKey& group)
{
    // A number that is blank is treated like no number at all. It is cleared on a copy, so that
    // the condition falls back to the parts of the group and does not look for a declaration with
    // an empty number.
    if (!group.DV_Numar || db::DvGroupKey::part(*group.DV_Numar).isEmpty()) {
        db::DvGroupKey unnumbered = group;
        unnumbered.DV_Numar.reset();
        return unnumbered.condition(dialect, QStringLiteral("a"));
    }
    db::SqlCondition c;
    QStringList terms;
    if (group.DV_Data.isValid()) {
        terms << QStringLiteral("a.DV_Data = ?");
        c.params << group.DV_Data;
    } else {
        // An equals test against NULL matches nothing in SQL, so a group without a date needs its
        // own term.
        terms << QStringLiteral("a.DV_Data IS NULL");
    }
    // Adds one term per text column. A blank value also matches NULL and binds no parameter, so
    // terms and parameters can differ in number: with a valid date, a blank office and a number
    // there are three terms but two parameters, the date and then the number. The parameters must
    // be added in the order of their terms.
    const auto text = [&](const char* column, const QString& value) {
        const QString trimmed = QStringLiteral("trim(a.%1)").arg(QLatin1String(column));
        const QString wanted = db::DvGroupKey::part(value);
        if (wanted.isEmpty()) {
            terms << QStringLiteral("COALESCE(%1, '') = ''").arg(trimmed);
            return;
        }
        terms << dialect.caseInsensitiveEquals(trimmed, wanted);
        c.params << wanted;
    };
    text("Cod_Vama", group.Cod_Vama);
    text("DV_Numar", *group.DV_Numar);
    c.sql = QStringLiteral("(") + terms.join(QStringLiteral(" AND ")) + QStringLiteral(")");
    return c;
}

// Ties an entry line to its header by the four columns they share. The aliases are fixed: the
// group's condition speaks of a, the exemption terms of g.
const QString kExemptEntryJoin = QStringLiteral(
    "FROM Magazie_Continut g JOIN Magazie_Antet a ON a.Document_Numar = g.Document_Numar AND "
    "a.Document_Data = g.Document_Data AND a.Cod_Magazie = g.Cod_Magazie AND a.Cod_Intrare = g.Cod_Intrare ");

ExemptionUse exemptionGrant(const db::ResultSet& lines, int row, const QHash<QString, ExemptionUse>& consumed,
                            int numberAt, int dateAt, int codeAt, int quantityAt, int valueAt)
{
    // This is a copy, so setting the grant leaves the shared hash as it was. An identity that
    // nothing was taken from gives zero consumption. The column positions are parameters because
    // the two callers select in different orders: the tariff code is column 5 in one and 3 in the
    // other.
    ExemptionUse use = consumed.value(
        exemptionLineIdentity(lines.value(row, numberAt), lines.value(row, dateAt), lines.value(row, codeAt)));
    use.grantedQuantity = exemptionAmount(lines.value(row, quantityAt));
    use.grantedValue = exemptionAmount(lines.value(row, valueAt));
    return use;
}

} // namespace

Decimal ExemptionUse::exceededQuantity() const
{
    // With 100 granted, 130 consumed gives 30 and 80 consumed gives 0, never -20.
    const Decimal over = consumedQuantity - grantedQuantity;
    return over > Decimal() ? over : Decimal();
}

Decimal ExemptionUse::exceededValue() const
{
    const Decimal over = consumedValue - grantedValue;
    return over > Decimal() ? over : Decimal();
}

bool ExemptionUse::exceeded() const
{
    return exceededQuantity() > Decimal() || exceededValue() > Decimal();
}

db::ResultSet exceededExemptionLines(const db::Database& firm, const db::DvGroupKey& group)
{
    // The condition's text is used once in each of the two queries below, so the same parameters
    // serve both.
    const db::SqlCondition entries = exemptionGroupCondition(firm.dialect(), group);
    // The exemption lines the group draws on: an exempt line of the group names the invoice and
    // has the code.
    const QString drawnOn = QStringLiteral("EXISTS (SELECT 1 ") + kExemptEntryJoin + QStringLiteral("WHERE ") + entries.sql
                            + QStringLiteral(" AND g.Scutire <> 0 AND g.Scutire_Numar = %1.Numar_Factura AND "
                                             "g.Scutire_Data = %1.Data_Factura AND g.Cod_Vamal = %1.Cod_Vamal)");
    const db::ResultSet lines = firm.query(
        QStringLiteral("SELECT s.Numar_Factura, s.Data_Factura, s.Pozitia, s.Descriere, s.UM, s.Cod_Vamal, "
                       "s.Cantitate, s.Valoare_Valuta FROM Scutire_continut s WHERE ")
            + drawnOn.arg(QStringLiteral("s")) + QStringLiteral(" ORDER BY s.Numar_Factura, s.Data_Factura, s.Pozitia"),
        entries.params);
    // The group only picks which exemption lines are looked at; what was taken from them is summed
    // over the entry lines of other declarations too. With 100 granted, 30 taken by this group and
    // 80 by another, the total of 110 exceeds the grant by 10, which the group's own 30 would not
    // show.
    const QHash<QString, ExemptionUse> consumed = exemptionConsumption(
        firm,
        QStringLiteral("EXISTS (SELECT 1 FROM Scutire_continut s WHERE s.Numar_Factura = c.Scutire_Numar AND "
                       "s.Data_Factura = c.Scutire_Data AND s.Cod_Vamal = c.Cod_Vamal AND ")
            + drawnOn.arg(QStringLiteral("s")) + QStringLiteral(")"),
        entries.params);

    db::ResultSet result({QStringLiteral("Numar_Factura"), QStringLiteral("Data_Factura"), QStringLiteral("Pozitia"),
                          QStringLiteral("Descriere"), QStringLiteral("UM"), QStringLiteral("Cod_Vamal"),
                          QStringLiteral("Cantitate_Initiala"), QStringLiteral("Valoare_Initiala"),
                          QStringLiteral("Cantitate_Consumata"), QStringLiteral("Valoare_Consumata"),
                          QStringLiteral("Cantitate_Depasita"), QStringLiteral("Valoare_Depasita")});
    for (int i = 0; i < lines.rowCount(); ++i) {
        // The numbers are column positions in the SELECT above: invoice, date, code, quantity and
        // value. A change to that column list has to be followed here and in the row below.
        const ExemptionUse use = exemptionGrant(lines, i, consumed, 0, 1, 5, 6, 7);
        if (!use.exceeded())
            continue;
        result.appendRow({lines.value(i, 0), exemptionDay(lines.value(i, 1)), lines.value(i, 2), lines.value(i, 3),
                          lines.value(i, 4), lines.value(i, 5), use.grantedQuantity.toVariant(),
                          use.grantedValue.toVariant(), use.consumedQuantity.toVariant(),
                          use.consumedValue.toVariant(), use.exceededQuantity().toVariant(),
                          use.exceededValue().toVariant()});
    }
    return result;
}

db::ResultSet exemptionBalance(const db::Database& firm, const db::ExemptionInvoiceKey& key)
{
    const db::SqlCondition where = key.condition(QStringLiteral("s"));
    const db::ResultSet lines = firm.query(
        QStringLiteral("SELECT s.Numar_Factura, s.Data_Factura, s.Pozitia, s.Cod_Vamal, s.Descriere, s.UM, "
                       "s.Cantitate, s.Valoare_Valuta FROM Scutire_continut s")
            + where.where() + QStringLiteral(" ORDER BY s.Pozitia"),
        where.params);
    // The filter is the invoice alone, not its codes. Entry lines whose tariff code the invoice
    // does not have are summed as well, but no granted line looks them up, so they do not show in
    // the balance.
    const QHash<QString, ExemptionUse> consumed = exemptionConsumption(
        firm, QStringLiteral("c.Scutire_Numar = ? AND c.Scutire_Data = ?"), {key.Numar_Factura, key.Data_Factura});

    db::ResultSet result({QStringLiteral("Numar_Factura"), QStringLiteral("Data_Factura"), QStringLiteral("Pozitia"),
                          QStringLiteral("Cod_Vamal"), QStringLiteral("Descriere"), QStringLiteral("UM"),
                          QStringLiteral("Cantitate_Initiala"), QStringLiteral("Cantitate_Consumata"),
                          QStringLiteral("Cantitate_Ramasa"), QStringLiteral("Valoare_Initiala"),
                          QStringLiteral("Valoare_Consumata"), QStringLiteral("Valoare_Ramasa")});
    for (int i = 0; i < lines.rowCount(); ++i) {
        const ExemptionUse use = exemptionGrant(lines, i, consumed, 0, 1, 3, 6, 7);
        // Unlike the exceeded check, this keeps lines that nothing was taken from, and what is
        // left may go negative: 100 granted and 130 consumed leaves -30.
        result.appendRow({lines.value(i, 0), exemptionDay(lines.value(i, 1)), lines.value(i, 2), lines.value(i, 3),
                          lines.value(i, 4), lines.value(i, 5), use.grantedQuantity.toVariant(),
                          use.consumedQuantity.toVariant(), use.leftQuantity().toVariant(),
                          use.grantedValue.toVariant(), use.consumedValue.toVariant(), use.leftValue().toVariant()});
    }
    return result;
}

void registerExemptionProcedures(db::ProcedureRegistry& registry)
{
    registry.add(QStringLiteral("Verifica_Scutire_DV"), 3, [](const db::Database& firm, db::ProcedureParameters& p) {
        db::DvGroupKey group;
        group.Cod_Vama = p.text(0);
        group.DV_Numar = p.text(1);
        // A missing date becomes an invalid QDate, which the group's condition turns into a test
        // for NULL.
        group.DV_Data = p.optionalDate(2).value_or(QDate());
        return exceededExemptionLines(firm, group);
    });
    registry.add(QStringLiteral("Verifica_Scutire_Fara_DV"), 6,
                 [](const db::Database& firm, db::ProcedureParameters& p) {
                     // The values follow the member order of DvGroupKey. The last one is the
                     // declaration number, left unset so that the check goes by the six parts.
                     db::DvGroupKey group{p.text(0), p.text(1), p.text(2), p.optionalDate(3).value_or(QDate()),
                                          p.text(4), p.text(5), std::nullopt};
                     return exceededExemptionLines(firm, group);
                 });
    registry.add(QStringLiteral("REP_Scutire_Sold"), 2, [](const db::Database& firm, db::ProcedureParameters& p) {
        return exemptionBalance(firm, db::ExemptionInvoiceKey{p.requiredText(0), p.date(1)});
    });
}

} // namespace tarvix::stock
