#pragma once

#include "takeover/logic/ImportModel.h"

#include "database/Database.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace tarvix::takeover {

// Whether an import model's line columns may be taken over into a destination table, checked
// before anything is written: the model names the article code column, every column number
// lies within the buffer's fields (1 to bufferFieldCount) and every destination is a column of
// the table that a file may set (a real column, compared without regard to case, not among
// `refusedColumns`). The refusal names the first fault; an empty text when the model passes.
QString takeOverModelRefusal(const QVector<ImportModelColumn>& lineColumns, int bufferFieldCount,
                             const QStringList& tableColumns, const QStringList& refusedColumns);

// Whether a file may set one destination column: a real column of the table (compared without
// regard to case) not among `refusedColumns`; the refusal names the column, empty when it may.
QString destinationRefusal(const QString& destination, const QStringList& tableColumns, const QStringList& refusedColumns);

// The same for every field of a package's rows (named after their destination columns),
// checked before anything is written: the refusal names the first column that fails.
QString packageFieldsRefusal(const QStringList& fields, const QStringList& tableColumns,
                             const QStringList& refusedColumns);

// The columns of a destination table as the model editor lists them (Return_Nume_Field_Tabel).
// Throws DbError.
QStringList destinationColumns(const db::Database& firm, const QString& table);

// The columns of an entry line a file may not set: the key and numbering, the remaining stock,
// the validation flag and the four rates (the run sets them itself).
QStringList entryLineRefusedColumns();

// The same for a delivery line: its key, position and validation flag.
QStringList deliveryLineRefusedColumns();

// The columns a package may not set. Headers: the validation flag and, of a delivery, its
// consumption filter (the closing's own). Lines of a delivery: the consumption filter; of an
// entry: the remaining stock and the four rates (the run sets them itself).
QStringList deliveryPackageHeaderRefusedColumns();
QStringList entryPackageHeaderRefusedColumns();
QStringList deliveryPackageLineRefusedColumns();
QStringList entryPackageLineRefusedColumns();

} // namespace tarvix::takeover
