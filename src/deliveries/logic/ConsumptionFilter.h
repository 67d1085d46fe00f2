#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QList>

namespace tarvix::deliveries {

// One row of a delivery's consumption filter (Iesiri_Filtru_Antet): a stock column, an
// operator and a value, in the import part or the domestic-goods part of the filter.
struct ConsumptionFilterRow {
    QString fieldName;
    QString tableName;
    QString sign;
    QString value;
    bool domestic = false;
    bool implicit = false;
};

// A consumption filter as SQL over the stock join (Magazie_Antet, Magazie_Continut): the
// condition with its values bound, and its stored form, the same condition with the values
// written as literals, which Iesiri_Antet.Filtru_Consum keeps for reading and for the check
// that the rows did not change since it was written. The stored form is never run.
struct ConsumptionFilter {
    // The kind of a bound value, by its column's kind in the code list.
    enum class ValueKind { Text, Date, Number };

    QString sql;
    QVariantList params;
    QList<ValueKind> kinds; // one per value of params
    QString text;
    // Whether a stock row the closing has taken from, and not emptied, is still admitted: no
    // term tests the remaining quantity but for "> 0".
    bool keepsRowsTakenFrom = true;
    // Whether a term tests the remaining quantity, and whether every part holds a term of its
    // own that does (so that, with keepsRowsTakenFrom, a row is admitted only while it has
    // something left).
    bool readsRemaining = false;
    bool requiresRemaining = false;

    bool isEmpty() const { return sql.isEmpty(); }
};

// Builds the filter from its rows. Only what the code lists allow reaches the SQL: the column
// must be a row of Fitru_Campuri (its table and field, spelt as the list spells them) and the
// operator one of Semne; the value is bound, read by the column's kind ("DateTime": an ISO date
// yyyy-mm-dd; "Number": a number in point notation; "Text" as typed); an operator beginning
// with IS tests for Null and takes no value. Anything else is refused (db::DbError, the row
// named). The rows combine as follows: within a part, the rows on one column with the
// operator "=" are alternatives (OR), every other row must hold as well (AND); the domestic
// part is an alternative to the import part only when the delivery consumes domestic goods
// (`domesticGoods`), and is left out otherwise. The rows are taken in a fixed order (part,
// table, field, operator, value), so that the same rows always give the same text.
ConsumptionFilter buildConsumptionFilter(const db::Database& db, QList<ConsumptionFilterRow> rows, bool domesticGoods);

// The delivery's filter rows as stored.
QList<ConsumptionFilterRow> consumptionFilterRows(const db::Database& firm, const db::DeliveryKey& key);

// The filter of a delivery for its closing: rebuilt from its rows and checked against the
// stored form in Iesiri_Antet.Filtru_Consum, with the delivery's domestic-goods flag. Refused
// (db::DbError) when the delivery is missing, its stored form is Null or empty, or the rows no
// longer give the stored form (they changed since the filter was written).
ConsumptionFilter storedConsumptionFilter(const db::Database& firm, const db::DeliveryKey& key);

// The stock join that a filter's condition is written over, for "SELECT … FROM " + this.
QString consumptionStockJoin();

// The number of stock rows a filter admits (0 for an empty filter), as the filter editor and the
// closing console show it.
int admittedStockRows(const db::Database& db, const ConsumptionFilter& filter);

} // namespace tarvix::deliveries
