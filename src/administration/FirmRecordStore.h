#pragma once

#include "FirmFields.h"

#include "database/Database.h"

#include <optional>

namespace tarvix::admin {

// The firm's row of Firme in the common database. Empty texts are written as Null.
class FirmRecordStore {
public:
    // The twenty firm values of the row with this fiscal code; nullopt when there is none.
    static std::optional<FirmValues> load(const db::Database& common, const QString& fiscalCode);

    // A new firm's row: each value cut to its width, the database's name and file, MultiFirma 0.
    static void insert(const db::Database& common, const FirmValues& values, const QString& databaseName,
                       const QString& databaseFile);

    // Saves the values of the row with this fiscal code (which itself stays), with optimistic
    // locking: the columns whose value differs from `loaded` (the values read when the editing
    // began) are written, and only while every column of the row still holds its loaded value.
    // A row that another user changed or deleted meanwhile is left alone:
    // db::RecordSetDataError RowChanged. Other failures: db::DbError.
    static void update(const db::Database& common, const QString& fiscalCode, const FirmValues& loaded,
                       const FirmValues& values);
};

} // namespace tarvix::admin
