#pragma once

#include "database/Database.h"

#include <QDate>
#include <QString>

namespace tarvix::invoices {

// Fact_EXP_Return_Lista_DVOT: the import declarations (DVOT) whose goods the invoice carries:
// those the consumption rows of the deliveries its lines came from name, each once, by date and
// number, as one text ready to append to the comments box:
//   CR LF "DVOT-uri: 417 din 08.04.2024, 512 din 10.04.2024"
// The empty text when the invoice carries none (its lines typed by hand, or not stored).
QString invoiceDvotList(const db::Database& firm, const QString& number, const QDate& date);

} // namespace tarvix::invoices
