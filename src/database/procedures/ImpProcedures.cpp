#include "ImpProcedures.h"

#include "ProcedureRegistry.h"
#include "core/Decimal.h"
#include "database/DbError.h"
#include "database/DbValue.h"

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

} // namespace procedures

void registerImpProcedures(ProcedureRegistry& registry)
{
    // SP_IMP_Taxare_Tarif (customs code in, year in): the rows of tax rates.
    registry.add(QStringLiteral("SP_IMP_Taxare_Tarif"), 2, [](const Database& db, QVariantList& params) {
        return procedures::SP_IMP_Taxare_Tarif(db, params.at(0), params.at(1));
    });
}

} // namespace tarvix::db
