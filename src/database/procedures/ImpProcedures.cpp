#include "ImpProcedures.h"

#include "ProcedureRegistry.h"
#include "core/Decimal.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"

#include <QRegularExpression>

namespace tarvix::db {

namespace {

// The preference code of the conventional duty, levied when no preference applies.
const QString kConventional = QStringLiteral("100");
const QString kExempt = QStringLiteral("EX");

std::optional<Decimal> decimalOf(const QVariant& value)
{
    if (DbValue::isNull(value))
        return std::nullopt;
    const auto number = Decimal::fromVariant(value);
    if (!number)
        throw DbError(QStringLiteral("SP_IMP_Taxare_Tarif: valoarea \"%1\" din tarif nu este un numar.")
                          .arg(value.toString()));
    return number;
}

// A rate in point notation without trailing zeros ("12", "9.6").
QString rateText(const Decimal& rate)
{
    return rate.toShortString();
}

// A duty as the tariff writes it: "EX" when exempt, else the rate; Null when the tariff gives none.
QVariant dutyText(const QVariant& rate, const QVariant& exempt)
{
    if (!DbValue::isNull(exempt) && exempt.toInt() != 0)
        return kExempt;
    const auto number = decimalOf(rate);
    return number ? QVariant(rateText(*number)) : QVariant();
}

// A rate as an exact number, never through a double.
QVariant percent(const QVariant& value)
{
    const auto number = decimalOf(value);
    return number ? number->toVariant() : QVariant();
}

QVariant wholeNumberOrNull(const QVariant& value)
{
    return DbValue::isNull(value) ? QVariant() : QVariant(value.toInt());
}

QString requiredCode(const QVariant& code)
{
    const QString text = DbValue::isNull(code) ? QString() : code.toString().trimmed();
    if (text.isEmpty())
        throw DbError(QStringLiteral("SP_IMP_Taxare_Tarif: lipseste codul vamal."));
    return text;
}

int requiredYear(const QVariant& year)
{
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString text = DbValue::isNull(year) ? QString() : year.toString().trimmed();
    if (!fourDigits.match(text).hasMatch())
        throw DbError(QStringLiteral("SP_IMP_Taxare_Tarif: anul \"%1\" nu este un an valid.").arg(text));
    return text.toInt();
}

} // namespace

namespace procedures {

// Rule: the HS_8 row of the code whose years AN_START..AN_END (open when AN_END is null) hold
// the year gives the rates. The conventional row carries its duty, customs commission, VAT and
// excise. A preference listed for the code in that period (HS_8_Pref) levies its own duty, or
// the conventional duty when it gives no rate and no exemption; the customs commission is not
// due on goods imported under a preference (it is 0), while VAT and excise stay as they are.
ResultSet SP_IMP_Taxare_Tarif(const Database& common, const QVariant& code, const QVariant& year)
{
    const QString hsCode = requiredCode(code);
    const int hsYear = requiredYear(year);

    const ResultSet tariff = common.query(
        QStringLiteral("SELECT HS11_COD, DESCRIERE, AN_START, AN_END, Taxa_Vamala, Taxa_EX, Comision, TVA, Accize, "
                       "Aditional_ASY FROM HS_8 WHERE HS11_COD = ? AND AN_START <= ? "
                       "AND (AN_END IS NULL OR AN_END >= ?) ORDER BY AN_START"),
        {hsCode, hsYear, hsYear});

    ResultSet rates({QStringLiteral("HS11_COD"), QStringLiteral("DESCRIERE"), QStringLiteral("AN_START"),
                     QStringLiteral("AN_END"), QStringLiteral("Pref_COD"), QStringLiteral("Pref_DESC"),
                     QStringLiteral("Taxa_Vamala"), QStringLiteral("Comision"), QStringLiteral("TVA"),
                     QStringLiteral("Accize"), QStringLiteral("Aditional_ASY")});
    if (tariff.isEmpty())
        return rates;

    const QVariant conventionalName =
        common.scalar(QStringLiteral("SELECT Pref_DESC FROM Preferinte WHERE Pref_COD = ?"), {kConventional});

    for (int i = 0; i < tariff.rowCount(); ++i) {
        const QVariant rowCode = tariff.value(i, 0);
        const QVariant description = tariff.value(i, 1);
        const QVariant start = wholeNumberOrNull(tariff.value(i, 2));
        const QVariant end = wholeNumberOrNull(tariff.value(i, 3));
        const QVariant conventionalDuty = dutyText(tariff.value(i, 4), tariff.value(i, 5));
        const QVariant vat = percent(tariff.value(i, 7));
        const QVariant excise = percent(tariff.value(i, 8));
        const QVariant additional = tariff.value(i, 9);

        rates.appendRow({rowCode, description, start, end, kConventional, conventionalName, conventionalDuty,
                         percent(tariff.value(i, 6)), vat, excise, additional});

        const ResultSet preferences = common.query(
            QStringLiteral("SELECT p.Pref_COD, r.Pref_DESC, p.Taxa_Vamala, p.Taxa_EX FROM HS_8_Pref p "
                           "LEFT JOIN Preferinte r ON r.Pref_COD = p.Pref_COD "
                           "WHERE p.HS11_COD = ? AND p.AN_START = ? AND p.Pref_COD <> ? ORDER BY p.Pref_COD"),
            {rowCode, start, kConventional});
        for (int p = 0; p < preferences.rowCount(); ++p) {
            QVariant duty = dutyText(preferences.value(p, 2), preferences.value(p, 3));
            if (DbValue::isNull(duty))
                duty = conventionalDuty;
            rates.appendRow({rowCode, description, start, end, preferences.value(p, 0), preferences.value(p, 1),
                             duty, QVariant(0.0), vat, excise, additional});
        }
    }
    return rates;
}

// Rule: a code is in force at a date when its HS_8 row's years AN_START..AN_END (open when
// AN_END is Null) hold the date's year; that row gives the description and the rates. The duty
// under a preference is the HS_8_Pref row of the code, the same period and that preference:
// "EX" when exempt, else its rate; a preference the tariff does not list for the code gives
// Null, and the conventional duty then applies. Rates are written in point notation as the
// lookups read them.
RecordSetStatement TariffAtDate(const Database& common, const QDate& date, const std::optional<QString>& code)
{
    if (!date.isValid())
        throw DbError(QStringLiteral("IMP_Tarif_Vamal: data tarifului nu este o data valida."));
    const Dialect& dialect = common.dialect();
    auto rate = [&dialect](const QString& table) {
        return QStringLiteral("CASE WHEN %1.Taxa_EX <> 0 THEN 'EX' ELSE %2 END")
            .arg(table, dialect.numberText(table + QStringLiteral(".Taxa_Vamala")));
    };
    const QStringList fixed = {QStringLiteral("HS11_COD"),
                               QStringLiteral("AN_START"),
                               QStringLiteral("AN_END"),
                               QStringLiteral("DESCRIERE"),
                               kConventional,
                               QStringLiteral("Comision"),
                               QStringLiteral("TVA"),
                               QStringLiteral("ACCIZE"),
                               QStringLiteral("Aditional_ASY")};

    RecordSetStatement s;
    QStringList columns = {QStringLiteral("h.HS11_COD"), QStringLiteral("h.AN_START"), QStringLiteral("h.AN_END"),
                           QStringLiteral("h.DESCRIERE"),
                           rate(QStringLiteral("h")) + QStringLiteral(" AS ") + dialect.quoteIdentifier(kConventional)};
    // The preference rows are read once, one row per code and period with a column per
    // preference, and joined to the tariff rows: not looked up once per row and preference.
    QStringList rates;
    const ResultSet preferences = common.query(
        QStringLiteral("SELECT Pref_COD FROM Preferinte WHERE Pref_COD <> ? ORDER BY Pref_COD"), {kConventional});
    for (int i = 0; i < preferences.rowCount(); ++i) {
        const QString preference = preferences.value(i, 0).toString();
        // A code that would name a column twice gets no column of its own.
        if (preference.isEmpty() || fixed.contains(preference, Qt::CaseInsensitive))
            continue;
        const QString field = QStringLiteral("Pref_%1").arg(rates.size());
        rates << QStringLiteral("MAX(CASE WHEN p.Pref_COD = ? THEN %1 END) AS %2").arg(rate(QStringLiteral("p")), field);
        columns << QStringLiteral("r.%1 AS %2").arg(field, dialect.quoteIdentifier(preference));
        s.params << preference;
    }
    columns << dialect.numberText(QStringLiteral("h.Comision")) + QStringLiteral(" AS \"Comision\"")
            << dialect.numberText(QStringLiteral("h.TVA")) + QStringLiteral(" AS \"TVA\"")
            << dialect.numberText(QStringLiteral("h.Accize")) + QStringLiteral(" AS \"ACCIZE\"")
            << QStringLiteral("h.Aditional_ASY AS \"Aditional_ASY\"");

    s.sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM HS_8 h");
    if (!rates.isEmpty()) {
        s.sql += QStringLiteral(" LEFT JOIN (SELECT p.HS11_COD, p.AN_START, ") + rates.join(QStringLiteral(", "))
            + QStringLiteral(" FROM HS_8_Pref p");
        if (code) {
            s.sql += QStringLiteral(" WHERE p.HS11_COD = ?");
            s.params << *code;
        }
        s.sql += QStringLiteral(" GROUP BY p.HS11_COD, p.AN_START) r ON r.HS11_COD = h.HS11_COD AND r.AN_START = h.AN_START");
    }
    s.sql += QStringLiteral(" WHERE h.AN_START <= ? AND (h.AN_END IS NULL OR h.AN_END >= ?)");
    s.params << date.year() << date.year();
    if (code) {
        s.sql += QStringLiteral(" AND h.HS11_COD = ?");
        s.params << *code;
    }
    s.sql += QStringLiteral(" ORDER BY h.HS11_COD");
    return s;
}

ResultSet IMP_Tarif_Vamal(const Database& common, const QVariant& code, const QVariant& date, const QVariant& onlyCode,
                          QVariant& query)
{
    const bool lookup = !DbValue::isNull(onlyCode) && onlyCode.toInt() == 1;
    std::optional<QString> only;
    if (lookup)
        only = DbValue::isNull(code) ? QString() : code.toString();
    const RecordSetStatement s = TariffAtDate(common, DbValue::toDate(date), only);
    query = s.sql;
    return common.query(s.sql, s.params);
}

} // namespace procedures

void registerImpProcedures(ProcedureRegistry& registry)
{
    // SP_IMP_Taxare_Tarif (customs code in, year in): the rows of tax rates.
    registry.add(QStringLiteral("SP_IMP_Taxare_Tarif"), 2, [](const Database& db, QVariantList& params) {
        return procedures::SP_IMP_Taxare_Tarif(db, params.at(0), params.at(1));
    });
    // IMP_Tarif_Vamal (code in, date in, only this code in, query in/out): the tariff's rows.
    registry.add(QStringLiteral("IMP_Tarif_Vamal"), 4, [](const Database& db, QVariantList& params) {
        return procedures::IMP_Tarif_Vamal(db, params.at(0), params.at(1), params.at(2), params[3]);
    });
}

} // namespace tarvix::db
