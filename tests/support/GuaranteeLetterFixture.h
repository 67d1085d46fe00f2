#pragma once

#include "database/Database.h"

#include <QDate>
#include <QString>

namespace tarvix::test {

// A guarantee letter as the reference editor of guarantee letters stores one (its record set on
// the common database), in the list of the firm `firmFiscalCode`: the guarantor's fiscal code,
// the number, the validity, the sum, whether a broker gave it; bank "BANCA", not cancelled.
void addGuaranteeLetter(const db::Database& common, const QString& firmFiscalCode, const QString& fiscalCode,
                        const QString& number, const QDate& start, const QDate& end, const QString& sum, bool broker);

} // namespace tarvix::test
