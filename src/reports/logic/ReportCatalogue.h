#pragma once

#include "BuiltInReports.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace tarvix::db {
class ProcedureRegistry;
}

namespace tarvix::reports {

// The report catalogue of the common database (schema step 0012):
// - table Reports, one row per report: REP_ID, REP_NAME (the report's name in its definition
//   file), REP_DESC, XML_PATH (the folder the settings point every row at), Exista_XML (non-zero
//   when XML_FILE names the file), XML_FILE (the definition file: a name under the report
//   folder, "Intrari.xml", or "$App.Path$\System\ReportDefinition\Intrari.xml"), SP_NAME and
//   SP_NrPar (the data procedure, registered in the ProcedureRegistry, and how many of the
//   request's parameters it takes), SP_NrPar_Obligatorii, Conexiune (0 the firm's database,
//   any other value the common one), Orientare and Hartie (the page-layout values, see
//   applyPrinterLayout), Titlu (caption and export base name), Exista_SUB_Reports;
// - table Reports_SUB, up to three sub-reports per report in SUB_ORDINE order: SUB_REP_NAME (a
//   report of the same file), SUB_LOCATIE and SUB_NAME (the section and field of the main
//   report that shows it), Link_TEXT (the field's link condition), SP_NAME, SP_NrPar,
//   Conexiune;
// - table Reports_Forme and view Selectie_Rapoarte: which picker (REP_FORM) offers which
//   report, with VALID.
//
// Return_Report(number) and Return_Report_SUB(number), registered procedures run on the common
// connection over catalogueReport and catalogueSubReports, give the rows by these positions:
//   Return_Report: 0 REP_ID, 1 REP_NAME, 2 REP_DESC, 3 Exista_XML, 4 XML_FILE, 5 XML_PATH,
//     6 SP_NAME, 7 SP_NrPar, 8 SP_NrPar_Obligatorii, 9 Exista_SUB_Reports, 10 Conexiune,
//     11 Orientare, 12 Hartie, 13 Titlu (and Exista_SUB_Reports by name);
//   Return_Report_SUB: 0 REP_ID, 1 SUB_ORDINE, 2 SUB_REP_NAME, 3 SUB_DESC, 4 SUB_LOCATIE,
//     5 SUB_NAME, 6 Link_TEXT, 7 SP_NAME, 8 SP_NrPar, 9 REP_NAME, 10 XML_FILE, 11 Conexiune.
void registerCatalogueProcedures(db::ProcedureRegistry& registry);
db::ResultSet catalogueReport(const db::Database& common, qint32 number);
db::ResultSet catalogueSubReports(const db::Database& common, qint32 number);

// Points every catalogue row (Reports.XML_PATH) at the definition folder `folder`, as given.
void pointCatalogueAt(const db::Database& common, const QString& folder);

// A catalogue report that cannot be built: the text and title the user is shown.
class CatalogueError : public std::runtime_error {
public:
    CatalogueError(const QString& message, const QString& title = QStringLiteral("EROARE TIPARIRE"));
    QString message() const { return m_message; }
    QString title() const { return m_title; }

private:
    QString m_message;
    QString m_title;
};

// The message of a report number the catalogue does not hold.
QString missingReportMessage();

// The definition file that a catalogue row's path names. "$App.Path$" (exactly so) at its
// start stands for the installation folder; another "$…$" token or letter case is kept as
// written; a relative path lies in the report folder. Backslashes are read as separators.
// Throws CatalogueError for an empty path, a "$" without its closing "$", and a path that
// leaves the report folders (the session's definition folder and the installation's
// System/ReportDefinition), ".." included.
QString resolveDefinitionPath(const QString& stored, const ReportSession& session);

// Builds catalogue report `request.number`: its row, its definition, its data procedure run
// with the first SP_NrPar parameters of the request on the connection it names, its
// sub-reports (at most three), the header and footer fields (Rep_ID, USER, UserName, the
// seven-line letterhead, CopyRight) and its page layout. Throws CatalogueError (the report
// number unknown, a file missing or outside the report folder, a procedure not registered,
// too few parameters, more than three sub-reports, a sub-report field the main report lacks)
// or the error of a failing procedure or definition.
BuiltReport buildCatalogueReport(const ReportRequest& request, const ReportSession& session,
                                 const db::ProcedureRegistry& procedures);

} // namespace tarvix::reports
