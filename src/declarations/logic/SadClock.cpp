/*
 * Holds one optional date for the whole process; while it is empty, today comes from the system
 * clock.
 */
#include "SadClock.h"

namespace tarvix::declarations {

namespace {

std::optional<QDate>& setToday()
{
    static std::optional<QDate> date;
    return date;
}

} // namespace

QDate sadToday()
{
    return setToday().value_or(QDate::currentDate());
}

void setSadToday(std::optional<QDate> date)
{
    setToday() = date;
}

} // namespace tarvix::declarations
