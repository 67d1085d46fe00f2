/*
 * Builds the data of two period registers, packaging and goods received from other member states,
 * each as a main report and a sub-report. A registered procedure checks its two period dates and
 * passes them to the matching reader. The main report and its sub-report draw on the same query or
 * the same filter, so their rows belong together. Sums are made in memory: rows are matched
 * through a text key built from the first columns of a query, which makes the column order of the
 * SELECT texts part of the logic.
 */
#include "RegisterData.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/procedures/ProcedureRegistry.h"
#include "core/Decimal.h"

#include <QHash>

namespace tarvix::reports {

using db::Database;
using db::DbError;
using db::DbValue;
using db::ResultSet;

namespace {

// A four-digit heading and the material name printed for it. The same table supplies the SQL
// filter and the material column, so a heading added here takes effect in both.
struct PackagingHeading {
    const char* heading;
    const char* material;
};

// Articles for the conveyance or packing of goods, by heading of the combined nomenclature.
constexpr PackagingHeading kPackagingHeadings[] = {
    {"3923", "Plastic"}, {"4415", "Lemn"},         {"4819", "Hartie si carton"}, {"6305", "Textile"},
    {"7010", "Sticla"},  {"7310", "Fier si otel"}, {"7612", "Aluminiu"},
};

// Member states of the European Union but Romania (Greece under both of its codes).
constexpr const char* kOtherMemberStates[] = {"AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "EL",
                                              "ES", "FI", "FR", "GR", "HR", "HU", "IE", "IT", "LT",
                                              "LU", "LV", "MT", "NL", "PL", "PT", "SE", "SI", "SK"};

// These names serve both for registration and in the error messages about a bad period.
const QString kPackagingIn = QStringLiteral("REP_Ambalaje_IN");
const QString kPackagingOut = QStringLiteral("REP_Ambalaje_OUT");
const QString kGoodsReceived = QStringLiteral("REP_UE_Reg_Bunuri_Primite");
const QString kGoodsReceivedLines = QStringLiteral("REP_UE_Reg_Bunuri_Primite_SUB");

// Keeps a missing number apart from 0, so each caller decides whether a Null counts as nothing in
// a sum or stays blank in a row.
std::optional<Decimal> registerNumber(const QVariant& value)
{
    return DbValue::isNull(value) ? std::nullopt : Decimal::fromVariant(value);
}

// The way back: a missing quantity becomes an empty cell, not 0.
QVariant quantityValue(const std::optional<Decimal>& quantity)
{
    return quantity ? quantity->toVariant() : QVariant();
}

// A period's date: a date or its ISO text; anything else is refused with the procedure's name.
QDate periodDate(const QString& procedure, const QVariant& value, const QString& which)
{
    // The date starts invalid, so Null, which enters none of the branches, is refused by the check
    // below.
    QDate date;
    if (value.typeId() == QMetaType::QDate)
        date = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        date = value.toDateTime().date();
    else if (!DbValue::isNull(value))
        date = QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
    if (!date.isValid())
        throw DbError(QStringLiteral("%1: %2 perioadei lipseste sau nu este o data (\"%3\").")
                          .arg(procedure, which, DbValue::isNull(value) ? QString() : value.toString()));
    return date;
}

// Wraps a period reader as a registry procedure. The name is captured by value because the
// procedure outlives this call. The start date is checked first, so when both are bad the message
// speaks of the start.
db::ProcedureRegistry::Procedure periodProcedure(const QString& name,
                                                 ResultSet (*read)(const Database&, const QDate&, const QDate&))
{
    return [name, read](const Database& firm, QVariantList& params) {
        const QDate start = periodDate(name, params.value(0), QStringLiteral("Data de inceput a"));
        const QDate end = periodDate(name, params.value(1), QStringLiteral("Data de sfarsit a"));
        return read(firm, start, end);
    };
}

// Text for an SQL IN list: 3 gives "?, ?, ?". The count must equal the number of values bound for
// that list.
QString placeholders(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

// The values for the heading list, one for each question mark that placeholders makes from the
// same count.
QVariantList headingParams()
{
    QVariantList params;
    for (const QString& heading : packagingHeadings())
        params.append(heading);
    return params;
}

// The consumption rows of packaging stock lines whose delivery lies in the period, with the
// stock line's key first.
ResultSet packagingConsumption(const Database& firm, const QDate& start, const QDate& end)
{
    const QVariantList headings = headingParams();
    // Binding is by position: the two dates stand before the heading list in this WHERE clause, so
    // they come first here.
    QVariantList params = {start, end};
    params += headings;
    // Callers read the columns by number: 0 to 4 are the stock line's key, as lineKeyText expects,
    // 5 to 9 describe the delivery and its product, 10 and 11 are the incorporated and waste
    // quantities. The stock line is joined because its customs code decides whether the row is
    // packaging. Both period limits are inclusive.
    return firm.query(
        QStringLiteral("SELECT c.Consum_Document_Numar, c.Consum_Document_Data, c.Consum_Cod_Magazie, "
                       "c.Consum_Cod_Intrare, c.Consum_Document_Pozitia, d.Document_Numar, d.Document_Data, "
                       "d.DV_Numar, d.DV_Data, c.PF_Obtinut_Cod_MA_PF, c.Consum_Cantitate, c.Consum_Cantitate_Rebuturi "
                       "FROM Iesiri_Consum c "
                       "JOIN Iesiri_Antet d ON d.Document_Numar = c.Document_Numar AND d.Document_Data = "
                       "c.Document_Data AND d.Cod_Magazie_Sursa = c.Cod_Magazie_Sursa AND d.Cod_Intrare_Sursa = "
                       "c.Cod_Intrare_Sursa "
                       "JOIN Magazie_Continut l ON l.Document_Numar = c.Consum_Document_Numar AND l.Document_Data = "
                       "c.Consum_Document_Data AND l.Cod_Magazie = c.Consum_Cod_Magazie AND l.Cod_Intrare = "
                       "c.Consum_Cod_Intrare AND l.Document_Pozitia = c.Consum_Document_Pozitia "
                       "WHERE d.Document_Data >= ? AND d.Document_Data <= ? AND SUBSTR(l.Cod_Vamal, 1, 4) IN (%1) "
                       "ORDER BY d.Document_Data, d.Document_Numar, c.Consum_Document_Data, c.Consum_Document_Numar, "
                       "c.Consum_Document_Pozitia, c.ID")
            .arg(placeholders(headings.size())),
        params);
}

// A stock line's key as one text, for matching the consumption rows to their line.
QString lineKeyText(const ResultSet& rows, int row)
{
    // Works on any result whose first five columns are number, date, warehouse, entry code and
    // position. The date is rewritten in ISO form and the other parts in upper case, so the same
    // key read by two queries gives the same text.
    QStringList parts;
    for (int c = 0; c < 5; ++c) {
        const QVariant v = rows.value(row, c);
        parts.append(c == 1 ? DbValue::toDate(v).toString(Qt::ISODate) : v.toString().toUpper());
    }
    // A control character separates the parts, so that "A", "BC" and "AB", "C" give different
    // keys.
    return parts.join(QChar(0x1f));
}

std::optional<Decimal> consumedQuantity(const ResultSet& consumption, int row)
{
    const auto used = registerNumber(consumption.value(row, 10));
    const auto waste = registerNumber(consumption.value(row, 11));
    // Without either quantity the result is missing, not 0. With one of them the other counts as
    // 0: 12.5 incorporated and no waste gives 12.5.
    if (!used && !waste)
        return std::nullopt;
    return used.value_or(Decimal()) + waste.value_or(Decimal());
}

} // namespace

QStringList packagingHeadings()
{
    QStringList out;
    for (const PackagingHeading& h : kPackagingHeadings)
        out.append(QString::fromLatin1(h.heading));
    return out;
}

// Only the first four characters decide: " 39231000" is trimmed and cut to "3923", which gives
// "Plastic". A shorter code or an unlisted heading gives no material.
std::optional<QString> packagingMaterial(const QString& customsCode)
{
    const QString heading = customsCode.trimmed().left(4);
    for (const PackagingHeading& h : kPackagingHeadings)
        if (heading == QLatin1String(h.heading))
            return QString::fromLatin1(h.material);
    return std::nullopt;
}

QStringList otherMemberStates()
{
    QStringList out;
    for (const char* code : kOtherMemberStates)
        out.append(QString::fromLatin1(code));
    return out;
}

// Case and outer spaces do not matter: " de " is accepted. An empty code and "RO" are not in the
// list and give false.
bool isOtherMemberState(const QString& countryCode)
{
    return otherMemberStates().contains(countryCode.trimmed().toUpper());
}

// Rule: the packaging register lists every packaging stock line received in the period or
// delivered in it (by the delivery's date). Cantitate_Intrata is the line's base quantity when
// its entry's date lies in the period, else 0; Cantitate_Iesita the sum of what the period's
// deliveries took from it, incorporated and waste together.
ResultSet packagingReceived(const Database& firm, const QDate& start, const QDate& end)
{
    // The deliveries are added up before the lines are read, so each line can fetch its total by
    // key in one step.
    const ResultSet consumption = packagingConsumption(firm, start, end);
    QHash<QString, Decimal> delivered;
    for (int r = 0; r < consumption.rowCount(); ++r)
        delivered[lineKeyText(consumption, r)] += consumedQuantity(consumption, r).value_or(Decimal());

    // Here the heading list stands first in the WHERE clause, the reverse of packagingConsumption,
    // so the headings are bound before the dates.
    const QVariantList headings = headingParams();
    QVariantList params = headings;
    // The period is bound twice, once for the entry's own date and once for the delivery date
    // inside EXISTS.
    params += QVariantList{start, end, start, end};
    // EXISTS keeps one row for each stock line however many deliveries took from it; a join would
    // repeat the line, and its received quantity with it. The first five columns are again the key
    // that lineKeyText reads.
    const ResultSet lines = firm.query(
        QStringLiteral(
            "SELECT h.Document_Numar, h.Document_Data, h.Cod_Magazie, h.Cod_Intrare, l.Document_Pozitia, l.Cod_MA_PF, "
            "l.Denumire, l.Cod_Vamal, l.UM, h.DV_Numar, h.DV_Data, l.Cantitate "
            "FROM Magazie_Antet h JOIN Magazie_Continut l ON l.Document_Numar = h.Document_Numar AND "
            "l.Document_Data = h.Document_Data AND l.Cod_Magazie = h.Cod_Magazie AND l.Cod_Intrare = h.Cod_Intrare "
            "WHERE SUBSTR(l.Cod_Vamal, 1, 4) IN (%1) AND ((h.Document_Data >= ? AND h.Document_Data <= ?) OR EXISTS "
            "(SELECT 1 FROM Iesiri_Consum c JOIN Iesiri_Antet d ON d.Document_Numar = c.Document_Numar AND "
            "d.Document_Data = c.Document_Data AND d.Cod_Magazie_Sursa = c.Cod_Magazie_Sursa AND "
            "d.Cod_Intrare_Sursa = c.Cod_Intrare_Sursa WHERE c.Consum_Document_Numar = l.Document_Numar AND "
            "c.Consum_Document_Data = l.Document_Data AND c.Consum_Cod_Magazie = l.Cod_Magazie AND "
            "c.Consum_Cod_Intrare = l.Cod_Intrare AND c.Consum_Document_Pozitia = l.Document_Pozitia AND "
            "d.Document_Data >= ? AND d.Document_Data <= ?)) "
            "ORDER BY h.Document_Data, h.Document_Numar, h.Cod_Magazie, h.Cod_Intrare, l.Document_Pozitia")
            .arg(placeholders(headings.size())),
        params);

    ResultSet out({QStringLiteral("Material"), QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                   QStringLiteral("Cod_Magazie"), QStringLiteral("Cod_Intrare"), QStringLiteral("Document_Pozitia"),
                   QStringLiteral("Cod_MA_PF"), QStringLiteral("Denumire"), QStringLiteral("Cod_Vamal"),
                   QStringLiteral("UM"), QStringLiteral("DV_Numar"), QStringLiteral("DV_Data"),
                   QStringLiteral("Cantitate_Intrata"), QStringLiteral("Cantitate_Iesita")});
    out.reserve(lines.rowCount());
    for (int r = 0; r < lines.rowCount(); ++r) {
        // A line received before the period is listed because of its deliveries. For a March
        // report, 100 pieces received in February, of which March deliveries took 30 incorporated
        // and 2 as waste, show 0 received and 32 delivered.
        const QDate received = DbValue::toDate(lines.value(r, 1));
        const bool inPeriod = received >= start && received <= end;
        const Decimal in = inPeriod ? registerNumber(lines.value(r, 11)).value_or(Decimal()) : Decimal();
        // The values follow the column list above by position. A line without deliveries in the
        // period is absent from the hash, and the lookup then gives a default decimal, so its
        // delivered quantity is 0.
        out.appendRow({packagingMaterial(lines.value(r, 7).toString()).value_or(QString()), lines.value(r, 0), received,
                       lines.value(r, 2), lines.value(r, 3), lines.value(r, 4), lines.value(r, 5), lines.value(r, 6),
                       lines.value(r, 7), lines.value(r, 8), lines.value(r, 9), DbValue::toDate(lines.value(r, 10)),
                       in.toVariant(), delivered.value(lineKeyText(lines, r)).toVariant()});
    }
    return out;
}

// The sub-report of the packaging register: each consumption row of the period's deliveries
// on a packaging stock line, under the line's key (Cantitate = incorporated + waste).
ResultSet packagingDelivered(const Database& firm, const QDate& start, const QDate& end)
{
    // This is the query that packagingReceived sums, so the rows under one key add up to that
    // line's Cantitate_Iesita.
    const ResultSet consumption = packagingConsumption(firm, start, end);
    ResultSet out({QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"), QStringLiteral("Cod_Magazie"),
                   QStringLiteral("Cod_Intrare"), QStringLiteral("Document_Pozitia"), QStringLiteral("Iesire_Numar"),
                   QStringLiteral("Iesire_Data"), QStringLiteral("DV_Numar"), QStringLiteral("DV_Data"),
                   QStringLiteral("Cod_PF"), QStringLiteral("Cantitate")});
    out.reserve(consumption.rowCount());
    // A row with neither quantity keeps an empty cell here, although it counts 0 in the main
    // report's sum.
    for (int r = 0; r < consumption.rowCount(); ++r)
        out.appendRow({consumption.value(r, 0), DbValue::toDate(consumption.value(r, 1)), consumption.value(r, 2),
                       consumption.value(r, 3), consumption.value(r, 4), consumption.value(r, 5),
                       DbValue::toDate(consumption.value(r, 6)), consumption.value(r, 7),
                       DbValue::toDate(consumption.value(r, 8)), consumption.value(r, 9),
                       quantityValue(consumedQuantity(consumption, r))});
    return out;
}

namespace {

// The entries of the period whose supplier's country is another member state, with the
// supplier's name and country.
ResultSet memberStateEntries(const Database& firm, const QDate& start, const QDate& end)
{
    // The dates come before the states because the SQL compares the period first.
    QVariantList params = {start, end};
    const QStringList states = otherMemberStates();
    for (const QString& s : states)
        params.append(s);
    // The country is trimmed and put in upper case in SQL, the same treatment isOtherMemberState
    // gives a code. The supplier join is an inner one, so an entry whose supplier code is not in
    // Furnizori is not listed.
    return firm.query(
        QStringLiteral("SELECT h.Document_Numar, h.Document_Data, h.Cod_Magazie, h.Cod_Intrare, h.Cod_Furnizor, "
                       "f.Nume_Partener, UPPER(TRIM(f.Cod_Tara_Partener)), h.Doc_Transport, h.DV_Numar, h.DV_Data, "
                       "h.Moneda FROM Magazie_Antet h JOIN Furnizori f ON f.Cod_Partener = h.Cod_Furnizor "
                       "WHERE h.Document_Data >= ? AND h.Document_Data <= ? AND UPPER(TRIM(f.Cod_Tara_Partener)) IN "
                       "(%1) ORDER BY h.Document_Data, h.Document_Numar, h.Cod_Magazie, h.Cod_Intrare")
            .arg(placeholders(states.size())),
        params);
}

// The lines of those entries, in entry and position order.
ResultSet memberStateLines(const Database& firm, const QDate& start, const QDate& end)
{
    QVariantList params = {start, end};
    const QStringList states = otherMemberStates();
    for (const QString& s : states)
        params.append(s);
    // The period and country filter must stay the same as in memberStateEntries; otherwise lines
    // would appear without an entry, or an entry's value would miss lines. Columns 0 to 4 form the
    // line key and column 10 is the value summed by goodsReceivedEntries.
    return firm.query(
        QStringLiteral("SELECT l.Document_Numar, l.Document_Data, l.Cod_Magazie, l.Cod_Intrare, l.Document_Pozitia, "
                       "l.Cod_MA_PF, l.Denumire, l.Cod_Vamal, l.UM, l.Cantitate, l.Valoare_Valuta, l.Net FROM "
                       " Magazie_Antet h JOIN Furnizori f ON f.Cod_Partener = "
                       "h.Cod_Furnizor JOIN Magazie_Continut l ON l.Document_Numar = h.Document_Numar AND "
                       "l.Document_Data = h.Document_Data AND l.Cod_Magazie = h.Cod_Magazie AND l.Cod_Intrare = "
                       "h.Cod_Intrare WHERE h.Document_Data >= ? AND h.Document_Data <= ? AND "
                       "UPPER(TRIM(f.Cod_Tara_Partener)) IN (%1) ORDER BY h.Document_Data, h.Document_Numar, "
                       "h.Cod_Magazie, h.Cod_Intrare, l.Document_Pozitia")
            .arg(placeholders(states.size())),
        params);
}

} // namespace

// Rule: the register of goods received lists, one row each, the entries dated in the period
// whose supplier's country is another member state (isOtherMemberState), numbered from 1 in
// date and number order; an entry's value (Valoare_Valuta, in its currency) is the sum of its
// lines' values, a line without a value counting 0.
ResultSet goodsReceivedEntries(const Database& firm, const QDate& start, const QDate& end)
{
    // Entries and lines are read apart, so an entry without lines still gets its row, with the
    // value 0.
    const ResultSet entries = memberStateEntries(firm, start, end);
    const ResultSet lines = memberStateLines(firm, start, end);
    QHash<QString, Decimal> values;
    // The first four parts of the line key identify the entry; dropping the fifth, the position,
    // gathers its lines under one sum. Lines of 100, Null and 50.5 give 150.5.
    for (int r = 0; r < lines.rowCount(); ++r)
        values[lineKeyText(lines, r).section(QChar(0x1f), 0, 3)] +=
            registerNumber(lines.value(r, 10)).value_or(Decimal());

    ResultSet out({QStringLiteral("Nr_Crt"), QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                   QStringLiteral("Cod_Magazie"), QStringLiteral("Cod_Intrare"), QStringLiteral("Cod_Furnizor"),
                   QStringLiteral("Nume_Furnizor"), QStringLiteral("Tara"), QStringLiteral("Doc_Transport"),
                   QStringLiteral("DV_Numar"), QStringLiteral("DV_Data"), QStringLiteral("Moneda"),
                   QStringLiteral("Valoare_Valuta")});
    out.reserve(entries.rowCount());
    for (int r = 0; r < entries.rowCount(); ++r) {
        // The key is built by hand because the fifth column of this query is the supplier, not a
        // position. Date form, upper case and separator must match lineKeyText, or no value would
        // be found and the entry would show 0.
        QStringList key;
        for (int c = 0; c < 4; ++c)
            key.append(c == 1 ? DbValue::toDate(entries.value(r, c)).toString(Qt::ISODate)
                              : entries.value(r, c).toString().toUpper());
        // The running number follows the query's sort order and starts again at 1 on every call.
        out.appendRow({r + 1, entries.value(r, 0), DbValue::toDate(entries.value(r, 1)), entries.value(r, 2),
                       entries.value(r, 3), entries.value(r, 4), entries.value(r, 5), entries.value(r, 6),
                       entries.value(r, 7), entries.value(r, 8), DbValue::toDate(entries.value(r, 9)),
                       entries.value(r, 10), values.value(key.join(QChar(0x1f))).toVariant()});
    }
    return out;
}

// The sub-report of the register of goods received: the lines of its entries, each with its
// base quantity (Cantitate, as every writer stores it), value and net mass.
ResultSet goodsReceivedLines(const Database& firm, const QDate& start, const QDate& end)
{
    // Reads the lines with the same period and country filter as the main register. Missing
    // quantities, values and masses stay empty here, while the entry's sum counts a missing value
    // as 0.
    const ResultSet lines = memberStateLines(firm, start, end);
    ResultSet out({QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"), QStringLiteral("Cod_Magazie"),
                   QStringLiteral("Cod_Intrare"), QStringLiteral("Document_Pozitia"), QStringLiteral("Cod_MA_PF"),
                   QStringLiteral("Denumire"), QStringLiteral("Cod_Vamal"), QStringLiteral("UM"),
                   QStringLiteral("Cantitate"), QStringLiteral("Valoare_Valuta"), QStringLiteral("Net")});
    out.reserve(lines.rowCount());
    for (int r = 0; r < lines.rowCount(); ++r)
        out.appendRow(
            {lines.value(r, 0), DbValue::toDate(lines.value(r, 1)), lines.value(r, 2), lines.value(r, 3),
             lines.value(r, 4), lines.value(r, 5), lines.value(r, 6), lines.value(r, 7), lines.value(r, 8),
             quantityValue(registerNumber(lines.value(r, 9))), quantityValue(registerNumber(lines.value(r, 10))),
             quantityValue(registerNumber(lines.value(r, 11)))});
    return out;
}

// Each procedure takes two parameters, the start and then the end of the period. The name is given
// twice, once to register it and once for periodProcedure to quote in its errors, and the two
// should stay equal.
void registerRegisterProcedures(db::ProcedureRegistry& registry)
{
    registry.add(kPackagingIn, 2, periodProcedure(kPackagingIn, packagingReceived));
    registry.add(kPackagingOut, 2, periodProcedure(kPackagingOut, packagingDelivered));
    registry.add(kGoodsReceived, 2, periodProcedure(kGoodsReceived, goodsReceivedEntries));
    registry.add(kGoodsReceivedLines, 2, periodProcedure(kGoodsReceivedLines, goodsReceivedLines));
}

} // namespace tarvix::reports
