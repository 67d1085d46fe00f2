#pragma once

#include "database/RecordSetOptions.h"

#include <QString>

namespace tarvix::stock {

// The anomaly views as the anomaly list shows them. Each selection item stands for its own view,
// found by the item's text (stock/logic/AnomaliesRequest.h holds the items), never by
// its place in the list.

// The view an item stands for; empty for a text that is no item.
QString anomalyViewOfItem(const QString& item);

// How the list shows a view: its caption and its back colour (0x00BBGGRR).
struct AnomalyListLook {
    QString caption;
    quint32 backColor = 0x00FFFFFF;
};
AnomalyListLook anomalyListLook(const QString& view);

// Every row and column of an anomaly view, read-only; std::invalid_argument for a name that is
// no anomaly view (only the known names reach the SQL).
db::RecordSetOptions anomalyViewOptions(const QString& view);

} // namespace tarvix::stock
