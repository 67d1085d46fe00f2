#include "ReferenceTableRules.h"

#include "core/ValueHelpers.h"

namespace tarvix {

namespace {

constexpr int kTariffCodeLength = 11;

} // namespace

QString ReferenceTableRules::NormalizeTariffCode(const QVariant& value)
{
    if (isMissing(value))
        return QString(kTariffCodeLength, QLatin1Char('0'));
    const QString code = value.toString();
    if (code.size() < kTariffCodeLength)
        return code + QString(kTariffCodeLength - code.size(), QLatin1Char('0'));
    return code.left(kTariffCodeLength);
}

QString ReferenceTableRules::guaranteeLetterRefusal(const QString& guarantorFiscalCode, bool brokerLetter,
                                                    const QString& currentFirmFiscalCode)
{
    if (brokerLetter || guarantorFiscalCode == currentFirmFiscalCode)
        return QString();
    return QStringLiteral("Posibil doar codul fiscal: ") + currentFirmFiscalCode
        + QStringLiteral("\r\nSau SG Comisionar");
}

QString ReferenceTableRules::unitRefusal(const Unit& row, const QList<Unit>& otherRows)
{
    if (!row.ratio || row.ratio->sign() <= 0)
        return QStringLiteral("Raportul de transformare trebuie sa fie un numar mai mare decat 0");
    if (row.base && *row.ratio != Decimal(1))
        return QStringLiteral("Unitatea de masura de baza are raportul de transformare 1");
    if (row.base)
        for (const Unit& other : otherRows)
            if (other.base)
                return QStringLiteral("Articolul are deja unitatea de masura de baza ") + other.unit;
    return QString();
}

// 1 unit = ratio base units, so a quantity of the unit holds quantity x ratio base units.
Decimal ReferenceTableRules::quantityInBaseUnits(const Decimal& quantity, const Decimal& ratio)
{
    return quantity * ratio;
}

} // namespace tarvix
