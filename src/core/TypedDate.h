#pragma once

#include <QDate>
#include <QString>

namespace tarvix {

// A date as the user types it (31.12.2005, 31/12/2005, 31-12-2005, 2005-12-31); an invalid date
// when the text does not read as one.
QDate dateAsTyped(const QString& text);

} // namespace tarvix
