#pragma once

#include "database/Database.h"

namespace tarvix::db::procedures {

// Return_Error: the common database's text for a grid data-error number, or Null when it has
// none. It never fails its caller: a missing table or a closed connection also gives Null.
QVariant Return_Error(const Database& common, const QString& source, int errorNumber);

// The same text, but a failed read throws DbError, for callers that tell a failure apart.
QVariant ErrorMessageText(const Database& common, int errorNumber);

// Return_Nume_Tabele: the tables and views of a firm database that the query builder offers,
// one row each under the column TableName, spelled as the schema spells them and ordered by
// name without regard to case. The schema's version table is not offered.
ResultSet Return_Nume_Tabele(const Database& firm);

// Return_Nume_Field_Tabel (table): one row per column of one of those tables or views, in the
// order of its columns, with nine columns that the query builder fills in:
//   0 FieldName  the column's name as the schema spells it
//   1 DataType   "T" text, "N" number, "D" date, "B" flag (a column of no known type: "T")
//   2 TableName  the table's name as the schema spells it
//   3 TipCamp    the kind of value as the database reports it (read by no one)
//   4 Semn       empty text: the condition the user picks
//   5 DescSemn   empty text: its description
//   6 Valoare    empty text: the value the user types
//   7 Afiseaza   false: the user ticks the columns the query shows
//   8 Lungime    the column's greatest number of characters, Null when it has none
// A name that is none of the offered tables and views (an empty one included) gives the nine
// columns and no row, without an error; the name never reaches the SQL text unless it is one.
ResultSet Return_Nume_Field_Tabel(const Database& firm, const QString& table);

} // namespace tarvix::db::procedures
