/*
 * Holds the small rules that fill and test a declaration window's header. One function pairs each
 * required box name with its current text, leaving the test for emptiness to the caller; the other
 * two turn database values into the texts a box starts with. They share no state.
 */
#include "SadHeaderRules.h"

#include "database/DbValue.h"

namespace tarvix::declarations {

QList<RequiredField> requiredSadFields(const SadHeader& h, bool exportWindow)
{
    // Both windows read the same CF member, so only the box name depends on exportWindow.
    return {
        {QStringLiteral("Tara_Tranzactie"), h.Tara_Tranzactie},
        {QStringLiteral("SadFile"), h.SadFile},
        {exportWindow ? QStringLiteral("CF_Exportator") : QStringLiteral("CF_Destinatar"), h.CF},
        {QStringLiteral("Regim_Aditional"), h.Regim_Aditional},
        {QStringLiteral("AUTO_0"), h.AUTO[0]},
        {QStringLiteral("Loc_Livrare"), h.Loc_Livrare},
        {QStringLiteral("Financiar_1"), h.Financiar[1]},
        {QStringLiteral("Financiar_0"), h.Financiar[0]},
        {QStringLiteral("Nr_Referinta"), h.Nr_Referinta},
        {QStringLiteral("Cod_declarant"), h.Cod_declarant},
        {QStringLiteral("Destinatar_1"), h.Destinatar[1]},
        {QStringLiteral("Destinatar_0"), h.Destinatar[0]},
        {QStringLiteral("Exportator_1"), h.Exportator[1]},
        {QStringLiteral("Exportator_0"), h.Exportator[0]},
        {QStringLiteral("Tara_Export"), h.Tara_Export},
        {QStringLiteral("Vama_intrare"), h.Vama_intrare},
        {QStringLiteral("Cond_Livrare"), h.Cond_Livrare},
        {QStringLiteral("Tara_Auto"), h.Tara_Auto},
        {QStringLiteral("Natura_Tranz"), h.Natura_Tranz},
        {QStringLiteral("Fel_OP"), h.Fel_OP},
        {QStringLiteral("Regim"), h.Regim},
        {QStringLiteral("Moneda"), h.Moneda},
        {QStringLiteral("Cod_Judet"), h.Cod_Judet},
        {QStringLiteral("ModPlata"), h.ModPlata},
    };
}

std::array<QString, 2> splitVehicleNumbers(const QVariant& autoNr)
{
    const QString text = db::DbValue::isNull(autoNr) ? QString() : autoNr.toString();
    // Just one blank counts as missing: a text of two blanks passes this test and ends as two
    // empty numbers.
    if (text.isEmpty() || text == QLatin1String(" "))
        return {QStringLiteral("AUTO 1"), QStringLiteral("AUTO 2")};
    // Only the first slash splits: "A 1 / B 2" gives "A 1" and "B 2", while "A/B/C" gives "A" and
    // "B/C". A slash at position 0 does not split, so "/B 2" stays whole as the first number.
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash > 0)
        return {text.left(slash).trimmed(), text.mid(slash + 1).trimmed()};
    return {text.trimmed(), QString()};
}

QString sadPreset(const QVariant& value, const QString& fallback, int length)
{
    // The cut below applies to the fallback too: "XXX" with length 2 becomes "XX".
    const QString text = db::DbValue::isNull(value) || value.toString().isEmpty() ? fallback : value.toString();
    return length > 0 ? text.left(length) : text;
}

} // namespace tarvix::declarations
