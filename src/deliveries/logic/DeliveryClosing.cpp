#include "DeliveryClosing.h"

#include "ConsumptionFilter.h"
#include "ConsumptionRules.h"

#include "core/Decimal.h"
#include "core/TextFold.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/TransactionGuard.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <map>
#include <optional>

namespace tarvix::deliveries {

using db::Database;
using db::DbError;
using db::DeliveryKey;

namespace {

// The family of the named locks that closings take per material.
constexpr int kMaterialLocks = 15;

const QString kNothingToConsume = QStringLiteral("Nimic de consumat");

// The decimals of the consumption rows' quantity columns.
constexpr int kStoredDecimals = 6;

struct ClosingNeed {
    QVariant product;
    QVariant type;
    QString material;
    QVariant name;
    QVariant unit;
    Decimal net;
    Decimal waste;
    QVariant rate;
    QVariant perUnit;
    bool wholeUnits = false;
};

// A stored quantity as the driver reads it, exactly (a Decimal from PostgreSQL, SQLite's real as
// the digits it holds): the closing binds back the very number it read, so that a stock row
// taken whole comes to 0, never below.
Decimal exactNumber(const QVariant& value, const char* what)
{
    const auto number = Decimal::fromVariant(value);
    if (!number)
        throw DbError(QStringLiteral("Valoare nenumerica in %1: \"%2\".").arg(QLatin1String(what), value.toString()));
    return *number;
}

// The need rows to consume: net plus waste not 0 (a Null in either leaves the row out), in the
// order they were written.
QList<ClosingNeed> readNeed(const Database& firm, const DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    const db::ResultSet rs = firm.query(
        QStringLiteral("SELECT PF_Obtinut_Cod_MA_PF, Necesar_Tip, Necesar_Cod_MA_PF, Necesar_Denumire, Necesar_UM, "
                       "Necesar_Cantitate, Necesar_Cantitate_Rebuturi, Necesar_Rata, Necesar_Pe_Unitar, Unitar "
                       "FROM Iesiri_Necesar")
            + where.where() + QStringLiteral(" AND Necesar_Cantitate + Necesar_Cantitate_Rebuturi <> 0 ORDER BY ID"),
        where.params);
    QList<ClosingNeed> need;
    need.reserve(rs.rowCount());
    for (int i = 0; i < rs.rowCount(); ++i) {
        ClosingNeed n;
        n.product = rs.value(i, 0);
        n.type = rs.value(i, 1);
        n.material = rs.value(i, 2).toString();
        n.name = rs.value(i, 3);
        n.unit = rs.value(i, 4);
        n.net = exactNumber(rs.value(i, 5), "Necesar_Cantitate");
        n.waste = exactNumber(rs.value(i, 6), "Necesar_Cantitate_Rebuturi");
        n.rate = rs.value(i, 7);
        n.perUnit = rs.value(i, 8);
        n.wholeUnits = !db::DbValue::isNull(rs.value(i, 9)) && rs.value(i, 9).toInt() != 0;
        need << n;
    }
    return need;
}

enum class DeliveryKind { Ordinary, Waste };

// The header must be there, and, for a delivery that consumes stock, with a stored filter,
// before anything is read or written. A delivery made of another's waste (Deseuri_Din_Numar
// given) ships goods whose closing already took them from the stock.
DeliveryKind requireClosable(const Database& firm, const DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    const db::ResultSet rs = firm.query(
        QStringLiteral("SELECT Filtru_Consum, Deseuri_Din_Numar FROM Iesiri_Antet") + where.where(), where.params);
    if (rs.isEmpty())
        throw DbError(QStringLiteral("Iesirea %1 din %2 nu exista.")
                          .arg(key.Document_Numar, key.Document_Data.toString(QStringLiteral("dd.MM.yyyy"))));
    if (!rs.value(0, 1).toString().trimmed().isEmpty())
        return DeliveryKind::Waste;
    if (db::DbValue::isNull(rs.value(0, 0)))
        throw DbError(QStringLiteral("Iesirea nu are filtru de consum: generati filtrul inainte de inchidere."));
    return DeliveryKind::Ordinary;
}

// Closings over the same materials take turns: one named lock per material, in sorted order,
// for the materials of the need and those of the consumption rows the closing removes.
void lockMaterials(const Database& firm, const DeliveryKey& key, const QList<ClosingNeed>& need)
{
    QSet<QString> names;
    for (const ClosingNeed& n : need)
        names.insert(TextFold::fold(n.material));
    const db::SqlCondition where = key.condition();
    const db::ResultSet earlier =
        firm.query(QStringLiteral("SELECT DISTINCT Consum_Cod_MA_PF FROM Iesiri_Consum") + where.where(), where.params);
    for (int i = 0; i < earlier.rowCount(); ++i)
        names.insert(TextFold::fold(earlier.value(i, 0).toString()));
    QStringList sorted(names.begin(), names.end());
    sorted.sort();
    firm.dialect().lockUntilTransactionEnds(firm, kMaterialLocks, sorted);
}

// The spellings the stock holds of each material of the delivery's need, keyed by the material
// folded (TextFold): a material code matches the stock's under the folding rule on both engines
// ("șurub-1" is "ȘURUB-1"). The stock statement then names these spellings, which the index of
// the column serves; a comparison under the folding rule could use none on SQLite, whose column
// collation folds A-Z only.
QHash<QString, QStringList> stockSpellings(const Database& firm, const DeliveryKey& key)
{
    const db::Dialect& d = firm.dialect();
    const db::SqlCondition where = key.condition();
    const db::ResultSet rs = firm.query(
        QStringLiteral("SELECT DISTINCT Cod_MA_PF FROM Magazie_Continut WHERE %1 IN (SELECT %2 FROM Iesiri_Necesar")
                .arg(d.caseInsensitiveText(QStringLiteral("Cod_MA_PF")),
                     d.caseInsensitiveText(QStringLiteral("Necesar_Cod_MA_PF")))
            + where.where() + QLatin1Char(')'),
        where.params);
    QHash<QString, QStringList> spellings;
    for (int i = 0; i < rs.rowCount(); ++i) {
        const QString spelling = rs.value(i, 0).toString();
        spellings[TextFold::fold(spelling)] << spelling;
    }
    return spellings;
}

class NeedConsumer {
public:
    NeedConsumer(const Database& firm, const DeliveryKey& key, const ConsumptionFilter& filter, bool byDeclarationDate)
        : m_firm(firm),
          m_key(key),
          m_filter(filter),
          m_dialect(firm.dialect()),
          m_spellings(stockSpellings(firm, key))
    {
        const db::Dialect& d = firm.dialect();
        const QString date =
            byDeclarationDate ? QStringLiteral("Magazie_Antet.DV_Data") : QStringLiteral("Magazie_Antet.Document_Data");
        // Oldest first, rows without a date first (ascending with Nulls first on both engines);
        // rows of one date by entry and line, so that the order is the same on every run.
        m_stockHead =
            QStringLiteral(
                "SELECT Magazie_Antet.Document_Numar, Magazie_Antet.Document_Data, Magazie_Antet.Cod_Magazie, "
                "Magazie_Antet.Cod_Intrare, Magazie_Antet.DV_Numar, Magazie_Antet.DV_Data, "
                "Magazie_Continut.Document_Pozitia, Magazie_Continut.Art_DV, Magazie_Continut.Cantitate_ramasa FROM ")
            + consumptionStockJoin() + QStringLiteral(" WHERE (") + filter.sql
            + QStringLiteral(") AND Magazie_Continut.Cod_MA_PF IN (");
        m_stockTail = QStringLiteral(") ORDER BY ") + d.orderTerm(date, false)
            + QStringLiteral(", Magazie_Antet.Document_Data, Magazie_Antet.Document_Numar, Magazie_Antet.Cod_Magazie, "
                             "Magazie_Antet.Cod_Intrare, Magazie_Continut.Document_Pozitia");
        // The statements run once or more per need row, so each is prepared once.
        m_insert.emplace(firm.prepare(
            QStringLiteral("INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                           "Cod_Intrare_Sursa, PF_Obtinut_Cod_MA_PF, Consum_Cod_MA_PF, Consum_Denumire, "
                           "Consum_UM, Consum_Cantitate, Consum_Cantitate_Rebuturi, Consum_Cod_Magazie, "
                           "Consum_Cod_Intrare, Consum_Document_Numar, Consum_Document_Data, "
                           "Consum_Document_Pozitia, Consum_DV_Numar, Consum_DV_Data, Consum_Art_DV, "
                           "Consum_Rata, Necesar_Tip, Consum_Unitar_Net_Fisa, Unitar, Cantitate_Inainte) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
        // Where rows can be locked, each stock row is locked and read again when the walk comes
        // to it: only the rows taken from are locked, and their quantity is the one that stays.
        if (d.locksRows())
            m_lock.emplace(firm.prepare(
                QStringLiteral("SELECT Cantitate_ramasa FROM Magazie_Continut WHERE Document_Numar = ? AND "
                               "Document_Data = ? AND Cod_Magazie = ? AND Cod_Intrare = ? AND Document_Pozitia = ?")
                + d.lockRowsFor(QStringLiteral("Magazie_Continut"))));
    }

    // Takes one need row from the stock; returns the quantity taken.
    Decimal consume(const ClosingNeed& need)
    {
        const QStringList spellings = m_spellings.value(TextFold::fold(need.material));
        if (spellings.isEmpty())
            return {};
        QVariantList params = m_filter.params;
        for (const QString& spelling : spellings)
            params << spelling;
        const db::ResultSet stock = stockStatement(int(spellings.size())).query(params);
        Decimal open = (need.net + need.waste).round(6, Decimal::Rounding::HalfEven);
        Decimal taken;
        for (int i = 0; i < stock.rowCount() && open > Decimal(); ++i) {
            const QVariant read = lockedRemaining(stock, i);
            if (db::DbValue::isNull(read))
                throw DbError(QStringLiteral("Cantitatea ramasa lipseste la intrarea %1, pozitia %2.")
                                  .arg(stock.value(i, 0).toString(), stock.value(i, 6).toString()));
            const Decimal remaining = exactNumber(read, "Cantitate_ramasa");
            const Decimal take = closingTakeQuantity(open, remaining, need.wholeUnits);
            open = open <= remaining ? Decimal() : (open - take).round(6, Decimal::Rounding::HalfEven);
            write(need, stock, i, splitClosingTake(take, need.net, need.waste), remaining);
            taken += take;
        }
        return taken;
    }

private:
    // The stock statement for a material the stock spells in `count` ways (one, as a rule).
    const db::PreparedStatement& stockStatement(int count)
    {
        auto found = m_stock.find(count);
        if (found == m_stock.end()) {
            const QStringList marks(count, QStringLiteral("?"));
            found = m_stock.emplace(count, m_firm.prepare(m_stockHead + marks.join(QStringLiteral(", ")) + m_stockTail))
                        .first;
        }
        return found->second;
    }

    // The stock row's remaining quantity, locked until the closing ends where rows are locked.
    QVariant lockedRemaining(const db::ResultSet& stock, int row) const
    {
        if (!m_lock)
            return stock.value(row, 8);
        return m_lock->scalar(
            {stock.value(row, 0), stock.value(row, 1), stock.value(row, 2), stock.value(row, 3), stock.value(row, 6)});
    }

    // One consumption row; writing it takes its quantity from the stock row (the firm schema's
    // consumption trigger). Its net and waste are kept as the quantity columns keep them (they
    // change only where SQLite's real cannot hold 6 decimals, from 1 000 000 000 on), the waste
    // the rest of the take, so that the row never takes more than the stock row holds.
    void write(const ClosingNeed& need, const db::ResultSet& stock, int row, const ClosingTake& take,
               const Decimal& before) const
    {
        const Decimal quantity = m_dialect.storedNumber(take.quantity, kStoredDecimals);
        const Decimal net = m_dialect.storedNumber(take.net, kStoredDecimals);
        const Decimal waste = m_dialect.storedNumber(quantity - net, kStoredDecimals);
        QVariantList values = m_key.condition().params;
        values += QVariantList{need.product,         need.material,           need.name,           need.unit,
                               net.toVariant(),      waste.toVariant(),       stock.value(row, 2), stock.value(row, 3),
                               stock.value(row, 0),  stock.value(row, 1),     stock.value(row, 6), stock.value(row, 4),
                               stock.value(row, 5),  stock.value(row, 7),     need.rate,           need.type,
                               need.perUnit,         need.wholeUnits ? 1 : 0, before.toVariant()};
        m_insert->exec(values);
    }

    const Database& m_firm;
    const DeliveryKey& m_key;
    const ConsumptionFilter& m_filter;
    const db::Dialect& m_dialect;
    const QHash<QString, QStringList> m_spellings;
    QString m_stockHead;
    QString m_stockTail;
    std::map<int, db::PreparedStatement> m_stock;
    std::optional<db::PreparedStatement> m_lock;
    std::optional<db::PreparedStatement> m_insert;
};

QString errorText(const DbError& e)
{
    return QStringLiteral("Eroare: %1\r\n%2")
        .arg(e.nativeCode().isEmpty() ? QStringLiteral("0") : e.nativeCode(), e.message());
}

} // namespace

CloseDeliveryResult closeDelivery(const Database& firm, const DeliveryKey& key, bool byDeclarationDate,
                                  const ClosingProgress& progress)
{
    QElapsedTimer timer;
    timer.start();
    try {
        db::TransactionGuard tx(firm);
        const db::SqlCondition where = key.condition();
        if (requireClosable(firm, key) == DeliveryKind::Waste) {
            // Its need (its own lines) is the waste the other delivery consumed: nothing is
            // taken again. Rows an earlier closing may have taken are given back.
            lockMaterials(firm, key, {});
            removeDeliveryConsumption(firm, key);
            firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Validat = 1") + where.where(), where.params);
            tx.commit();
            return {double(timer.nsecsElapsed()) / 1e9, true, {}};
        }
        const QList<ClosingNeed> need = readNeed(firm, key);
        if (need.isEmpty())
            return {0, true, kNothingToConsume};
        const ConsumptionFilter filter = storedConsumptionFilter(firm, key);
        lockMaterials(firm, key, need);
        removeDeliveryConsumption(firm, key);
        NeedConsumer consumer(firm, key, filter, byDeclarationDate);
        Decimal taken;
        if (progress)
            progress(0, int(need.size()), QStringLiteral("Asteptati va rog . . . . . "));
        for (int n = 0; n < need.size(); ++n) {
            if (progress)
                progress(n + 1, int(need.size()),
                         QStringLiteral("Scad Necesarul pentru ... %1  ==========  MATERIAL:  %2")
                             .arg(need.at(n).product.toString(), need.at(n).material));
            taken += consumer.consume(need.at(n));
        }
        // A closing that took nothing (the filter admits no stock left of any material of the
        // need) closes nothing: everything goes back as it was and the delivery stays open.
        if (taken.isZero())
            return {0, true, kNothingToConsume};
        firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Validat = 1") + where.where(), where.params);
        tx.commit();
        return {double(timer.nsecsElapsed()) / 1e9, true, {}};
    } catch (const DbError& e) {
        return {-1, false, errorText(e)};
    } catch (const std::exception& e) {
        return {-1, false, errorText(DbError(QString::fromUtf8(e.what())))};
    }
}

int removeDeliveryConsumption(const Database& firm, const DeliveryKey& key)
{
    const db::SqlCondition where = key.condition();
    return firm.execAffected(QStringLiteral("DELETE FROM Iesiri_Consum") + where.where(), where.params);
}

} // namespace tarvix::deliveries
