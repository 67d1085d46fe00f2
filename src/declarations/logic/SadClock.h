#pragma once

#include <QDate>

#include <optional>

namespace tarvix::declarations {

// "Today" of the declaration windows (the year of a declaration without a date): the machine's
// date, unless a test has set one.
QDate sadToday();
void setSadToday(std::optional<QDate> date);

} // namespace tarvix::declarations
