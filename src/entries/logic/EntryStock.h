#pragma once

#include "TagFilter.h"

#include "database/Database.h"
#include "database/DocumentList.h"
#include "database/RecordSetOptions.h"

namespace tarvix::entries {

// The stock of entries: the entry lines that match the criteria of the stock view, each with the
// quantity that entered and the quantity that remains, and the consumption rows that took
// quantity from a line.

// One criterion box of the stock view, in the view's order: its name (the column), its tag and
// its label.
struct StockCriterion {
    QString name;
    QString tag;
    QString label;
};
const QList<StockCriterion>& stockCriteria();

// The conditions of one selection: over the entry headers and lines, and over the consumption
// rows (its columns "Consum_…"; empty when no consumption criterion applies).
struct StockSelection {
    TagFilter lines;
    TagFilter consumption;
};

// Rule: the lines condition is the criteria builder's over the boxes and the period of the
// entry date (Magazie_Antet.Document_Data); with "only lines consumed from", lines whose
// remaining quantity still equals their quantity are left out. The consumption condition
// takes the warehouse, goods kind, number, date and article boxes and the same period on the
// consumption's own columns. Throws CriterionError for a value that does not read and
// db::TypedTextError for a text that holds a NUL character.
StockSelection stockSelection(const db::Dialect& dialect, const QList<CriterionBox>& boxes, const QString& start,
                              const QString& end, bool onlyConsumed);

// The lines grid's columns (captions, widths, format), in the lines' field order.
struct StockColumn {
    StockColumn(QString field_, QString caption_ = {}, int widthTwips_ = -1, Qt::Alignment alignment_ = Qt::AlignLeft,
                QString format_ = {}, bool hidden_ = false)
        : field(std::move(field_)),
          caption(std::move(caption_)),
          widthTwips(widthTwips_),
          alignment(alignment_),
          format(std::move(format_)),
          hidden(hidden_)
    {
    }
    QString field;
    QString caption; // empty: the field name (each column of the view has one)
    int widthTwips = -1;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString format;
    bool hidden = false;
};
const QList<StockColumn>& stockLineColumns();
const QList<StockColumn>& stockConsumptionColumns();

// The lines under the selection, by entry date, number and line position; read-only.
db::RecordSetOptions stockLineOptions(const StockSelection& selection);

// Rule: each consumption row is one row, beside the delivery it served and the product it went
// into: the delivery's lines of that product (by delivery key and PF_Obtinut_Cod_MA_PF) taken
// together, their quantities and values summed, their unit and name (the lowest in text order
// where the lines differ). Columns: the view's 17 (stockConsumptionColumns()); no condition,
// no order. The stock view and its printout both read the rows through it.
QString stockConsumptionQuery();

// The consumption rows of one line (its key and article) under the consumption condition, by
// delivery date and number; nullopt when the firm has no consumption rows yet (no table).
std::optional<db::RecordSetOptions> stockConsumptionOptions(const db::Database& firm, const StockSelection& selection,
                                                            const db::EntryLineKey& line, const QString& article);

} // namespace tarvix::entries
