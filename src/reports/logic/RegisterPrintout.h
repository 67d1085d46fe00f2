#pragma once

#include "ReportDefinition.h"
#include "ReportLayout.h"
#include "ReportRequest.h"

#include "database/Database.h"

#include <QDate>
#include <QString>

namespace tarvix::reports {

// The two registers printed for a period from the menu "Raportari-Diverse".
enum class RegisterKind { Packaging, GoodsReceived };

// Their printout codes, "AMBALAJE" and "UE_BUNURI_PRIMITE".
QString registerCode(RegisterKind kind);

// The period as the dialog's boxes hold it (the texts printed as typed) and as read (the dates
// the data procedures take).
struct RegisterPeriod {
    QString startText;
    QString endText;
    QDate start;
    QDate end;
};

// A register ready to lay out: the main report of Registre.xml over its data procedure's rows,
// its sub-report attached to the Detail's sub-report field over the other procedure's rows,
// the period line, the firm's text block (always, letterhead or not) and the vendor line.
struct RegisterReport {
    ReportDefinition definition;
    ReportData data;
};

// Throws ReportDefinitionError for a definition missing from the file and db::DbError for a
// failed procedure (the register procedures must be registered).
RegisterReport buildRegisterReport(RegisterKind kind, const db::Database& firm, const ReportFile& definitions,
                                   const RegisterPeriod& period, const QString& firmTextBlock,
                                   const QString& vendorLine);

// The period in a built-in request's payload (texts TXT_DataInceput and TXT_DataSfarsit as typed,
// dates DataInceput and DataSfarsit as read), and back; periodOf throws std::runtime_error when
// a date is missing.
ReportPayload registerPayload(const RegisterPeriod& period);
RegisterPeriod periodOf(const ReportPayload& payload);

class BuiltInReports;

// The printouts "AMBALAJE" and "UE_BUNURI_PRIMITE": the register over Registre.xml of the
// definition folder, for the request's period; no caption of their own, exported under their
// main report's name ("Ambalaje", "Bunuri_Primite"), and nothing for "Exporta Excel".
void registerRegisterPrintouts(BuiltInReports& builtIns);

} // namespace tarvix::reports
