#pragma once

#include "FirmFields.h"

#include "database/Database.h"

#include <optional>

namespace tarvix::admin {

// The firm's row of Firme in the common database. A box the user empties is written as
// Null; a value left as it was read keeps it, an empty text or a Null alike. No text is cut:
// one longer than its column is refused (db::DbError with tooLong's message).
class FirmRecordStore {
public:
    // The message for the first value longer than its column's width; a value equal to the
    // one in `loaded` passes (a row read with a longer text can still be saved). Empty when
    // every value fits.
    static QString tooLong(const FirmValues& values, const FirmValues& loaded = {});

    // The twenty firm values of the row with this fiscal code; nullopt when there is none.
    static std::optional<FirmValues> load(const db::Database& common, const QString& fiscalCode);

    // A new firm's row: the values, the database's name and file, MultiFirma 0.
    static void insert(const db::Database& common, const FirmValues& values, const QString& databaseName,
                       const QString& databaseFile);

    // Saves the values of the row with this fiscal code (which itself stays), with optimistic
    // locking: the columns whose value differs from `loaded` (the values read when the editing
    // began) are written, and only while every column of the row still holds its loaded value.
    // A row that another user changed or deleted meanwhile is left alone:
    // db::RecordSetDataError RowChanged. Other failures: db::DbError.
    // The firm's letterhead picture (Antet) as stored, empty when it has none. Read and written
    // with the schema owner's rights: Firme may be a view or carry code of the owner's members.
    static QByteArray letterhead(const db::Database& common, const QString& fiscalCode);
    // Stores the picture's bytes as the firm's letterhead; false when no firm has this fiscal code.
    static bool storeLetterhead(const db::Database& common, const QString& fiscalCode, const QByteArray& bytes);

    static void update(const db::Database& common, const QString& fiscalCode, const FirmValues& loaded,
                       const FirmValues& values);
};

} // namespace tarvix::admin
