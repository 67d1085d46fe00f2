#include "WasteCorrection.h"

#include "core/Decimal.h"
#include "database/DbValue.h"
#include "database/TransactionGuard.h"

namespace tarvix::admin {

namespace {

// The consumption rows have no key of their own in this list's terms: each is written back
// through the engine's row identity, read in the same transaction, and they are taken in the
// table's own row order.
QString rowIdentity(const db::Database& firm)
{
    return firm.engine() == db::Engine::Sqlite ? QStringLiteral("rowid") : QStringLiteral("ctid");
}

QString rowIdentityParameter(const db::Database& firm)
{
    return firm.engine() == db::Engine::Sqlite ? QStringLiteral("?") : QStringLiteral("CAST(? AS tid)");
}

struct ListRow {
    QVariant id;
    QString document;
    QDate date;
    QVariant position;
    QString material;
    Decimal stillToTake;
    Decimal takenBefore;
};

std::optional<ListRow> correctable(const db::ResultSet& list, int i)
{
    auto value = [&](const char* column) { return list.value(i, QLatin1String(column)); };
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
    ListRow row{value("ID"), value("Doc_Nr").toString(), date, value("Poz_Doc"), value("Cod_MA_PF").toString(),
                -*remainder - taken, taken};
    if (row.stillToTake <= Decimal())
        return std::nullopt;
    return row;
}

} // namespace

WasteCorrection::Outcome WasteCorrection::run(const db::Database& firm)
{
    Outcome outcome;
    const db::Dialect& d = firm.dialect();
    const db::ResultSet list = firm.query(
        QStringLiteral("SELECT ID, Doc_Nr, Doc_Data, Poz_Doc, Cod_MA_PF, Ramasa, scazut, scazut_cant FROM Sheet3 ORDER BY ID"));
    const QString id = rowIdentity(firm);
    const QString select =
        QStringLiteral("SELECT %1 AS RowKey, Consum_Cantitate_Rebuturi FROM Iesiri_Consum WHERE Consum_Document_Numar = ? "
                       "AND %2 = %3 AND Consum_Document_Pozitia = ? AND Consum_Cod_MA_PF = ? ORDER BY %4")
            .arg(firm.engine() == db::Engine::Sqlite ? id : id + QStringLiteral("::text"),
                 d.asDate(QStringLiteral("Consum_Document_Data")), d.asDate(QStringLiteral("?")), id);
    const QString update = QStringLiteral("UPDATE Iesiri_Consum SET Consum_Cantitate_Rebuturi = ? WHERE %1 = %2")
                               .arg(id, rowIdentityParameter(firm));

    for (int i = 0; i < list.rowCount(); ++i) {
        const std::optional<ListRow> row = correctable(list, i);
        if (!row)
            continue;
        db::TransactionGuard tx(firm);
        const db::ResultSet consumption = firm.query(select, {row->document, row->date, row->position, row->material});
        Decimal need = row->stillToTake;
        Decimal takenNow;
        bool covered = false;
        for (int c = 0; c < consumption.rowCount() && !covered; ++c) {
            const auto waste = Decimal::fromVariant(consumption.value(c, 1));
            if (!waste || *waste <= Decimal())
                continue;
            const Decimal take = *waste >= need ? need : *waste;
            firm.exec(update, {(*waste - take).toVariant(), consumption.value(c, 0)});
            takenNow += take;
            need -= take;
            covered = need.isZero();
        }
        if (takenNow.isZero() && !covered)
            continue;
        firm.exec(QStringLiteral("UPDATE Sheet3 SET scazut_cant = ?, scazut = %1 WHERE ID = ?")
                      .arg(covered ? QStringLiteral("1") : QStringLiteral("scazut")),
                  {(row->takenBefore + takenNow).toVariant(), row->id});
        tx.commit();
        ++outcome.rowsCorrected;
        if (covered)
            ++outcome.rowsCovered;
    }
    return outcome;
}

} // namespace tarvix::admin
