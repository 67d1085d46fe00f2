/*
 * Builds the rows that customs declarations are generated from: one header row and a list of
 * articles, for imports read from the entry tables and for exports from the deliveries and their
 * consumption. Each public function runs its queries, computes in optional decimals so that a
 * missing number stays apart from zero, and returns a result set whose column names are fixed
 * here. The import articles are entry lines merged by article number, while the export ones are a
 * row per delivery line or per consumption row. The registration at the end binds these functions
 * to procedure names, decoding positional parameters into keys and supplying the common connection
 * for the headers.
 */
#include "DeclarationProcedures.h"

#include "core/Decimal.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/procedures/ProcedureParameters.h"
#include "database/procedures/ProcedureRegistry.h"
#include "entries/logic/DutyProcedures.h"
#include "session/AppState.h"

#include <QHash>

namespace tarvix::declarations {

using db::Database;
using db::DbError;
using db::DbValue;
using db::ResultSet;

namespace {

// Null becomes an empty optional rather than 0, and the sums and the arithmetic helpers below rely
// on that difference.
std::optional<Decimal> numberIn(const QVariant& value)
{
    if (DbValue::isNull(value))
        return std::nullopt;
    return Decimal::fromVariant(value);
}

// The way back from numberIn: an empty optional is written to a result row as Null, not as 0.
QVariant variantOf(const std::optional<Decimal>& value)
{
    return value ? value->toVariant() : QVariant();
}

// A sum that is missing when any of its terms is, so that a generation names the gap instead of
// declaring a part of a value.
struct StrictSum {
    // The total keeps growing after a gap, but value() no longer shows it: terms 10, Null and 5
    // give Null, not 15. Without any term the sum is 0, which cannot occur below because each
    // article has at least one line.
    Decimal total;
    bool missing = false;
    void add(const QVariant& value)
    {
        const auto n = numberIn(value);
        if (!n)
            missing = true;
        else
            total += *n;
    }
    QVariant value() const { return missing ? QVariant() : total.toVariant(); }
};

// A sum of the terms present, missing when none is (SQL's SUM): the packages.
struct PresentSum {
    // Null terms are skipped: 3, Null and 2 give 5, and Null alone gives Null. A stored 0 counts
    // as present, so it yields 0 and not Null.
    Decimal total;
    bool any = false;
    void add(const QVariant& value)
    {
        if (const auto n = numberIn(value)) {
            total += *n;
            any = true;
        }
    }
    QVariant value() const { return any ? total.toVariant() : QVariant(); }
};

// Names the entry header "a" and its lines "c"; the select list, the condition and the order of
// the article query depend on these aliases. An entry is identified by all four columns, so
// leaving one out would pair lines with foreign headers.
const QString kEntryLineJoin = QStringLiteral(
    " FROM Magazie_Antet a JOIN Magazie_Continut c ON c.Document_Numar = a.Document_Numar AND c.Document_Data = "
    "a.Document_Data AND c.Cod_Magazie = a.Cod_Magazie AND c.Cod_Intrare = a.Cod_Intrare");

// Appended rows are matched to these names by position alone, so a change here needs the same
// change in the appendRow of importDeclarationArticles.
const QStringList kImportArticleFields = {
    QStringLiteral("Art_DV"), QStringLiteral("DV_Data"), QStringLiteral("Cod_Vama"), QStringLiteral("Termen"),
    QStringLiteral("MonedaTransp"), QStringLiteral("Colete"), QStringLiteral("Valoare_Valuta"),
    QStringLiteral("Valoare_Transport"), QStringLiteral("Valoare_Lei"), QStringLiteral("cantitate"),
    QStringLiteral("UM"), QStringLiteral("UM_SUPL"), QStringLiteral("Cod_vamal"), QStringLiteral("Denumire"),
    QStringLiteral("Tara_origine"), QStringLiteral("Brut"), QStringLiteral("Net"), QStringLiteral("Preferinte"),
    QStringLiteral("ASY_Aditional"), QStringLiteral("Curs_Schimb"), QStringLiteral("Valoare_Transport_Curs")};

// The key arrives by value, so clearing the number leaves the caller's key as it was. Both import
// functions go through here and therefore select by the same condition.
db::DvGroupKey withoutNumber(db::DvGroupKey group)
{
    group.DV_Numar.reset();
    return group;
}

// The firm's bank and account from its row of Firme; Null without the common database.
QVariantList firmBank(const Database& common, const QString& fiscalCode)
{
    if (!common.isOpen())
        return {QVariant(), QVariant()};
    const ResultSet firm = common.query(
        QStringLiteral("SELECT Bank_Firma, Accont_No_Firma FROM Firme WHERE Cod_Fiscal = ?"), {fiscalCode});
    // Every path returns two elements, so callers index 0 and 1 without checking the size.
    if (firm.isEmpty())
        return {QVariant(), QVariant()};
    return {firm.value(0, 0), firm.value(0, 1)};
}

// The partner's name, address, postal code, town, country and country code.
QVariantList partnerOf(const Database& firm, const QVariant& code)
{
    const ResultSet partner = firm.query(
        QStringLiteral("SELECT Nume_Partener, Adresa_Partener, CodPostal_Partener, Oras_Partener, Tara_Partener, "
                       "Cod_Tara_Partener FROM Furnizori WHERE Cod_Partener = ?"),
        {code});
    // An unknown partner gives six Nulls, as many as the columns selected. The import header
    // appends the whole list, so a shorter one would shift each later column.
    if (partner.isEmpty())
        return QVariantList(6);
    return partner.row(0);
}

// The nature of the transaction and the mode of payment of an operation kind, from its row of
// FEL_INTRARI_ANTET; Null where the kind or the common database is missing.
QVariantList kindTerms(const Database& common, const QVariant& kind)
{
    if (!common.isOpen() || DbValue::isNull(kind))
        return {QVariant(), QVariant()};
    const ResultSet row = common.query(
        QStringLiteral("SELECT NAT_TRANZ, Plata_COD FROM FEL_INTRARI_ANTET WHERE COD_INTERN = ?"), {kind});
    if (row.isEmpty())
        return {QVariant(), QVariant()};
    return {row.value(0, 0), row.value(0, 1)};
}

// Expects Iesiri_Consum under the alias "k" and brings in its delivery as "a", the alias that the
// declaration's condition and kDeliveryOrder use.
const QString kDeliveryJoin = QStringLiteral(
    " JOIN Iesiri_Antet a ON a.Document_Numar = k.Document_Numar AND a.Document_Data = k.Document_Data AND "
    "a.Cod_Magazie_Sursa = k.Cod_Magazie_Sursa AND a.Cod_Intrare_Sursa = k.Cod_Intrare_Sursa");
// Finds the stock line "l" that a consumption row drew from, by its entry and position. As an
// inner join it leaves out consumption rows without such a line, so they add neither value nor
// weight.
const QString kStockLineJoin = QStringLiteral(
    " JOIN Magazie_Continut l ON l.Document_Numar = k.Consum_Document_Numar AND l.Document_Data = "
    "k.Consum_Document_Data AND l.Cod_Magazie = k.Consum_Cod_Magazie AND l.Cod_Intrare = k.Consum_Cod_Intrare AND "
    "l.Document_Pozitia = k.Consum_Document_Pozitia");
// Shared by the export header and both article lists, so the delivery that the header takes with
// LIMIT 1 is the first in the articles' order too. Callers append further columns after it with a
// comma.
const QString kDeliveryOrder =
    QStringLiteral(" ORDER BY a.Document_Numar, a.Document_Data, a.Cod_Magazie_Sursa, a.Cod_Intrare_Sursa");

// Rule: the part of an entry line that a consumed quantity is: the quantity over the line's base
// quantity (its Cantitate, as every writer stores it); none for a line without one or of 0.
std::optional<Decimal> partOfLine(const QVariant& consumed, const QVariant& baseQuantity)
{
    // Example: 10 consumed from a line of 40 is 0.25, which the callers multiply by the line's
    // value or weights.
    const auto taken = numberIn(consumed);
    const auto base = numberIn(baseQuantity);
    if (!taken || !base || base->isZero())
        return std::nullopt;
    return *taken / *base;
}

// Missing if either factor is, so a gap travels through a chain of calculations instead of turning
// into 0.
std::optional<Decimal> times(const std::optional<Decimal>& a, const std::optional<Decimal>& b)
{
    if (!a || !b)
        return std::nullopt;
    return *a * *b;
}

// A divisor of 0 counts as missing, so an exchange rate or a product quantity of 0 gives no result
// instead of a division by zero.
std::optional<Decimal> over(const std::optional<Decimal>& a, const std::optional<Decimal>& b)
{
    if (!a || !b || b->isZero())
        return std::nullopt;
    return *a / *b;
}

// The labour and the return articles share this layout, matched by position in both appendRow
// calls; columns that one of them does not supply are filled with Null or 0 there.
const QStringList kExportArticleFields = {
    QStringLiteral("DV_Data"), QStringLiteral("Cod_Vama"), QStringLiteral("Valoare_Valuta"),
    QStringLiteral("ValoareMateriale"), QStringLiteral("Valoare_Lei"), QStringLiteral("Curs_Schimb"),
    QStringLiteral("Colete"), QStringLiteral("cantitate"), QStringLiteral("UM"), QStringLiteral("UM_SUPL"),
    QStringLiteral("Cod_vamal"), QStringLiteral("Denumire"), QStringLiteral("Tara_origine"), QStringLiteral("Brutto"),
    QStringLiteral("Netto"), QStringLiteral("Consum_DV_Numar"), QStringLiteral("Consum_DV_Data")};

// The deliveries of an export declaration (alias "a").
db::SqlCondition declarationCondition(const db::DeclarationKey& key)
{
    return key.condition(QStringLiteral("a"));
}

// Reads four consecutive columns starting at first, which must be the delivery's number, date,
// warehouse and entry code in that order. The separator keeps neighbouring parts apart, so "1" and
// "23" do not collide with "12" and "3", and case folding lets texts that differ only in case meet
// under one key.
QString deliveryKeyText(const ResultSet& rows, int row, int first)
{
    QStringList parts;
    for (int i = first; i < first + 4; ++i)
        parts << rows.value(row, i).toString().toCaseFolded();
    return parts.join(QChar(0x1f));
}

} // namespace

ResultSet importDeclarationArticles(const Database& firm, const db::DvGroupKey& group)
{
    const db::SqlCondition where = withoutNumber(group).condition(firm.dialect(), QStringLiteral("a"));
    // The order by article number is what makes the grouping below work, since it only merges
    // neighbouring rows. The remaining columns fix which line comes first and so supplies the
    // descriptive fields.
    const ResultSet lines = firm.query(
        QStringLiteral("SELECT c.Art_DV, a.DV_Data, a.Cod_Vama, a.Termen, a.Moneda, a.Curs_Schimb, c.Colete, "
                       "c.Valoare_Valuta, c.Valoare_Lei, c.Cantitate, c.UM, c.UM_Supl, c.Cod_Vamal, c.Denumire, "
                       "c.Tara_Origine, c.Brut, c.Net, c.Preferinte, c.ASY_Aditional")
            + kEntryLineJoin + where.where()
            + QStringLiteral(" ORDER BY c.Art_DV, c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, "
                             "c.Document_Pozitia"),
        where.params);
    ResultSet articles(kImportArticleFields);
    int i = 0;
    while (i < lines.rowCount()) {
        // One line without an article number stops the whole list, so no declaration is generated
        // with that line silently left out.
        if (DbValue::isNull(lines.value(i, 0)))
            throw DbError(QStringLiteral("IMP_GENERARE_SAD: o pozitie a declaratiei nu are numar de articol; "
                                         "recalculati numerele articolelor."));
        const int article = lines.value(i, 0).toInt();
        PresentSum colete;
        StrictSum currency, lei, quantity, gross, net;
        const int first = i;
        // The Null test is needed besides the comparison, because a Null converts to 0 and would
        // join an article numbered 0. The loop stops at such a line and the outer loop then
        // throws. It also advances i, leaving it at the next article's first line.
        for (; i < lines.rowCount() && !DbValue::isNull(lines.value(i, 0)) && lines.value(i, 0).toInt() == article; ++i) {
            colete.add(lines.value(i, 6));
            currency.add(lines.value(i, 7));
            lei.add(lines.value(i, 8));
            quantity.add(lines.value(i, 9));
            gross.add(lines.value(i, 15));
            net.add(lines.value(i, 16));
        }
        // What cannot be summed, such as the unit, tariff code, description or origin, comes from
        // the article's first line; differing values on later lines are not noticed.
        auto at = [&](int column) { return lines.value(first, column); };
        // Two lines of article 1 with values 100 and 50 and packages 3 and Null give one row with
        // 150 and 3. The transport value is always 0, and the exchange rate of the entry fills
        // both the last two columns.
        articles.appendRow({article, at(1), at(2), at(3), at(4), colete.value(), currency.value(),
                            Decimal().toVariant(), lei.value(), quantity.value(), at(10), at(11), at(12), at(13),
                            at(14), gross.value(), net.value(), at(17), at(18), at(5), at(5)});
    }
    return articles;
}

ResultSet importDeclarationHeader(const Database& firm, const Database& common, const db::DvGroupKey& group,
                                  const QString& fiscalCode)
{
    ResultSet header({QStringLiteral("Nume_Partener"), QStringLiteral("Adresa_Partener"),
                      QStringLiteral("CodPostal_Partener"), QStringLiteral("Oras_Partener"),
                      QStringLiteral("Tara_Partener"), QStringLiteral("Cod_Tara_Partener"), QStringLiteral("Bank_Firma"),
                      QStringLiteral("Accont_No_Firma"), QStringLiteral("Incoterms_COD"),
                      QStringLiteral("Incoterms_Loc"), QStringLiteral("Auto_Nr"), QStringLiteral("Moneda_Cod"),
                      QStringLiteral("NAT_TRANZ"), QStringLiteral("Fel_Op"), QStringLiteral("Regim"),
                      QStringLiteral("Plata_COD"), QStringLiteral("EUR1_Nr"), QStringLiteral("Doc_Transport"),
                      QStringLiteral("DV_Data")});
    const db::SqlCondition where = withoutNumber(group).condition(firm.dialect(), QStringLiteral("a"));
    const ResultSet entry = firm.query(
        QStringLiteral("SELECT a.Cod_Furnizor, a.Incoterms_COD, a.Incoterms_Loc, a.Auto_Nr, a.Moneda, a.Fel_Op, "
                       "a.Regim, a.EUR1_Nr, a.Doc_Transport, a.DV_Data, a.Fel_Import FROM Magazie_Antet a")
            + where.where()
            + QStringLiteral(" ORDER BY a.Document_Numar, a.Document_Data, a.Cod_Magazie, a.Cod_Intrare LIMIT 1"),
        where.params);
    // No entry gives a result set with its columns but no row, which a caller must tell apart from
    // a row of Nulls.
    if (entry.isEmpty())
        return header;
    const auto e = [&](int column) { return entry.value(0, column); };
    const QVariantList bank = firmBank(common, fiscalCode);
    const QVariantList partner = partnerOf(firm, e(0));
    // The nature of the transaction and the payment are those of the group's kind.
    const QVariantList terms = kindTerms(common, e(10));
    // The partner's six values come first and the rest follows in the order of the header's
    // columns, so the chain below must keep to that order.
    QVector<QVariant> row(partner.begin(), partner.end());
    row << bank.at(0) << bank.at(1) << e(1) << e(2) << e(3) << e(4) << terms.at(0) << e(5) << e(6) << terms.at(1)
        << e(7) << e(8) << e(9);
    header.appendRow(row);
    return header;
}

ResultSet exportDeclarationHeader(const Database& firm, const Database& common, const db::DeclarationKey& declaration,
                                  const QString& fiscalCode)
{
    ResultSet header({QStringLiteral("Nume_Partener"), QStringLiteral("Adresa_Partener"),
                      QStringLiteral("CodPostal_Partener"), QStringLiteral("Oras_Partener"),
                      QStringLiteral("Tara_Partener"), QStringLiteral("Bank_Firma"), QStringLiteral("Accont_No_Firma"),
                      QStringLiteral("Moneda_Cod"), QStringLiteral("NAT_TRANZ"), QStringLiteral("Fel_Op"),
                      QStringLiteral("Regim"), QStringLiteral("Plata_COD")});
    const db::SqlCondition where = declarationCondition(declaration);
    // Validat is not tested here, unlike in the article queries, so a header can exist for a
    // declaration whose article list is empty.
    const ResultSet delivery = firm.query(
        QStringLiteral("SELECT a.Cod_Destinatar, a.Moneda, a.Fel_Op, a.Regim, a.Fel_Import FROM Iesiri_Antet a")
            + where.where()
            + kDeliveryOrder + QStringLiteral(" LIMIT 1"),
        where.params);
    if (delivery.isEmpty())
        return header;
    const QVariantList partner = partnerOf(firm, delivery.value(0, 0));
    const QVariantList bank = firmBank(common, fiscalCode);
    // The nature of the transaction and the payment are those of the delivery's kind.
    const QVariantList terms = kindTerms(common, delivery.value(0, 4));
    // Only five of the partner's six values are used, as this header has no country code column,
    // unlike the import one.
    header.appendRow({partner.at(0), partner.at(1), partner.at(2), partner.at(3), partner.at(4), bank.at(0), bank.at(1),
                      delivery.value(0, 1), terms.at(0), delivery.value(0, 2), delivery.value(0, 3), terms.at(1)});
    return header;
}

ResultSet exportLabourArticles(const Database& firm, const db::DeclarationKey& declaration)
{
    const db::SqlCondition where = declarationCondition(declaration);
    // Restricts the articles to deliveries whose Validat is set and not 0. It starts with AND, so
    // it can only follow a condition that already opened the WHERE clause.
    const QString closed = QStringLiteral(" AND a.Validat IS NOT NULL AND a.Validat <> 0");
    // The materials in lei of each delivery's products, from its consumption rows.
    const ResultSet consumed = firm.query(
        QStringLiteral("SELECT k.Document_Numar, k.Document_Data, k.Cod_Magazie_Sursa, k.Cod_Intrare_Sursa, "
                       "k.PF_Obtinut_Cod_MA_PF, k.Consum_Cantitate, l.Valoare_Lei, l.Cantitate, "
                       "k.Consum_Cantitate_Rebuturi FROM Iesiri_Consum k")
            + kDeliveryJoin + kStockLineJoin + where.where() + closed,
        where.params);
    QHash<QString, Decimal> materialsLei;
    for (int i = 0; i < consumed.rowCount(); ++i) {
        // What the stock gave: the quantity and its waste.
        const Decimal taken =
            numberIn(consumed.value(i, 5)).value_or(Decimal()) + numberIn(consumed.value(i, 8)).value_or(Decimal());
        // With 8 consumed and 2 wasted from a line of 40 worth 200 lei, the part is 10 / 40 = 0.25
        // and the material costs 50 lei.
        const auto part = partOfLine(taken.toVariant(), consumed.value(i, 7));
        const auto lei = times(part, numberIn(consumed.value(i, 6)));
        // Adds up per delivery and finished product, since one product usually consumes several
        // materials. A row whose value cannot be computed adds 0, so materials are never reported
        // as missing, unlike the strict import sums.
        materialsLei[deliveryKeyText(consumed, i, 0) + QChar(0x1f) + consumed.value(i, 4).toString().toCaseFolded()] +=
            lei.value_or(Decimal());
    }
    // The left join keeps a product that has no row in MA_PF; its net weight is then Null and so
    // are both weights of the article. The first four columns must stay the delivery's key,
    // because productKey reads them from column 0.
    const ResultSet lines = firm.query(
        QStringLiteral("SELECT a.Document_Numar, a.Document_Data, a.Cod_Magazie_Sursa, a.Cod_Intrare_Sursa, a.DV_Data, "
                       "a.Cod_vama, a.Curs_Schimb, c.Cod_MA_PF, c.Cod_Vamal, c.Denumire, c.Tara_Origine, c.Cantitate, "
                       "c.UM, c.UM_Supl, c.Valoare_Valuta, m.Greutate_Neta FROM Iesiri_Antet a JOIN Iesiri_Continut c "
                       "ON c.Document_Numar = a.Document_Numar AND c.Document_Data = a.Document_Data AND "
                       "c.Cod_Magazie_Sursa = a.Cod_Magazie_Sursa AND c.Cod_Intrare_Sursa = a.Cod_Intrare_Sursa "
                       "LEFT JOIN MA_PF m ON m.Cod_MA_PF = c.Cod_MA_PF")
            + where.where() + closed + kDeliveryOrder + QStringLiteral(", c.Pozitia"),
        where.params);
    // Each product's quantity in its delivery, to share its materials over its lines.
    QHash<QString, Decimal> productQuantity;
    // Must build the same text as the key of materialsLei, delivery first and then the product
    // code folded; otherwise the lookup finds nothing and the materials become 0.
    auto productKey = [&](int i) {
        return deliveryKeyText(lines, i, 0) + QChar(0x1f) + lines.value(i, 7).toString().toCaseFolded();
    };
    // This pass has to finish before any article is built, because a product may stand on several
    // lines of a delivery and each share needs the full quantity.
    for (int i = 0; i < lines.rowCount(); ++i)
        productQuantity[productKey(i)] += numberIn(lines.value(i, 11)).value_or(Decimal());
    ResultSet articles(kExportArticleFields);
    for (int i = 0; i < lines.rowCount(); ++i) {
        const auto rate = numberIn(lines.value(i, 6));
        const auto quantity = numberIn(lines.value(i, 11));
        const auto labour = numberIn(lines.value(i, 14));
        const QString key = productKey(i);
        // Materials of 50 lei for a product on lines of 3 and 7 pieces are shared as 3 * 50 / 10 =
        // 15 and 7 * 50 / 10 = 35, so the lines together carry the whole sum once. A product
        // without consumption gets 0.
        const auto share = over(times(quantity, materialsLei.value(key)), productQuantity.value(key));
        const Decimal materials = share.value_or(Decimal());
        const auto materialsCurrency = over(materials, rate);
        // The labour value is in the delivery's currency and the materials are in lei: 20 at a
        // rate of 5 with 15 lei of materials gives 115. Without the labour value or the rate the
        // result is Null, even when the materials are known.
        const auto lei = labour && rate ? std::optional<Decimal>(*labour * *rate + materials) : std::nullopt;
        const auto netto = times(quantity, numberIn(lines.value(i, 15)));
        // Materials of 0 are written as 0 even without a rate, whereas other amounts need one and
        // become Null without it. The gross weight column repeats the net weight, quantity times
        // the product's unit weight, and packages and the consumed declaration stay Null.
        articles.appendRow({lines.value(i, 4), lines.value(i, 5), lines.value(i, 14),
                            materials.isZero() ? Decimal().toVariant() : variantOf(materialsCurrency), variantOf(lei),
                            lines.value(i, 6), QVariant(), lines.value(i, 11), lines.value(i, 12), lines.value(i, 13),
                            lines.value(i, 8), lines.value(i, 9), lines.value(i, 10), variantOf(netto), variantOf(netto),
                            QVariant(), QVariant()});
    }
    return articles;
}

ResultSet exportReturnArticles(const Database& firm, const db::DeclarationKey& declaration)
{
    const db::SqlCondition where = declarationCondition(declaration);
    // One article per consumption row, with no merging of equal materials; k.ID settles the order
    // within a delivery.
    const ResultSet rows = firm.query(
        QStringLiteral("SELECT a.DV_Data, a.Cod_vama, a.Curs_Schimb, k.Consum_Cod_MA_PF, k.Consum_Denumire, "
                       "k.Consum_UM, k.Consum_Cantitate, k.Consum_DV_Numar, k.Consum_DV_Data, l.Cod_Vamal, "
                       "l.Tara_Origine, l.UM_Supl, l.Valoare_Lei, l.Brut, l.Net, l.Cantitate FROM Iesiri_Consum k")
            + kDeliveryJoin + kStockLineJoin + where.where()
            + QStringLiteral(" AND a.Validat IS NOT NULL AND a.Validat <> 0") + kDeliveryOrder
            + QStringLiteral(", k.ID"),
        where.params);
    ResultSet articles(kExportArticleFields);
    for (int i = 0; i < rows.rowCount(); ++i) {
        // The part comes from the consumed quantity alone, the same figure that the article shows
        // as its quantity.
        const auto part = partOfLine(rows.value(i, 6), rows.value(i, 15));
        const auto lei = times(part, numberIn(rows.value(i, 12)));
        // Drawing 10 from a line of 40 worth 200 lei and weighing 80 net gives 50 lei and 20 net;
        // at a rate of 5 the materials are 10 in currency. The currency value itself is 0, as the
        // goods carry no labour. A missing base quantity leaves value and weights Null instead of
        // 0.
        articles.appendRow({rows.value(i, 0), rows.value(i, 1), Decimal().toVariant(),
                            variantOf(over(lei, numberIn(rows.value(i, 2)))), variantOf(lei), rows.value(i, 2),
                            QVariant(), rows.value(i, 6), rows.value(i, 5), rows.value(i, 11), rows.value(i, 9),
                            rows.value(i, 4), rows.value(i, 10), variantOf(times(part, numberIn(rows.value(i, 13)))),
                            variantOf(times(part, numberIn(rows.value(i, 14)))), rows.value(i, 7), rows.value(i, 8)});
    }
    return articles;
}

void registerDeclarationProcedures(db::ProcedureRegistry& registry)
{
    using db::ProcedureParameters;
    // Both import article names below run this same function, so a change to it affects the two
    // procedures alike.
    auto articles = [](const Database& firm, ProcedureParameters& p) {
        return importDeclarationArticles(firm, entries::groupKeyParameters(p));
    };
    registry.add(QStringLiteral("IMP_GENERARE_SAD"), 6, articles);
    registry.add(QStringLiteral("IMP_GENERARE_SAD_Detaliu"), 6, articles);
    // The fiscal code sits at index 6, behind the parameters of the group key, and 7 is the
    // matching parameter count. The common connection is looked up on each call and not at
    // registration, so its state at that moment decides whether bank and payment terms are filled.
    registry.add(QStringLiteral("IMP_SAD_Antet"), 7, [](const Database& firm, ProcedureParameters& p) {
        return importDeclarationHeader(firm, AppState::instance().CommonConnection, entries::groupKeyParameters(p),
                                       p.text(6));
    });
    // Declaration number, date and a third text are read from positions 0 to 2, the same for all
    // three export procedures, so their callers must pass them in this order.
    auto declarationOf = [](const ProcedureParameters& p) {
        return db::DeclarationKey{p.requiredText(0, u"numarul declaratiei"), p.date(1, u"data declaratiei"), p.text(2)};
    };
    // declarationOf is captured by value because the registered function is called after this one
    // has returned, when a reference to the local would dangle.
    registry.add(QStringLiteral("EXP_SAD_Antet"), 4, [declarationOf](const Database& firm, ProcedureParameters& p) {
        return exportDeclarationHeader(firm, AppState::instance().CommonConnection, declarationOf(p), p.text(3));
    });
    registry.add(QStringLiteral("EXP_Generare_SAD_Lohn"), 3, [declarationOf](const Database& firm, ProcedureParameters& p) {
        return exportLabourArticles(firm, declarationOf(p));
    });
    registry.add(QStringLiteral("EXP_Generare_SAD_Retur"), 3, [declarationOf](const Database& firm, ProcedureParameters& p) {
        return exportReturnArticles(firm, declarationOf(p));
    });
}

} // namespace tarvix::declarations
