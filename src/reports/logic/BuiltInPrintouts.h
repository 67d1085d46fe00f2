#pragma once

#include "BuiltInReports.h"
#include "CustomsRequests.h"

#include <memory>
#include <stdexcept>

namespace tarvix::reports {

// The built-in printouts of the report engine: the guarantee letters and the customs request
// windows' (the stock printouts are the entries'). Each builds a BuiltReport from a typed snapshot
// its window hands over in the request's payload.detail (never the window's controls) and the
// session; every field it fills must exist in its report (ReportDefinitionError otherwise), and
// the report window shows what fails.
void registerPrintouts(BuiltInReports& builtIns);

// The pieces a built-in printout is made of, for the subsystems that register their own.
// A report over a definition, with its window caption and its export file name.
BuiltReport titledReport(ReportDefinition definition, const PrintoutTitle& title);
// Section "Header": "Rep_ID" the printout's identifier, "USER" who prints where.
void writeIdentification(ReportDefinition& report, const QString& identifier, const ReportSession& session);
// The frame of a printout of a window's lists, after its copied fields: the letterhead ("Antet")
// and the vendor's line ("CopyRight" of the page footer).
void frameWithVendorLine(ReportDefinition& report, const ReportSession& session);
// The rows a window's list hands over; a list without rows may hand none.
std::shared_ptr<const db::ResultSet> listRows(std::shared_ptr<const db::ResultSet> rows);
// A sub-report field that takes the sub-report's whole height.
void growWithSubreport(ReportDefinition& report, const QString& section, const QString& field);

// The typed snapshot a printout's window put in the request; std::invalid_argument naming the
// printout when there is none.
template <class T>
const T& printoutSnapshot(const ReportRequest& request)
{
    if (const T* detail = request.payload.as<T>())
        return *detail;
    throw std::invalid_argument(
        QStringLiteral("Tiparirea %1 nu a primit datele ferestrei care a cerut-o.").arg(request.code).toStdString());
}

// The builder of a printout made from its window's snapshot.
template <class T>
ReportBuilder builderOf(BuiltReport (*build)(const T&, const ReportSession&))
{
    return [build](const ReportRequest& request, const ReportSession& session) {
        return build(printoutSnapshot<T>(request), session);
    };
}

// The named report of a definition file of the session's definition folder; throws
// ReportDefinitionError when the file or the report is missing.
ReportDefinition definitionOf(const ReportSession& session, const QString& file, const QString& report);

// The six customs requests (definitions in Import.xml and Deblocari.xml): codes
// "CERERE_ADTM", "AUTORIZATIE_ADTM", "CERERE_IMP", "CERERE_DVE", "CERERE_DVOT", "DECONT_ARAD".
// The two that print the tax totals of a declaration run REP_Taxare_Total_DV on the firm
// connection once; a declaration date that does not read is refused (std::invalid_argument)
// before it runs. They print no vendor line and give "Exporta Excel" nothing.
BuiltReport buildAdmissionRequest(const AdmissionBoxes& boxes, const ReportSession& session);
BuiltReport buildAdmissionAuthorization(const AdmissionBoxes& boxes, const ReportSession& session);
BuiltReport buildImpRequest(const ImpRequestBoxes& boxes, const ReportSession& session);
BuiltReport buildDveRequest(const DveRequestBoxes& boxes, const ReportSession& session);
BuiltReport buildDvotLiquidation(const DvotLiquidationBoxes& boxes, const ReportSession& session);
BuiltReport buildJustification(const JustificationBoxes& boxes, const ReportSession& session);

// "DVOT-SG", the guarantee letters against the open declarations they cover (Deblocari.xml,
// "DEB_SG_DVOT" with "DEB_SG" in its header). A list without rows prints empty. Excel: the
// letters, then the declarations.
struct GuaranteeSnapshot {
    QString totalLetters;                              // Txt_SumaSG
    QString stillNeeded;                               // Txt_GarantieRamasa
    QString available;                                 // Txt_Disponibil
    std::shared_ptr<const db::ResultSet> declarations; // GridDVOT
    std::shared_ptr<const db::ResultSet> letters;      // GridSG
};
BuiltReport buildGuaranteeDvot(const GuaranteeSnapshot& guarantees, const ReportSession& session);

} // namespace tarvix::reports
