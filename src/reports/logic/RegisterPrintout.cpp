/*
 * Builds the two period registers along one shared path, so that they differ only in what namesOf
 * returns: which procedures supply the rows and which report, sub-report and field show them.
 * registerRegisterPrintouts adds one builder per kind; when a builder runs, periodOf takes the
 * period out of the payload, buildRegisterReport queries the rows and fills the definition, and
 * the result is moved into a BuiltReport. registerPayload is the writing side of periodOf, so both
 * must keep to the same payload keys.
 */
#include "RegisterPrintout.h"

#include "BuiltInReports.h"
#include "RegisterData.h"

namespace tarvix::reports {

namespace {

using PeriodRows = db::ResultSet (*)(const db::Database&, const QDate&, const QDate&);

// subField is the field of mainReport that shows subReport; all three names must match the
// definition file.
struct RegisterNames {
    const char* code;
    PeriodRows mainRows; // the data procedures (RegisterData.h)
    PeriodRows subRows;
    const char* mainReport;
    const char* subReport;
    const char* subField;
};

// Any kind but Packaging falls through to goods received, so a new RegisterKind needs its own
// branch here.
RegisterNames namesOf(RegisterKind kind)
{
    if (kind == RegisterKind::Packaging)
        return {"AMBALAJE", packagingReceived, packagingDelivered, "Ambalaje", "Ambalaje_SUB", "SUB_Ambalaje"};
    return {"UE_BUNURI_PRIMITE", goodsReceivedEntries, goodsReceivedLines,
            "Bunuri_Primite",    "Bunuri_Primite_SUB", "SUB_Bunuri_Primite"};
}

// A field the definition lacks is skipped without an error, so a layout may leave out the period,
// the firm block or the vendor line.
void setRegisterText(ReportDefinition& definition, const char* section, const char* field, const QString& text)
{
    if (ReportField* f = definition.field(QString::fromLatin1(section), QString::fromLatin1(field)))
        f->text = text;
}

} // namespace

QString registerCode(RegisterKind kind)
{
    return QString::fromLatin1(namesOf(kind).code);
}

// Both queries run before a definition is looked up, so a failing procedure is reported ahead of a
// missing report.
RegisterReport buildRegisterReport(RegisterKind kind, const db::Database& firm, const ReportFile& definitions,
                                   const RegisterPeriod& period, const QString& firmTextBlock,
                                   const QString& vendorLine)
{
    const RegisterNames names = namesOf(kind);
    db::ResultSet mainRows = names.mainRows(firm, period.start, period.end);
    db::ResultSet subRows = names.subRows(firm, period.start, period.end);

    RegisterReport out{definitions.report(QString::fromLatin1(names.mainReport)), {}};
    out.data.main = rowsOf(std::move(mainRows));
    // The typed texts are printed, not the parsed dates: "1.3.24" and "31.3.24" give "Perioada
    // selectata : 1.3.24  -  31.3.24".
    setRegisterText(out.definition, "Header", "Perioada",
                    QStringLiteral("Perioada selectata : ") + period.startText + QStringLiteral("  -  ")
                        + period.endText);
    out.data.attach(QString::fromLatin1(names.subField), definitions.report(QString::fromLatin1(names.subReport)),
                    rowsOf(std::move(subRows)));
    setRegisterText(out.definition, "Header", "Antet", firmTextBlock);
    setRegisterText(out.definition, "Page Footer", "CopyRight", vendorLine);
    return out;
}

namespace {

const QString kStartText = QStringLiteral("TXT_DataInceput");
const QString kEndText = QStringLiteral("TXT_DataSfarsit");
const QString kStartDate = QStringLiteral("DataInceput");
const QString kEndDate = QStringLiteral("DataSfarsit");

} // namespace

ReportPayload registerPayload(const RegisterPeriod& period)
{
    ReportPayload payload;
    payload.texts.insert(kStartText, period.startText);
    payload.texts.insert(kEndText, period.endText);
    payload.dates.insert(kStartDate, period.start);
    payload.dates.insert(kEndDate, period.end);
    return payload;
}

RegisterPeriod periodOf(const ReportPayload& payload)
{
    RegisterPeriod period{payload.text(kStartText), payload.text(kEndText), payload.date(kStartDate),
                          payload.date(kEndDate)};
    // A null QDate is not valid either, so an absent date stops the printout here, before the
    // definition file is loaded or a query runs. The texts are not checked.
    if (!period.start.isValid() || !period.end.isValid())
        throw std::runtime_error("Perioada registrului lipseste: data de inceput si data de sfarsit.");
    return period;
}

void registerRegisterPrintouts(BuiltInReports& builtIns)
{
    // The builder runs after this loop has ended, so it captures kind by value.
    for (const RegisterKind kind : {RegisterKind::Packaging, RegisterKind::GoodsReceived})
        builtIns.add(registerCode(kind), [kind](const ReportRequest& request, const ReportSession& session) {
            const RegisterPeriod period = periodOf(request.payload);
            const ReportFile definitions = ReportFile::load(session.definitionPath(QStringLiteral("Registre.xml")));
            RegisterReport report = buildRegisterReport(kind, session.firmConnection, definitions, period,
                                                        session.firmTextBlock(), session.vendorLine());
            BuiltReport built;
            // Exported under its report's name, so that the two registers' files stay apart.
            built.exportBaseName = QString::fromLatin1(namesOf(kind).mainReport);
            built.definition = std::move(report.definition);
            built.data = std::move(report.data);
            return built;
        });
}

} // namespace tarvix::reports
