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

// The columns of a destination table as the model editor lists them (Return_Nume_Field_Tabel).
// Throws DbError.
QStringList destinationColumns(const db::Database& firm, const QString& table);

// The columns of an entry line a file may not set: the key and numbering, the remaining stock,
// the validation flag and the four rates (the run sets them itself).
QStringList entryLineRefusedColumns();

// The same for a delivery line: its key, position and validation flag.
QStringList deliveryLineRefusedColumns();

} // namespace tarvix::takeover
