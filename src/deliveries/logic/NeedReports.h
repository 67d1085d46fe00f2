#pragma once

#include <QVariant>

namespace tarvix::deliveries {

// How a material's stock compares with its total need: short, covered exactly, or more; unknown
// when either has no value.
enum class StockCover { Unknown, Short, Exact, More };
StockCover stockCover(const QVariant& available, const QVariant& totalNeed);

} // namespace tarvix::deliveries
