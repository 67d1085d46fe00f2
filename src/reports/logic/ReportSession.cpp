/*
 * Gathers the surroundings of a report into one value and derives the header and footer texts from
 * it. ReportSession::current copies the firm, user and folder settings from AppState, so these
 * must be filled in beforehand. The other methods read only the session's own fields, except for
 * the file name check on the fiscal code. The two free functions then write such texts into a
 * loaded definition, changing it in place.
 */
#include "ReportSession.h"

#include "core/AppPaths.h"
#include "session/AppState.h"
#include "session/Letterhead.h"

#include <QDir>

namespace tarvix::reports {

namespace {

const QString lineBreak = QStringLiteral("\r\n");

// A folder in "/" form with one trailing "/".
QString asFolder(const QString& folder)
{
    // cleanPath drops a trailing separator except at a root, so the test adds one only where it is
    // missing: "C:\Data\" becomes "C:/Data/". The path methods join names directly and depend on
    // it.
    QString f = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

} // namespace

ReportSession ReportSession::current()
{
    const AppState& state = AppState::instance();
    ReportSession s;
    s.commonConnection = state.CommonConnection;
    s.firmConnection = state.FirmConnection;
    s.installationFolder = asFolder(AppPaths::dataFolder());
    // A setting of blanks counts as not set and gives the default folder.
    s.definitionFolder = state.ReportDefinitionFolder.trimmed().isEmpty()
        ? asFolder(AppPaths::systemPath(QStringLiteral("ReportDefinition")))
        : asFolder(state.ReportDefinitionFolder);
    s.userName = state.LoginUserName;
    s.workstation = state.WorkstationName;
    // The values are matched to FirmIdentity's members by position. Nearly all are texts, so a
    // swapped pair would compile and print under the wrong label; keep both orders in step.
    s.firm = FirmIdentity{state.CurrentFirmName,           state.CurrentFirmAddress,     state.CurrentFirmTown,
                          state.CurrentFirmPostalCode,     state.CurrentFirmCountry,     state.CurrentFirmFiscalCode,
                          state.CurrentFirmRegisterNumber, state.CurrentFirmBankAccount, state.CurrentFirmPhone,
                          state.CurrentFirmHasLetterhead};
    s.vendorName = state.VendorFirmName;
    s.vendorPhone = state.VendorPhone;
    s.locale = QLocale();
    return s;
}

QString ReportSession::definitionPath(const QString& fileName) const
{
    return definitionFolder + fileName;
}

QString ReportSession::userLine() const
{
    return userName + QStringLiteral(" / ") + workstation;
}

QString ReportSession::vendorLine() const
{
    return vendorName + QStringLiteral(" ,  Telefon : ") + vendorPhone;
}

QString ReportSession::letterheadPicture() const
{
    // The fiscal code becomes part of a file name, so it is checked before the path is built.
    if (!Letterhead::isSafeFileStem(firm.fiscalCode))
        return {};
    return installationFolder + QStringLiteral("System/Logo/") + firm.fiscalCode + QStringLiteral(".bmp");
}

QString ReportSession::firmTextBlock() const
{
    // Joining keeps empty values, so the block has six lines whatever the firm has filled in, and
    // a label without a value is still printed.
    return QStringList{firm.name,
                       QStringLiteral("Adresa: ") + firm.address,
                       firm.town + QStringLiteral(" - ") + firm.postalCode,
                       QStringLiteral("CUI: ") + firm.fiscalCode,
                       QStringLiteral("Nr.Reg.Com: ") + firm.registerNumber,
                       QStringLiteral("Telefon: ") + firm.phone}
        .join(lineBreak);
}

QString ReportSession::catalogueFirmBlock() const
{
    // The bank account comes from AppState as bank name and account number in one text, so it
    // takes a single line without a label.
    return QStringList{firm.name,
                       QStringLiteral("Adresa: ") + firm.address,
                       firm.town + QStringLiteral(" - ") + firm.postalCode,
                       firm.country,
                       QStringLiteral("CIF(VAT ID): ") + firm.fiscalCode,
                       QStringLiteral("Nr.Reg.Com: ") + firm.registerNumber,
                       firm.bankAccount}
        .join(lineBreak);
}

// Only one of picture and text is changed. The caller chooses the block, since built-in printouts
// and catalogue reports word theirs differently.
void applyLetterhead(ReportDefinition& definition, const ReportSession& session, const QString& textBlock)
{
    ReportField* antet = definition.field(QStringLiteral("Header"), QStringLiteral("Antet"));
    if (!antet)
        return;
    if (session.firm.hasLetterhead)
        antet->picture = session.letterheadPicture();
    else
        antet->text = textBlock;
}

// A missing field is reported through the result and changes nothing, so a caller can offer texts
// that a given definition does not use.
bool setFieldText(ReportDefinition& definition, const QString& section, const QString& field, const QString& text)
{
    ReportField* f = definition.field(section, field);
    if (!f)
        return false;
    f->text = text;
    return true;
}

} // namespace tarvix::reports
