#include "RequestRegistration.h"

namespace tarvix::discharge {

RequestRegistration RequestRegistration::split(const QString& stored, const QString& numberBefore)
{
    const qsizetype bar = stored.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {numberBefore, stored};
    return {stored.left(bar), stored.mid(bar + 1)};
}

QString registrationRefusal(const QString& number)
{
    if (number.contains(QLatin1Char('|')))
        return QStringLiteral("Numar inreg : caracterul \"|\" nu este permis");
    return {};
}

int writeRegistration(const db::Database& firm, RegisteredSide side, const db::DeclarationKey& key,
                      const QString& number, const QDate& date)
{
    const bool dvot = side == RegisteredSide::Dvot;
    // The DVE's customs office is Iesiri_Antet.Cod_vama: identifiers compare without case.
    const db::SqlCondition where = key.condition();
    QString sql = QStringLiteral("UPDATE %1 SET Nefolosit_3 = ?").arg(dvot ? "Magazie_Antet" : "Iesiri_Antet")
        + where.where();
    QVariantList params{RequestRegistration{number, date.toString(QStringLiteral("dd.MM.yyyy"))}.stored()};
    params += where.params;
    return firm.execAffected(sql, params);
}

} // namespace tarvix::discharge
