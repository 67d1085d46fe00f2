#pragma once

#include "ReportDefinition.h"

namespace tarvix {
struct AppState;
}

namespace tarvix::reports {

// What the built-in printouts put around their own fields, from the session: who printed, the
// firm's letterhead and the vendor's contact line. Each throws ReportDefinitionError when the
// report lacks the field it writes.

// Section "Header": "Rep_ID" gets the printout's identifier, "USER" the login and the
// workstation ("ion / PC-7").
void writeIdentification(ReportDefinition& report, const QString& identifier, const AppState& session);

// The firm's six-line text block: name; "Adresa: " address; town " - " postal code; "CUI: "
// fiscal code; "Nr.Reg.Com: " register number; "Telefon: " phone; joined by CR LF, none after
// the last. Empty data leave their label.
QString firmTextBlock(const AppState& session);

// Section "Header", field "Antet": a firm with a letterhead gets its picture (the data folder's
// System/Logo/<fiscal code>.bmp; the field's text stays), any other firm the text block.
void writeLetterhead(ReportDefinition& report, const AppState& session);

// Section "Page Footer", field "CopyRight": the vendor's name, " ,  Telefon : " and its phone.
void writeVendorLine(ReportDefinition& report, const AppState& session);

} // namespace tarvix::reports
