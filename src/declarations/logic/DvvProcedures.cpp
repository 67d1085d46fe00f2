/*
 * Builds the rows and the invoice text of the value declaration from the entries of one
 * declaration group. The article rows come from importDeclarationArticles; number, supplier and
 * delivery terms are read once, from the group's first entry, and repeated on every row, while the
 * lei amounts are worked out per article by articleLeiValues. Nothing is kept between calls, and
 * the registered procedures only map positional parameters onto these functions.
 */
#include "DvvProcedures.h"

#include "DeclarationProcedures.h"
#include "DvvValueLine.h"

#include "database/DbValue.h"
#include "database/procedures/ProcedureParameters.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/DutyProcedures.h"


namespace tarvix::declarations {

using db::DbValue;
using db::ResultSet;

namespace {

// Keeps Null apart from zero: articleLeiValues falls back to the recomputed value only when the
// stored one is absent, so a stored 0 must arrive as 0.
std::optional<Decimal> dvvNumber(const QVariant& value)
{
    if (DbValue::isNull(value))
        return std::nullopt;
    return Decimal::fromVariant(value);
}

QVariant dvvVariant(const std::optional<Decimal>& value)
{
    return value ? value->toVariant() : QVariant();
}

// Takes the key by value, so the caller's own key still carries its number when it is used
// elsewhere.
db::DvGroupKey dvvGroupWithoutNumber(db::DvGroupKey group)
{
    group.DV_Numar.reset();
    return group;
}

QString dvvTrimmed(const QVariant& value)
{
    return DbValue::isNull(value) ? QString() : value.toString().trimmed();
}

// The supplier as box 1 shows it: its name, its address, its town and postal code, its
// country, each on a line of its own when given.
QString supplierBlock(const db::Database& firm, const QVariant& code)
{
    const ResultSet partner = firm.query(
        QStringLiteral("SELECT Nume_Partener, Adresa_Partener, Oras_Partener, CodPostal_Partener, Tara_Partener "
                       "FROM Furnizori WHERE Cod_Partener = ?"),
        {code});
    // A code with no row in Furnizori is shown as it stands, so the box still names the supplier
    // in some way.
    if (partner.isEmpty())
        return dvvTrimmed(code);
    const auto part = [&partner](int column) { return dvvTrimmed(partner.value(0, column)); };
    // Town and postal code are joined only from the parts that are filled: a town alone gives no
    // dangling " - ", and with both missing the joined text is empty and its line drops out below.
    QStringList place;
    for (const QString& p : {part(2), part(3)})
        if (!p.isEmpty())
            place << p;
    QStringList lines;
    for (const QString& line : {part(0), part(1), place.join(QStringLiteral(" - ")), part(4)})
        if (!line.isEmpty())
            lines << line;
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

ArticleLei articleLeiValues(const std::optional<Decimal>& storedLei, const std::optional<Decimal>& currencyValue,
                            const std::optional<Decimal>& rate, const std::optional<Decimal>& transport,
                            const std::optional<Decimal>& transportRate, int leiDecimals)
{
    const ValueLineLei line = recomputeValueLine({currencyValue, rate, transport, transportRate}, leiDecimals);
    ArticleLei out;
    // A stored value wins over the recomputed one. When the currency value is Null the
    // recomputation is cleared, so the transport stays empty too, yet a stored 5218.95 at 0
    // decimals still gives an invoice value and a total of 5219.
    out.invoiceLei = storedLei ? std::optional(storedLei->round(leiDecimals, Decimal::Rounding::HalfAwayFromZero))
                               : line.invoiceLei;
    out.transportLei = line.transportLei;
    // Added up again here instead of taking the line's statistical value, because that one rests
    // on the recomputed invoice lei and would disagree with a stored amount.
    if (out.invoiceLei)
        out.total = (*out.invoiceLei + out.transportLei.value_or(Decimal()))
                        .round(leiDecimals, Decimal::Rounding::HalfAwayFromZero);
    return out;
}

ResultSet valueDeclarationSource(const db::Database& firm, const db::DvGroupKey& group, int leiDecimals)
{
    // The order of these names must match the order of the values in appendRow below.
    ResultSet out({QStringLiteral("DV_Numar"), QStringLiteral("DV_Data"), QStringLiteral("Cod_Vama"),
                   QStringLiteral("FurnizorNumeAdresa"), QStringLiteral("Coditie_Livrare"), QStringLiteral("Art_DV"),
                   QStringLiteral("Denumire"), QStringLiteral("Valoare_Valuta"), QStringLiteral("Moneda"),
                   QStringLiteral("Curs_Schimb"), QStringLiteral("Valoare_Lei_1"), QStringLiteral("Valoare_Transport"),
                   QStringLiteral("Valoare_Transport_Moneda"), QStringLiteral("Valoare_Transport_Curs"),
                   QStringLiteral("Valoare_Lei_2"), QStringLiteral("Valoare_Lei_Total")});
    // Read with the full key, number included. A group without articles returns the column names
    // and no rows, and the entry is not queried.
    const ResultSet articles = importDeclarationArticles(firm, group);
    if (articles.isEmpty())
        return out;
    const db::SqlCondition where = dvvGroupWithoutNumber(group).condition(firm.dialect(), QStringLiteral("a"));
    // The sort makes the choice of the first entry repeatable; declarationInvoiceList lists its
    // entries in the same order.
    const ResultSet first = firm.query(
        QStringLiteral("SELECT a.DV_Numar, a.Cod_Furnizor, a.Incoterms_COD, a.Incoterms_Loc FROM Magazie_Antet a")
            + where.where()
            + QStringLiteral(" ORDER BY a.Document_Numar, a.Document_Data, a.Cod_Magazie, a.Cod_Intrare LIMIT 1"),
        where.params);
    const QString number = first.isEmpty() ? QString() : dvvTrimmed(first.value(0, 0));
    // A blank or space-only number becomes Null, so a reader has one case to test for a missing
    // number.
    const QVariant numberValue = number.isEmpty() ? QVariant() : QVariant(number);
    const QString supplier = first.isEmpty() ? QString() : supplierBlock(firm, first.value(0, 1));
    // The outer trim removes the joining space when only one of the two parts is given.
    const QString terms = first.isEmpty() ? QString()
                                          : QStringList{dvvTrimmed(first.value(0, 2)), dvvTrimmed(first.value(0, 3))}
                                                .join(QLatin1Char(' '))
                                                .trimmed();
    for (int i = 0; i < articles.rowCount(); ++i) {
        const auto at = [&](const char* field) { return articles.value(i, QLatin1String(field)); };
        const ArticleLei lei = articleLeiValues(dvvNumber(at("Valoare_Lei")), dvvNumber(at("Valoare_Valuta")),
                                                dvvNumber(at("Curs_Schimb")), dvvNumber(at("Valoare_Transport")),
                                                dvvNumber(at("Valoare_Transport_Curs")), leiDecimals);
        // The article's one currency fills both Moneda and Valoare_Transport_Moneda.
        out.appendRow({numberValue, at("DV_Data"), at("Cod_Vama"), supplier, terms, at("Art_DV"), at("Denumire"),
                       at("Valoare_Valuta"), at("MonedaTransp"), at("Curs_Schimb"), dvvVariant(lei.invoiceLei),
                       at("Valoare_Transport"), at("MonedaTransp"), at("Valoare_Transport_Curs"),
                       dvvVariant(lei.transportLei), dvvVariant(lei.total)});
    }
    return out;
}

QString declarationInvoiceList(const db::Database& firm, const db::DvGroupKey& group)
{
    const db::SqlCondition where = dvvGroupWithoutNumber(group).condition(firm.dialect(), QStringLiteral("a"));
    const ResultSet entries = firm.query(
        QStringLiteral("SELECT a.Document_Numar, a.Document_Data FROM Magazie_Antet a") + where.where()
            + QStringLiteral(" ORDER BY a.Document_Numar, a.Document_Data, a.Cod_Magazie, a.Cod_Intrare"),
        where.params);
    QStringList invoices;
    for (int i = 0; i < entries.rowCount(); ++i) {
        const QString invoice = dvvTrimmed(entries.value(i, 0)) + QStringLiteral(" / ")
            + entries.value(i, 1).toDate().toString(QStringLiteral("dd.MM.yyyy"));
        // Compares the finished text, so entries that differ only in warehouse or entry code give
        // one item, while the same number on two dates gives two. The first occurrence fixes the
        // place in the list.
        if (!invoices.contains(invoice))
            invoices << invoice;
    }
    return invoices.join(QStringLiteral("; "));
}

void registerValueDeclarationProcedures(db::ProcedureRegistry& registry)
{
    using db::ProcedureParameters;
    // Positions count from 0: the number is at 6 and the lei decimals at 7.
    registry.add(QStringLiteral("IMP_DVV_Sursa"), 8, [](const db::Database& firm, ProcedureParameters& p) {
        return valueDeclarationSource(firm, entries::groupKeyParameters(p, 6), p.decimals(7, u"zecimalele lei"));
    });
    registry.add(QStringLiteral("IMP_Return_Lista_Facturi"), 7, [](const db::Database& firm, ProcedureParameters& p) {
        // The answer goes back through parameter 6; the returned result set is empty.
        p.set(6, declarationInvoiceList(firm, entries::groupKeyParameters(p)));
        return ResultSet();
    });
}

} // namespace tarvix::declarations
