#include "WasteCorrection.h"

#include "core/Decimal.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/TransactionGuard.h"

namespace tarvix::admin {

namespace {

// A list row whose consumption rows or own values another user changed between their reading
// and their writing is corrected again from what they hold now, this many times at most.
constexpr int attempts = 3;

struct ListRow {
    QString document;
    QDate date;
    QVariant position;
    QString material;
    Decimal stillToTake;
    Decimal takenBefore;
};

std::optional<ListRow> correctable(const db::ResultSet& list)
{
    auto value = [&](const char* column) { return list.value(0, QLatin1String(column)); };
    for (const char* column : {"Doc_Nr", "Doc_Data", "Poz_Doc", "Cod_MA_PF", "Ramasa"})
        if (db::DbValue::isNull(value(column)))
            return std::nullopt;
    const QVariant marked = value("scazut");
    if (!db::DbValue::isNull(marked) && marked.toInt() != 0)
        return std::nullopt;
    const auto remainder = Decimal::fromVariant(value("Ramasa"));
    const QDate date = db::DbValue::toDate(value("Doc_Data"));
    if (!remainder || !date.isValid())
        return std::nullopt;
    const Decimal taken = Decimal::fromVariant(value("scazut_cant")).value_or(Decimal());
    ListRow row{value("Doc_Nr").toString(), date, value("Poz_Doc"), value("Cod_MA_PF").toString(),
                -*remainder - taken, taken};
    if (row.stillToTake <= Decimal())
        return std::nullopt;
    return row;
}

// A condition that a number column still holds the value read from it (Null included), with
// one bound parameter: the value as read.
QString stillHolds(const db::Dialect& d, const QString& column, const QVariant& read)
{
    const bool isDouble = read.typeId() == QMetaType::Double || read.typeId() == QMetaType::Float;
    return d.nullSafeEquals(isDouble ? d.comparableNumber(column) : column);
}

enum class Result { Skipped, Corrected, Covered, ChangedMeanwhile };

// Corrects one list row in one transaction. Every row is written by its key and only while it
// still holds the value read: a write that changes no row means another user saved that row
// meanwhile, and the whole list row is undone.
Result correct(const db::Database& firm, const QVariant& id)
{
    const db::Dialect& d = firm.dialect();
    db::TransactionGuard tx(firm);
    const db::ResultSet list = firm.query(QStringLiteral("SELECT Doc_Nr, Doc_Data, Poz_Doc, Cod_MA_PF, Ramasa, scazut, "
                                                         "scazut_cant FROM Sheet3 WHERE ID = ?"),
                                          {id});
    const std::optional<ListRow> row = list.isEmpty() ? std::nullopt : correctable(list);
    if (!row)
        return Result::Skipped;
    const db::ResultSet consumption = firm.query(
        QStringLiteral("SELECT ID, Consum_Cantitate_Rebuturi FROM Iesiri_Consum WHERE Consum_Document_Numar = ? "
                       "AND %1 = %2 AND Consum_Document_Pozitia = ? AND Consum_Cod_MA_PF = ? ORDER BY ID")
            .arg(d.asDate(QStringLiteral("Consum_Document_Data")), d.asDate(QStringLiteral("?"))),
        {row->document, row->date, row->position, row->material});
    Decimal need = row->stillToTake;
    Decimal takenNow;
    bool covered = false;
    for (int c = 0; c < consumption.rowCount() && !covered; ++c) {
        const auto waste = Decimal::fromVariant(consumption.value(c, 1));
        if (!waste || *waste <= Decimal())
            continue;
        const Decimal take = *waste >= need ? need : *waste;
        if (firm.execAffected(QStringLiteral("UPDATE Iesiri_Consum SET Consum_Cantitate_Rebuturi = ? "
                                             "WHERE ID = ? AND ")
                                  + stillHolds(d, QStringLiteral("Consum_Cantitate_Rebuturi"), consumption.value(c, 1)),
                              {(*waste - take).toVariant(), consumption.value(c, 0), consumption.value(c, 1)})
            != 1)
            return Result::ChangedMeanwhile;
        takenNow += take;
        need -= take;
        covered = need.isZero();
    }
    if (takenNow.isZero() && !covered)
        return Result::Skipped;
    const QVariant takenRead = list.value(0, QStringLiteral("scazut_cant"));
    if (firm.execAffected(QStringLiteral("UPDATE Sheet3 SET scazut_cant = ?, scazut = %1 WHERE ID = ? "
                                         "AND (scazut IS NULL OR scazut = 0) AND ")
                                  .arg(covered ? QStringLiteral("1") : QStringLiteral("scazut"))
                              + stillHolds(d, QStringLiteral("scazut_cant"), takenRead),
                          {(row->takenBefore + takenNow).toVariant(), id, db::DbValue::isNull(takenRead) ? QVariant() : takenRead})
        != 1)
        return Result::ChangedMeanwhile;
    tx.commit();
    return covered ? Result::Covered : Result::Corrected;
}

} // namespace

WasteCorrection::Outcome WasteCorrection::run(const db::Database& firm)
{
    Outcome outcome;
    const db::ResultSet list = firm.query(QStringLiteral("SELECT ID FROM Sheet3 ORDER BY ID"));
    for (int i = 0; i < list.rowCount(); ++i) {
        const QVariant id = list.value(i, 0);
        Result result = Result::ChangedMeanwhile;
        for (int attempt = 0; attempt < attempts && result == Result::ChangedMeanwhile; ++attempt)
            result = correct(firm, id);
        if (result == Result::ChangedMeanwhile)
            throw db::DbError(QStringLiteral("Randurile liniei %1 din lista au fost modificate de alt utilizator in "
                                             "timpul corectiei; rulati corectia din nou.")
                                  .arg(id.toString()));
        if (result == Result::Skipped)
            continue;
        ++outcome.rowsCorrected;
        if (result == Result::Covered)
            ++outcome.rowsCovered;
    }
    return outcome;
}

} // namespace tarvix::admin
