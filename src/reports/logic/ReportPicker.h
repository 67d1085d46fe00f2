#pragma once

#include "database/Database.h"
#include "database/ResultSet.h"

#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

namespace tarvix::db {
class RecordSet;
}

namespace tarvix::reports {

// The selected row of the list a report picker works from, as the list's own query gives it:
// its fields in the query's order (whatever order the user gave the columns on screen) and
// their values with the list's types.
struct PickerRow {
    QStringList fields;
    QVector<QVariant> values;

    // By field name, without regard to case; an invalid value when the list has no such field.
    QVariant value(const QString& field) const;
    // By position in the query's field order.
    QVariant at(int position) const { return values.value(position); }

    // The row at the record set's current position; nullopt when there is none.
    static std::optional<PickerRow> current(const db::RecordSet& rows);
};

// What the opening list hands its picker: a way to read its selected row at the moment of a
// command (nullopt when the list has no selected row or is gone).
using PickerRowSource = std::function<std::optional<PickerRow>()>;

// A value the picker requires before it runs a report, with the label of its message.
struct RequiredValue {
    QString label;
    QVariant value;
};

// What running a report of a picker for a row gives: the report number and the parameters
// the report window receives, after every required value was present.
struct PickerRun {
    int reportNumber = 0;
    QVariantList parameters;
    // Checked in this order, each missing one with its own message; any missing: no report.
    QList<RequiredValue> required;
};

// One report picker: the window name that the catalogue's REP_FORM gives its reports, how it
// lists them, and its rule for the parameters of the report chosen.
struct ReportPickerRule {
    QString window;
    bool orderByName = false;       // by REP_NAME, else by REP_ID
    bool filterByValidated = false; // VALID equal to the selected row's Validat
    std::function<PickerRun(int reportId, const PickerRow& row)> run;
};

// Frm_Intrari_Report, over the entry list: 10002 and 10004 by CumulPeDoc, 10590 on the
// entry's key, any other report on the declaration group's key.
ReportPickerRule entryReportPicker();
// Frm_Iesiri_Report, over the delivery list: 10578 and 10580 on the export declaration (its
// date and number required), any other report on the delivery's key taken by position.
ReportPickerRule deliveryReportPicker();

// Frm_Deblocari_Report over the DVOT register and Frm_Deblocari_DVE_Report over the DVE register:
// by report number, every report on the row's declaration (DV_Numar, DV_Data, Cod_Vama).
ReportPickerRule dvotReportPicker();
ReportPickerRule dveReportPicker();

// A flag of the list read as the pickers read it: the text "True" or "False" (any case), or
// a number, non-zero for true; anything else, Null included, is false.
bool pickerFlag(const QVariant& value);

// The reports a picker offers (REP_NAME, REP_DESC, REP_DESCRIPTION, REP_ID, VALID,
// SP_NrPar_Obligatorii of Selectie_Rapoarte), every value bound. The VALID filter follows the
// row's Validat; without a row it lists the reports of an open document.
db::ResultSet pickerReports(const db::Database& common, const ReportPickerRule& rule,
                            const std::optional<PickerRow>& row);

// The number a picker reads from a catalogue row's REP_ID text; nullopt when it is missing or
// no whole number.
std::optional<int> pickerReportId(const QString& text);

} // namespace tarvix::reports
