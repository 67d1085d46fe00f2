/*
 * Keeps the program's shared state and fills its firm part from one row of a result set.
 * applyFirmRow also takes the declarant and signatories from that row, so one call changes both
 * groups together. The layout offsets and the exchange code page are worked out separately from
 * their own inputs.
 */
#include "AppState.h"

#include "database/DbValue.h"
#include "core/CodePage.h"

namespace tarvix {

namespace {
// Only a truly empty text is replaced; a text of spaces is kept as it is.
QString textOr(const db::ResultSet& rs, int row, const QString& column, const QString& fallback)
{
    // A Null or an empty text takes the default, as NullToDefault does.
    const QVariant v = rs.value(row, column);
    return db::DbValue::isNull(v) || v.toString().isEmpty() ? fallback : v.toString();
}

const QString blank = QStringLiteral(" ");
} // namespace

// The object is created on the first call and shared by all callers, so a change made through one
// reference is seen by the others.
AppState& AppState::instance()
{
    static AppState state;
    return state;
}

void AppState::applyFirmRow(const db::ResultSet& firms, int row)
{
    // Unlike the texts below, a missing fiscal code stays empty instead of becoming a space.
    // ReportSession builds the letterhead's file name from it.
    CurrentFirmFiscalCode = firms.value(row, QStringLiteral("Cod_Fiscal")).toString();
    CurrentFirmName = textOr(firms, row, QStringLiteral("Nume_Firma"), blank);
    CurrentFirmAddress = textOr(firms, row, QStringLiteral("Adresa_Firma"), blank);
    CurrentFirmTown = textOr(firms, row, QStringLiteral("Oras_Firma"), blank);
    CurrentFirmPostalCode = textOr(firms, row, QStringLiteral("CodPostal_Firma"), blank);
    CurrentFirmCountry = textOr(firms, row, QStringLiteral("Tara_Firma"), blank);
    CurrentFirmPhone = textOr(firms, row, QStringLiteral("Tel_Firma"), blank);
    CurrentFirmFax = textOr(firms, row, QStringLiteral("Fax_Firma"), blank);
    CurrentFirmRegisterNumber = textOr(firms, row, QStringLiteral("Reg_No_Firma"), blank);
    // Both parts have their own default, so the text is never empty: with neither present it is
    // three spaces.
    CurrentFirmBankAccount = textOr(firms, row, QStringLiteral("Bank_Firma"), blank) + blank
        + textOr(firms, row, QStringLiteral("Accont_No_Firma"), blank);
    // The column serves only as a flag here: its content is not read, just whether it is Null.
    CurrentFirmHasLetterhead = !db::DbValue::isNull(firms.value(row, QStringLiteral("Antet")));
    applyDeclarantAndSignatories(firms, row);
}

// The defaults differ: "XXX" for the declarant, "Director" for the first signatory's function and
// a space for the rest.
void AppState::applyDeclarantAndSignatories(const db::ResultSet& firms, int row)
{
    const QString xxx = QStringLiteral("XXX");
    CurrentFirmDeclarantCode = textOr(firms, row, QStringLiteral("Cod_Declarant"), xxx);
    CurrentFirmDeclarantName = textOr(firms, row, QStringLiteral("Nume_Declarant"), xxx);
    SignatoryName1 = textOr(firms, row, QStringLiteral("Nume_1"), blank);
    SignatoryFunction1 = textOr(firms, row, QStringLiteral("Functie_1"), QStringLiteral("Director"));
    SignatoryName2 = textOr(firms, row, QStringLiteral("Nume_2"), blank);
    SignatoryFunction2 = textOr(firms, row, QStringLiteral("Functie_2"), blank);
}

void AppState::computeLayoutOffsets(int workAreaHeightTwips, int workAreaWidthTwips)
{
    ScreenWorkAreaHeight = workAreaHeightTwips;
    ScreenWorkAreaWidth = workAreaWidthTwips;
    // The height alone decides for both offsets. A work area 10000 high and 15000 wide gives 1000
    // and 3000, while a height of exactly 9200 gives 0 and 0.
    if (workAreaHeightTwips > 9200) {
        LayoutExtraHeight = workAreaHeightTwips - 9000;
        LayoutExtraWidth = workAreaWidthTwips - 12000;
    } else {
        LayoutExtraHeight = 0;
        LayoutExtraWidth = 0;
    }
}

CodePage AppState::exchangeCodePage() const
{
    // A name that is not recognised falls back to Windows-1250, so callers get a usable code page
    // without checking.
    return CodePage::named(ExchangeCodePage).value_or(CodePage::windows1250());
}

} // namespace tarvix
