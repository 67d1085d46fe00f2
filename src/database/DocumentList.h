#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"
#include "database/RecordSetColumn.h"
#include "database/RecordSetCondition.h"
#include "database/RecordSetOptions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace tarvix::db {

// What the document lists (entries, deliveries …) share without a screen: their columns, their
// heading sort, their search criterion and the selection of one year and one kind of goods.

// One column of a document list: its field and how the list shows it.
struct DocumentListColumn {
    QString field;
    QString caption;
    int widthTwips = 0;
    bool centred = false;
    bool checkBox = false;
    bool hidden = false; // read by the windows the list hands its row to, not shown
};

// The order a click on a column's heading gives: that column ascending, then `base` without
// that column. A second click gives the same order.
QList<RecordSetSortKey> headingOrder(const QString& field, const QList<RecordSetSortKey>& base);

// What a search or filter of a list looks for in one column: numbers and flags equal to the
// typed number, dates equal to the typed date, texts beginning with the typed text. The value
// is already typed (a number, a date or a text); nullopt when it does not suit the column, so
// that the search changes nothing.
std::optional<RecordSetCondition> listSearchCondition(const QString& field, RecordSetColumnKind kind,
                                                      const QVariant& typed);

// The kind of goods a list's selection offers: materials (MA), finished products (PF) or every
// other code.
enum class GoodsKind { Materials, FinishedProducts, Others };

// The texts the selection's goods list shows, in its order ("MA", "PF", "ALTELE"), and back.
QStringList goodsKindTexts();
std::optional<GoodsKind> goodsKindFromText(const QString& text);

// Which documents a list shows: those of one year of their date and/or of one kind of goods;
// neither narrows nothing. "ALTELE" keeps every kind but MA and PF (a missing kind included
// nowhere).
struct DocumentListFilter {
    std::optional<int> year;
    std::optional<GoodsKind> goods;

    // The condition over the date and goods-kind columns with its values bound; empty sql when
    // nothing is chosen.
    SqlCondition condition(const Dialect& dialect, const QString& dateColumn, const QString& kindColumn) const;
    bool operator==(const DocumentListFilter&) const = default;
};

// The years a selection offers: every year of `dateColumn` in `table`, newest first; only the
// current year when the table has no row.
QList<int> documentYears(const Database& firm, const QString& table, const QString& dateColumn, int currentYear);

} // namespace tarvix::db
