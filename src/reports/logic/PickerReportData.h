#pragma once

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::reports {

// The data procedures of the catalogue reports that the entry and delivery pickers offer (the
// rows of the common schema's report catalogue name them). Every parameter is bound; a date
// parameter is a date or its ISO text.
//   REP_Intrari_DV_Coduri    the lines of a declaration group (its 7-value key), by customs code
//   REP_Intrari_DV_Documente the same lines, document after document
//   REP_Intrari_Document     the lines of one entry (its key)
//   REP_Iesiri_Document      the lines of one delivery (its key)
//   REP_Iesiri_Consum        the consumption rows of one delivery (its key)
//   REP_Iesiri_DVE           the lines of the deliveries of one export declaration (number, date,
//                            customs office)
//   REP_Iesiri_DVE_Consum    the consumption rows of those deliveries
void registerPickerReportProcedures(db::ProcedureRegistry& registry);

} // namespace tarvix::reports
