#pragma once

#include "takeover/logic/ImportModel.h"
#include "takeover/logic/ModelSelection.h"

#include "database/Database.h"
#include "database/ResultSet.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvix::takeover {

// The import models' lists and changes outside their editor's record sets; every name and
// destination travels as a bound value.
namespace ImportModelStore {

// The stored model of that name with its column rows (header columns first, then by column
// number); none when no model has the name. Throws DbError.
std::optional<ImportModel> load(const db::Database& firm, const QString& name);

// Stores a model under its name, replacing a stored one of that name and its column rows, in
// one transaction. Throws DbError.
void save(const db::Database& firm, const ImportModel& model);

// The model list of the buffer and package screens, its columns in this order: Nume_Structura,
// Destinatia, Tip_Fisier, Locatie_Implicita, Work_Sheet_Name, Sort_Order, Structura,
// DataBase_Format, DataBase_Name, TableName, Extensie_Fisier; ordered by name.
enum ListColumn {
    ListName, ListDestination, ListFileKind, ListDefaultLocation, ListSheet, ListSortOrder, ListStructure,
    ListDatabaseFormat, ListDatabaseName, ListTableName, ListExtension, ListColumnCount
};
db::ResultSet modelList(const db::Database& firm, const ModelSelection& selection);

// The picker's list: Nume_Structura and Destinatia of every model, ordered by name.
db::ResultSet modelNames(const db::Database& firm);

// Deletes one model; its column rows go with it. Throws DbError.
void deleteModel(const db::Database& firm, const QString& name);

// The destination tables a column row of a model of that destination may name (Cmb_Tabel of
// the common database): the table's name, its destination and its header flag, by name.
db::ResultSet destinationTables(const db::Database& common, const QString& destination);

// The fields of a destination table as Return_Nume_Field_Tabel gives them: column 0 the name,
// 1 the type letter, 8 the greatest length (Null when the field has none).
db::ResultSet destinationFields(const db::Database& firm, const QString& table);

// The Format word of a destination field's type letter ("T" TEXT, "N" NUMBER, "D" DATA,
// "B" BOOLEAN); another letter keeps the format it had.
QVariant formatOfTypeLetter(const QString& letter, const QVariant& previous);

} // namespace ImportModelStore

} // namespace tarvix::takeover
