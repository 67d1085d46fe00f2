#pragma once

#include "core/Decimal.h"
#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace tarvix::entries {

// The recalculation of every declaration group of a firm, and the reset of the lines' tax rates
// from the tariff, without a screen: the window that runs them shows their progress and report.

// One declaration group as the batch works it: the six parts of DvGroupKey, its headers held
// together by the one rule of what a group is (DvGroupKey::identity, the rule the chain then
// selects them by), with the number, term and rate its headers carry. Only headers with a
// transport document (not blank) and no value in the spare column NeFolosit_1 count.
struct DeclarationGroupRow {
    db::DvGroupKey group; // DV_Numar: the headers' number, nullopt when they carry none
    QDate term;           // the headers' Termen; 1 January 2005 when they have none
    std::optional<Decimal> rate;
    bool validated = false; // an entry of the group is validated
    QStringList disagreeOn; // "Numar DV", "Termen", "Curs" when the headers of the group differ
};
QList<DeclarationGroupRow> declarationGroups(const db::Database& firm);

struct BatchGroupOutcome {
    DeclarationGroupRow row;
    QString reason; // the error of a failed group; what the headers disagree on; empty otherwise
};

struct BatchReport {
    int calculated = 0;
    QList<BatchGroupOutcome> failed;      // the run failed and changed nothing of the group
    QList<BatchGroupOutcome> disagreeing; // left as they are: their headers differ in number, term or rate
    QList<BatchGroupOutcome> validated;   // left as they are: validated entries are read-only
};

struct BatchDecimals {
    int lei = 2;
    int currency = 2;
    int tax = 0;
};

// Called before each group is worked: its place (1 to total) and the group.
using BatchProgress = std::function<void(int index, int total, const DeclarationGroupRow& row)>;

// Runs the import chain (calculateGroupDuties) once per group, without renumbering articles and
// without an added amount, the groups by chunks of one transaction each; a group that fails,
// disagrees or is validated is listed in the report and left as it was, and the batch goes on
// with the next.
BatchReport recalculateAllGroups(const db::Database& firm, const QList<DeclarationGroupRow>& groups,
                                 const BatchDecimals& decimals, const BatchProgress& progress = {});

struct TaxRateResetReport {
    int lines = 0;     // lines read
    int updated = 0;   // lines whose four rates were set from the tariff
    int validated = 0; // lines of validated entries, left as they are
};

// Sets the four rates of every line of the firm not validated (Proc_Taxe, Proc_Comision,
// Proc_TVA, Proc_Altele) from the tariff at the line's date under its preference
// (Return_Tarif_Taxe, over the tariff of the common database that the firm's connection
// reaches, so that the whole reset is one transaction of that connection); a line whose code the
// tariff does not have at the date keeps its rates. An error leaves every line as it was and is
// thrown.
TaxRateResetReport resetLineTaxRates(const db::Database& firm,
                                     const std::function<void(int index, int total)>& progress = {});

} // namespace tarvix::entries
