#pragma once

#include "database/DocumentKeys.h"
#include "database/RecordSet.h"

#include <memory>

namespace tarvix::deliveries {

// The consumption filter rows of one delivery as the filter editor holds them: the delivery's
// key row of Iesiri_Antet and, following it, its rows of Iesiri_Filtru_Antet, the import part
// first and the implicit rows first within each part. A new row takes the delivery's key. Every
// key value is bound.
struct ConsumptionFilterRecords {
    // Positions of the rows' fields.
    enum Field {
        DocumentNumar,
        DocumentData,
        CodMagazieSursa,
        CodIntrareSursa,
        FieldName,
        TableName,
        FieldType,
        Implicit,
        Semn,
        Valoare,
        ExpresieSql,
        ConsumMarfuriRo,
        Count
    };

    std::unique_ptr<db::RecordSet> header;
    std::unique_ptr<db::RecordSet> rows;

    // Throws DbError when either set cannot be read.
    static ConsumptionFilterRecords open(const db::Database& firm, const db::DeliveryKey& key);

    // What writing the filter condition gives back: the number of stock rows it admits and the
    // condition's text.
    struct Written {
        QVariant admitted;
        QString condition;
    };
    // Writes the delivery's filter condition from its rows (Iesiri_Scrie_Filtru_Antet), for the
    // import part and, with `domesticGoods`, the domestic part too. Throws DbError.
    static Written writeCondition(const db::Database& firm, const db::DeliveryKey& key, bool domesticGoods);
};

// The value of a filter row on a date column is kept in ISO form (yyyy-MM-dd), whatever the
// user's notation: the condition is built from it without reading it by locale.
QString filterDateValue(const QDate& date);

} // namespace tarvix::deliveries
