/*
 * Copies session data into the header and footer fields that printouts share. The functions do not
 * depend on each other and can be called in any order; each changes the report definition in place
 * and only reads the session.
 */
#include "PrintoutFrame.h"

#include "PlaceholderFill.h"

#include "session/AppState.h"
#include "session/Letterhead.h"

namespace tarvix::reports {

void writeIdentification(ReportDefinition& report, const QString& identifier, const AppState& session)
{
    setFieldText(report, QStringLiteral("Header"), QStringLiteral("Rep_ID"), identifier);
    setFieldText(report, QStringLiteral("Header"), QStringLiteral("USER"),
                 session.LoginUserName + QStringLiteral(" / ") + session.WorkstationName);
}

QString firmTextBlock(const AppState& s)
{
    // Every line is kept even when its data are empty, so the block has a constant height: a town
    // "Iasi" without postal code gives "Iasi - ".
    return QStringList{s.CurrentFirmName,
                       QStringLiteral("Adresa: ") + s.CurrentFirmAddress,
                       s.CurrentFirmTown + QStringLiteral(" - ") + s.CurrentFirmPostalCode,
                       QStringLiteral("CUI: ") + s.CurrentFirmFiscalCode,
                       QStringLiteral("Nr.Reg.Com: ") + s.CurrentFirmRegisterNumber,
                       QStringLiteral("Telefon: ") + s.CurrentFirmPhone}
        .join(QStringLiteral("\r\n"));
}

void writeLetterhead(ReportDefinition& report, const AppState& session)
{
    // The field is looked up before the choice, so a report without it fails for firms with a
    // picture as well.
    ReportField& field = requiredField(report, QStringLiteral("Header"), QStringLiteral("Antet"));
    if (session.CurrentFirmHasLetterhead)
        field.picture = Letterhead::filePath(session.CurrentFirmFiscalCode);
    else
        field.text = firmTextBlock(session);
}

void writeVendorLine(ReportDefinition& report, const AppState& session)
{
    setFieldText(report, QStringLiteral("Page Footer"), QStringLiteral("CopyRight"),
                 session.VendorFirmName + QStringLiteral(" ,  Telefon : ") + session.VendorPhone);
}

} // namespace tarvix::reports
