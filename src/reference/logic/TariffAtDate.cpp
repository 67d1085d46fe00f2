#include "TariffAtDate.h"

#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"

namespace tarvix {

namespace {

// The period rule over the tariff's alias "h": the row's years hold the year.
const QString kInForce = QStringLiteral(" WHERE h.AN_START <= ? AND (h.AN_END IS NULL OR h.AN_END >= ?)");

void refuseInvalidDate(const QDate& date)
{
    if (!date.isValid())
        throw db::DbError(QStringLiteral("IMP_Tarif_Vamal: data tarifului nu este o data valida."));
}

// A stored rate as the tariff writes it, without trailing zeros; none when Null.
std::optional<Decimal> storedRate(const QVariant& value)
{
    if (db::DbValue::isNull(value))
        return std::nullopt;
    const auto number = Decimal::fromVariant(value);
    if (!number)
        throw db::DbError(
            QStringLiteral("Tariful vamal: valoarea \"%1\" din tarif nu este un numar.").arg(value.toString()));
    return Decimal::fromString(number->toShortString());
}

TariffDuty storedDuty(const QVariant& rate, const QVariant& exempt)
{
    return {!db::DbValue::isNull(exempt) && exempt.toInt() != 0, storedRate(rate)};
}

} // namespace

const TariffDuty* TariffRow::duty(const QString& preference) const
{
    if (preference.compare(kConventionalPreference, Qt::CaseInsensitive) == 0)
        return &conventional;
    for (const auto& [preferenceCode, duty] : preferences)
        if (preferenceCode.compare(preference, Qt::CaseInsensitive) == 0)
            return &duty;
    return nullptr;
}

QStringList tariffPreferences(const db::Database& common)
{
    static const QStringList fixed = {
        QStringLiteral("HS11_COD"),  QStringLiteral("AN_START"), QStringLiteral("AN_END"),
        QStringLiteral("DESCRIERE"), kConventionalPreference,    QStringLiteral("Comision"),
        QStringLiteral("TVA"),       QStringLiteral("ACCIZE"),   QStringLiteral("Aditional_ASY")};
    const db::ResultSet rows =
        common.query(QStringLiteral("SELECT Pref_COD FROM Preferinte WHERE Pref_COD <> ? ORDER BY Pref_COD"),
                     {kConventionalPreference});
    QStringList codes;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString code = rows.value(i, 0).toString();
        if (!code.isEmpty() && !fixed.contains(code, Qt::CaseInsensitive))
            codes << code;
    }
    return codes;
}

std::optional<TariffRow> tariffRowAt(const db::Database& common, const QString& code, const QDate& date)
{
    refuseInvalidDate(date);
    const QVariantList params = {date.year(), date.year(), code};
    const db::ResultSet rows = common.query(
        QStringLiteral("SELECT h.HS11_COD, h.AN_START, h.AN_END, h.DESCRIERE, h.Taxa_Vamala, h.Taxa_EX, h.Comision, "
                       "h.TVA, h.Accize, h.Aditional_ASY FROM HS_8 h")
            + kInForce + QStringLiteral(" AND h.HS11_COD = ? ORDER BY h.AN_START"),
        params);
    if (rows.isEmpty())
        return std::nullopt;

    TariffRow row;
    row.code = rows.value(0, 0).toString();
    row.start = rows.value(0, 1).toInt();
    if (!db::DbValue::isNull(rows.value(0, 2)))
        row.end = rows.value(0, 2).toInt();
    row.description = rows.value(0, 3);
    row.conventional = storedDuty(rows.value(0, 4), rows.value(0, 5));
    row.commission = storedRate(rows.value(0, 6));
    row.vat = storedRate(rows.value(0, 7));
    row.excise = storedRate(rows.value(0, 8));
    row.additionalCode = rows.value(0, 9);

    const db::ResultSet listed = common.query(
        QStringLiteral("SELECT Pref_COD, Taxa_Vamala, Taxa_EX FROM HS_8_Pref WHERE HS11_COD = ? AND AN_START = ?"),
        {row.code, row.start});
    for (const QString& preference : tariffPreferences(common)) {
        TariffDuty duty;
        for (int i = 0; i < listed.rowCount(); ++i)
            if (listed.value(i, 0).toString().compare(preference, Qt::CaseInsensitive) == 0)
                duty = storedDuty(listed.value(i, 1), listed.value(i, 2));
        row.preferences.append({preference, duty});
    }
    return row;
}

db::RecordSetStatement tariffListStatement(const db::Database& common, const QDate& date,
                                           const std::optional<QString>& code)
{
    refuseInvalidDate(date);
    const db::Dialect& dialect = common.dialect();
    auto rate = [&dialect](const QString& table) {
        return QStringLiteral("CASE WHEN %1.Taxa_EX <> 0 THEN 'EX' ELSE %2 END")
            .arg(table, dialect.numberText(table + QStringLiteral(".Taxa_Vamala")));
    };

    db::RecordSetStatement s;
    QStringList columns = {QStringLiteral("h.HS11_COD"), QStringLiteral("h.AN_START"), QStringLiteral("h.AN_END"),
                           QStringLiteral("h.DESCRIERE"),
                           rate(QStringLiteral("h")) + QStringLiteral(" AS ")
                               + dialect.quoteIdentifier(kConventionalPreference)};
    // The preference rows are read once, one row per code and period with a column per
    // preference, and joined to the tariff rows: not looked up once per row and preference.
    QStringList rates;
    for (const QString& preference : tariffPreferences(common)) {
        const QString field = QStringLiteral("Pref_%1").arg(rates.size());
        rates
            << QStringLiteral("MAX(CASE WHEN p.Pref_COD = ? THEN %1 END) AS %2").arg(rate(QStringLiteral("p")), field);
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
        s.sql += QStringLiteral(
            " GROUP BY p.HS11_COD, p.AN_START) r ON r.HS11_COD = h.HS11_COD AND r.AN_START = h.AN_START");
    }
    s.sql += kInForce;
    s.params << date.year() << date.year();
    if (code) {
        s.sql += QStringLiteral(" AND h.HS11_COD = ?");
        s.params << *code;
    }
    s.sql += QStringLiteral(" ORDER BY h.HS11_COD");
    return s;
}

} // namespace tarvix
