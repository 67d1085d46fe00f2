#pragma once

#include "Engine.h"
#include "RecordSetColumn.h"

#include <QString>
#include <QVector>

class QSqlQuery;

namespace tarvix::db {

// The columns of an executed query as the engine declares them: names, kinds, lengths of texts
// and scales of exact numbers. On SQLite from the declared types (DATE and DATETIME told apart
// from other numerics); a column of no declared type (an expression) is of kind Other. On
// PostgreSQL from the driver's field types.
QVector<RecordSetColumn> describeColumns(const QSqlQuery& query, Engine engine);
// A column's kind (and length or scale) from a type SQLite declares, by its affinity rules.
void columnKindFromDeclared(const QString& declared, RecordSetColumn& column);

} // namespace tarvix::db
