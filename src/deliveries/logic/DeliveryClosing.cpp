#include "DeliveryClosing.h"

#include "ConsumptionFilter.h"
#include "ConsumptionRules.h"

#include "core/Decimal.h"
#include "core/TextFold.h"
#include "database/EngineDialect.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/TransactionGuard.h"
#include "database/Dialect.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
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
    QVariant id;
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
                       "Necesar_Cantitate, Necesar_Cantitate_Rebuturi, Necesar_Rata, Necesar_Pe_Unitar, Unitar, ID "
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
        n.id = rs.value(i, 10);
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
    // The header holds as read until the closing commits: a deletion or reopening of the
    // delivery on another workstation waits, or is waited for.
    firm.engineDialect().lockRowsUntilTransactionEnds(
        firm, QStringLiteral("Iesiri_Antet"), where,
        QStringLiteral("livrarea %1 din %2").arg(key.Document_Numar, key.Document_Data.toString(QStringLiteral("dd.MM.yyyy"))));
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
    firm.engineDialect().lockUntilTransactionEnds(
        firm, kMaterialLocks, sorted,
        QStringLiteral("materialele livrarii %1 din %2")
            .arg(key.Document_Numar, key.Document_Data.toString(QStringLiteral("dd.MM.yyyy"))));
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
    // The stock's distinct codes first (the column's index gives them), each folded once: not
    // every stock row's code.
    const db::ResultSet rs = firm.query(
        QStringLiteral("SELECT s.Cod_MA_PF FROM (SELECT DISTINCT Cod_MA_PF FROM Magazie_Continut) s WHERE %1 IN "
                       "(SELECT %2 FROM Iesiri_Necesar")
                .arg(d.caseInsensitiveText(QStringLiteral("s.Cod_MA_PF")),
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

// The materials whose stock one statement reads, and the most spellings it names.
constexpr int kMaterialsPerRead = 50;
constexpr int kSpellingsPerRead = 500;

// The stock statement's columns.
enum StockColumn { SNumar, SData, SMagazie, SIntrare, SDvNumar, SDvData, SPozitia, SArtDv, SRamasa, SMaterial, SRow };

// One stock row of a material as the walk knows it.
struct StockRow {
    QVariantList read;  // the stock statement's columns
    QVariant remaining; // Cantitate_ramasa as last read
    bool locked = false; // read again under its lock (or, where rows are not locked, as read)
    bool whole = false;  // every column read (see NeedConsumer::stockOf)
    bool taken = false; // taken from since it was read: whether the filter still admits it is asked again
    bool out = false;   // the filter no longer admits it
};

// Works the need rows one by one over the stock, reading each material's stock once: a stock
// row changes only when the walk takes from it (the consumption trigger lowers its remaining
// quantity), so a row the filter did not admit stays out, and only a row taken from is asked
// again, with its remaining quantity, when a later need row of the material comes to it. That is
// the walk the stock read afresh for every need row gives. Where rows are locked, the rows a need
// row (and the next need rows of other materials) will come to by what was read are locked and
// read again by one statement first; a row reached beyond them is locked alone.
class NeedConsumer {
public:
    NeedConsumer(const Database& firm, const DeliveryKey& key, const ConsumptionFilter& filter, bool byDeclarationDate,
                 const QList<ClosingNeed>& need)
        : m_firm(firm),
          m_key(key),
          m_filter(filter),
          m_dialect(firm.dialect()),
          m_need(need),
          m_spellings(stockSpellings(firm, key))
    {
        const db::Dialect& d = firm.dialect();
        const QString date =
            byDeclarationDate ? QStringLiteral("Magazie_Antet.DV_Data") : QStringLiteral("Magazie_Antet.Document_Data");
        // Oldest first, rows without a date first (ascending with Nulls first on both engines);
        // rows of one date by entry and line, so that the order is the same on every run.
        // Where rows are not locked, the transaction holds the whole database: no row changes
        // under the walk but by its own takes, and a row keeps its identity. The read then gives
        // only what the walk chooses by (the last three columns), and the rows it comes to are
        // read whole by their identity (readAhead): of a material's stock the walk reaches a few.
        m_stockHead =
            (d.locksRows()
                 ? QStringLiteral(
                       "SELECT Magazie_Antet.Document_Numar, Magazie_Antet.Document_Data, Magazie_Antet.Cod_Magazie, "
                       "Magazie_Antet.Cod_Intrare, Magazie_Antet.DV_Numar, Magazie_Antet.DV_Data, "
                       "Magazie_Continut.Document_Pozitia, Magazie_Continut.Art_DV, ")
                 : QStringLiteral("SELECT "))
            + QStringLiteral("Magazie_Continut.Cantitate_ramasa, Magazie_Continut.Cod_MA_PF, Magazie_Continut.")
            + d.rowIdentity() + QStringLiteral(" FROM ")
            + consumptionStockJoin() + QStringLiteral(" WHERE (") + filter.sql
            + QStringLiteral(") AND Magazie_Continut.Cod_MA_PF IN (");
        m_stockTail = QStringLiteral(") ORDER BY ") + d.orderTerm(date, false)
            + QStringLiteral(", Magazie_Antet.Document_Data, Magazie_Antet.Document_Numar, Magazie_Antet.Cod_Magazie, "
                             "Magazie_Antet.Cod_Intrare, Magazie_Continut.Document_Pozitia");
        const QString rowKey = QStringLiteral(
            "Magazie_Continut.Document_Numar = ? AND Magazie_Continut.Document_Data = ? AND "
            "Magazie_Continut.Cod_Magazie = ? AND Magazie_Continut.Cod_Intrare = ? AND "
            "Magazie_Continut.Document_Pozitia = ?");
        // A row taken from: still admitted, and what it has left (locked where rows are locked).
        m_again = firm.prepare(QStringLiteral("SELECT Magazie_Continut.Cantitate_ramasa FROM ") + consumptionStockJoin()
                               + QStringLiteral(" WHERE (") + filter.sql + QStringLiteral(") AND ") + rowKey
                               + d.lockRowsFor(QStringLiteral("Magazie_Continut")));
        if (d.locksRows())
            m_lockOne = firm.preparedOnce(QStringLiteral("SELECT Magazie_Continut.Cantitate_ramasa FROM "
                                                         "Magazie_Continut WHERE ")
                                          + rowKey + d.lockRowsFor(QStringLiteral("Magazie_Continut")));
    }

    // Takes need row `n` from the stock; returns the quantity taken.
    Decimal consume(int n)
    {
        const ClosingNeed& need = m_need.at(n);
        QList<StockRow>* rows = stockOf(n);
        if (!rows)
            return {};
        const Decimal total = (need.net + need.waste).round(6, Decimal::Rounding::HalfEven);
        if (m_dialect.locksRows())
            lockAhead(n);
        else
            readAhead(n);
        Decimal open = total;
        Decimal taken;
        for (int i = 0; i < rows->size() && open > Decimal(); ++i) {
            StockRow& row = (*rows)[i];
            if (row.out || !current(row))
                continue;
            if (!row.whole)
                readWhole({&row});
            if (db::DbValue::isNull(row.remaining))
                throw DbError(QStringLiteral("Cantitatea ramasa lipseste la intrarea %1, pozitia %2.")
                                  .arg(row.read.at(SNumar).toString(), row.read.at(SPozitia).toString()));
            const Decimal remaining = exactNumber(row.remaining, "Cantitate_ramasa");
            const Decimal take = closingTakeQuantity(open, remaining, need.wholeUnits);
            open = open <= remaining ? Decimal() : (open - take).round(6, Decimal::Rounding::HalfEven);
            write(need, row, splitClosingTake(take, need.net, need.waste), remaining);
            row.taken = !take.isZero();
            taken += take;
        }
        return taken;
    }

    // Writes the consumption rows still held.
    void finish() { flush(); }

private:
    // The stock rows of need row n's material, read with those of the next materials of the need
    // when first asked for; nullptr when the stock has no spelling of the material.
    QList<StockRow>* stockOf(int n)
    {
        const QString material = TextFold::fold(m_need.at(n).material);
        if (!m_spellings.contains(material))
            return nullptr;
        if (const auto found = m_stock.find(material); found != m_stock.end())
            return &found->second;
        QStringList materials;
        QStringList spellings;
        for (int i = n; i < m_need.size() && materials.size() < kMaterialsPerRead; ++i) {
            const QString next = TextFold::fold(m_need.at(i).material);
            if (materials.contains(next) || m_stock.count(next) > 0 || !m_spellings.contains(next))
                continue;
            if (!materials.isEmpty() && spellings.size() + m_spellings.value(next).size() > kSpellingsPerRead)
                break;
            materials << next;
            spellings += m_spellings.value(next);
        }
        for (const QString& m : std::as_const(materials))
            m_stock[m];
        QVariantList params = m_filter.params;
        for (const QString& spelling : std::as_const(spellings))
            params << spelling;
        const db::ResultSet read = m_firm.prepare(m_stockHead + QStringList(spellings.size(), QStringLiteral("?"))
                                                                    .join(QStringLiteral(", "))
                                                  + m_stockTail)
                                       .query(params);
        const bool locked = !m_dialect.locksRows();
        QHash<QString, QString> folded; // a spelling's folded form, once per spelling
        for (int i = 0; i < read.rowCount(); ++i) {
            StockRow row;
            if (m_dialect.locksRows()) {
                row.read = read.row(i);
            } else {
                row.read = QVariantList(SRow + 1);
                row.read[SRamasa] = read.value(i, 0);
                row.read[SMaterial] = read.value(i, 1);
                row.read[SRow] = read.value(i, 2);
            }
            row.remaining = row.read.at(SRamasa);
            row.locked = locked;
            row.whole = m_dialect.locksRows();
            const QString spelling = row.read.at(SMaterial).toString();
            auto fold = folded.constFind(spelling);
            if (fold == folded.constEnd())
                fold = folded.insert(spelling, TextFold::fold(spelling));
            m_stock[*fold] << row;
        }
        return &m_stock[material];
    }

    QVariantList keyOf(const StockRow& row) const
    {
        return {row.read.at(SNumar), row.read.at(SData), row.read.at(SMagazie), row.read.at(SIntrare),
                row.read.at(SPozitia)};
    }

    // Whether the row is still admitted, with what it has now: a row taken from is asked again
    // (once the rows written so far are in), a row not yet locked is locked.
    bool current(StockRow& row)
    {
        if (row.taken) {
            flush();
            const db::ResultSet again = m_again->query(m_filter.params + keyOf(row));
            if (again.isEmpty()) {
                row.out = true;
                return false;
            }
            row.remaining = again.value(0, 0);
            row.taken = false;
            row.locked = true;
        } else if (!row.locked) {
            row.remaining = m_lockOne->scalar(keyOf(row));
            row.locked = true;
        }
        return true;
    }

    // Locks, by one statement, the rows the walk of a need row of `open` will come to by what
    // was read, and reads what they have again.
    // The rows the walk of a need row will come to by what was read and are not locked yet.
    static void comingRows(QList<StockRow>& rows, Decimal open, bool wholeUnits, QList<StockRow*>& ahead)
    {
        for (int i = 0; i < rows.size() && open > Decimal(); ++i) {
            StockRow& row = rows[i];
            if (row.out)
                continue;
            if (row.taken || db::DbValue::isNull(row.remaining))
                break; // what it has is asked when the walk comes to it
            const auto remaining = Decimal::fromVariant(row.remaining);
            if (!remaining)
                break;
            if (!row.locked || !row.whole)
                ahead << &row;
            const Decimal take = closingTakeQuantity(open, *remaining, wholeUnits);
            open = open <= *remaining ? Decimal() : (open - take).round(6, Decimal::Rounding::HalfEven);
        }
    }

    // The rows the walks of need row n and of the next need rows of other materials whose stock
    // is read will come to by what was read, and that are not ready yet (locked, read whole). A
    // material's later need rows start from what the earlier ones leave, so only its first need
    // row here counts.
    QList<StockRow*> rowsAhead(int n)
    {
        QList<StockRow*> ahead;
        QSet<QString> seen;
        for (int k = n; k < m_need.size() && k < n + kMaterialsPerRead; ++k) {
            if (k == n + 1 && ahead.isEmpty())
                return {}; // need row n's rows are ready already
            const QString material = TextFold::fold(m_need.at(k).material);
            const auto stock = m_stock.find(material);
            if (seen.contains(material) || stock == m_stock.end())
                continue;
            seen.insert(material);
            const ClosingNeed& need = m_need.at(k);
            comingRows(stock->second, (need.net + need.waste).round(6, Decimal::Rounding::HalfEven), need.wholeUnits,
                       ahead);
        }
        return ahead;
    }

    // Locks those rows by one statement, and reads what they have again.
    void lockAhead(int n)
    {
        const QList<StockRow*> ahead = rowsAhead(n);
        if (ahead.isEmpty())
            return;
        QVariantList params;
        for (const StockRow* row : std::as_const(ahead))
            params << row->read.at(SRow);
        // By the rows' identity as read: a row changed since is not found, and is locked alone.
        const db::ResultSet locked = m_firm.preparedOnce(
            QStringLiteral("SELECT Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
                           "Cantitate_ramasa FROM Magazie_Continut WHERE ")
            + m_dialect.rowMatchesAny(int(ahead.size())) + m_dialect.lockRowsFor(QStringLiteral("Magazie_Continut")))
                                         .query(params);
        QHash<QString, QVariant> remaining;
        for (int i = 0; i < locked.rowCount(); ++i)
            remaining.insert(keyText(locked.value(i, 0), locked.value(i, 1), locked.value(i, 2), locked.value(i, 3),
                                     locked.value(i, 4)),
                             locked.value(i, 5));
        for (StockRow* row : std::as_const(ahead)) {
            const QString key = keyText(row->read.at(SNumar), row->read.at(SData), row->read.at(SMagazie),
                                        row->read.at(SIntrare), row->read.at(SPozitia));
            if (!remaining.contains(key))
                continue; // gone meanwhile: locked alone when the walk comes to it
            row->remaining = remaining.value(key);
            row->locked = true;
        }
    }

    // Reads those rows whole by one statement, where the read gave only what the walk chooses by.
    void readAhead(int n)
    {
        const QList<StockRow*> ahead = rowsAhead(n);
        if (!ahead.isEmpty())
            readWhole(ahead);
    }

    // Fills in the columns the read left Null, by the rows' identity: the entry's key, its
    // declaration and the line's article.
    void readWhole(const QList<StockRow*>& rows)
    {
        QVariantList params;
        for (const StockRow* row : rows)
            params << row->read.at(SRow);
        const db::ResultSet whole = m_firm.preparedOnce(
            QStringLiteral("SELECT %1, Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia, "
                           "Art_DV, (SELECT DV_Numar FROM Magazie_Antet a WHERE %2), (SELECT DV_Data FROM "
                           "Magazie_Antet a WHERE %2) FROM Magazie_Continut WHERE ")
                .arg(m_dialect.rowIdentity(),
                     QStringLiteral("a.Document_Numar = Magazie_Continut.Document_Numar AND a.Document_Data = "
                                    "Magazie_Continut.Document_Data AND a.Cod_Magazie = Magazie_Continut.Cod_Magazie "
                                    "AND a.Cod_Intrare = Magazie_Continut.Cod_Intrare"))
            + m_dialect.rowMatchesAny(int(rows.size())))
                                         .query(params);
        QHash<QString, int> at;
        for (int i = 0; i < whole.rowCount(); ++i)
            at.insert(whole.value(i, 0).toString(), i);
        for (StockRow* row : rows) {
            const int i = at.value(row->read.at(SRow).toString(), -1);
            if (i < 0)
                throw DbError(QStringLiteral("Randul de stoc %1 nu mai exista.").arg(row->read.at(SRow).toString()));
            row->read[SNumar] = whole.value(i, 1);
            row->read[SData] = whole.value(i, 2);
            row->read[SMagazie] = whole.value(i, 3);
            row->read[SIntrare] = whole.value(i, 4);
            row->read[SPozitia] = whole.value(i, 5);
            row->read[SArtDv] = whole.value(i, 6);
            row->read[SDvNumar] = whole.value(i, 7);
            row->read[SDvData] = whole.value(i, 8);
            row->whole = true;
        }
    }

    static QString keyText(const QVariant& number, const QVariant& date, const QVariant& warehouse,
                           const QVariant& kind, const QVariant& position)
    {
        return QStringList{number.toString(), db::DbValue::toDate(date).toString(Qt::ISODate), warehouse.toString(),
                           kind.toString(), position.toString()}
            .join(QChar(0x1f));
    }

    // One consumption row; writing it takes its quantity from the stock row (the firm schema's
    // consumption trigger). Its net and waste are kept as the quantity columns keep them (they
    // change only where SQLite's real cannot hold 6 decimals, from 1 000 000 000 on), the waste
    // the rest of the take, so that the row never takes more than the stock row holds. Rows are
    // held and written by statements of Dialect::rowsPerStatement.
    void write(const ClosingNeed& need, const StockRow& row, const ClosingTake& take, const Decimal& before)
    {
        const Decimal quantity = m_dialect.storedNumber(take.quantity, kStoredDecimals);
        const Decimal net = m_dialect.storedNumber(take.net, kStoredDecimals);
        const Decimal waste = m_dialect.storedNumber(quantity - net, kStoredDecimals);
        m_pending += m_key.condition().params;
        m_pending += QVariantList{need.product,           need.material,          need.name,
                                  need.unit,              net.toVariant(),        waste.toVariant(),
                                  row.read.at(SMagazie),  row.read.at(SIntrare),  row.read.at(SNumar),
                                  row.read.at(SData),     row.read.at(SPozitia),  row.read.at(SDvNumar),
                                  row.read.at(SDvData),   row.read.at(SArtDv),    need.rate,
                                  need.type,              need.perUnit,           need.wholeUnits ? 1 : 0,
                                  before.toVariant()};
        if (++m_pendingRows >= m_dialect.rowsPerStatement())
            flush();
    }

    void flush()
    {
        if (m_pendingRows == 0)
            return;
        m_firm
            .preparedOnce(QStringLiteral("INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                                         "Cod_Intrare_Sursa, PF_Obtinut_Cod_MA_PF, Consum_Cod_MA_PF, Consum_Denumire, "
                                         "Consum_UM, Consum_Cantitate, Consum_Cantitate_Rebuturi, Consum_Cod_Magazie, "
                                         "Consum_Cod_Intrare, Consum_Document_Numar, Consum_Document_Data, "
                                         "Consum_Document_Pozitia, Consum_DV_Numar, Consum_DV_Data, Consum_Art_DV, "
                                         "Consum_Rata, Necesar_Tip, Consum_Unitar_Net_Fisa, Unitar, Cantitate_Inainte) "
                                         "VALUES ")
                          + QStringList(m_pendingRows,
                                        QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                       "?, ?)"))
                                .join(QStringLiteral(", ")))
            .exec(m_pending);
        m_pending.clear();
        m_pendingRows = 0;
    }

    const Database& m_firm;
    const DeliveryKey& m_key;
    const ConsumptionFilter& m_filter;
    const db::Dialect& m_dialect;
    const QList<ClosingNeed>& m_need;
    const QHash<QString, QStringList> m_spellings;
    QString m_stockHead;
    QString m_stockTail;
    std::map<QString, QList<StockRow>> m_stock; // by the material folded
    std::optional<db::PreparedStatement> m_again;
    std::optional<db::PreparedStatement> m_lockOne;
    QVariantList m_pending;
    int m_pendingRows = 0;
};

// The progress step of a need row.
QString stepCaption(const ClosingNeed& need)
{
    return QStringLiteral("Scad Necesarul pentru ... %1  ==========  MATERIAL:  %2")
        .arg(need.product.toString(), need.material);
}

// The need rows one call of the engine's walk works, between two steps of progress.
constexpr int kNeedRowsPerCall = 100;

// The error the engine's walk raises for a stock row without its remaining quantity.
const QString kNoRemainingQuantity = QStringLiteral("TX801");

// The filter's condition as the engine's walk runs it: its values come as the function's array
// of texts ($1), each taken back to its kind there (a text compared as the column compares
// texts, case aside; a date; a number).
QString engineCondition(const db::Dialect& d, const ConsumptionFilter& filter)
{
    QString condition;
    int k = 0;
    for (const QChar c : filter.sql) {
        if (c != QLatin1Char('?')) {
            condition += c;
            continue;
        }
        const QString value = QStringLiteral("$1[%1]").arg(k + 1);
        switch (filter.kinds.at(k++)) {
        case ConsumptionFilter::ValueKind::Text:
            condition += d.caseInsensitiveText(value);
            break;
        case ConsumptionFilter::ValueKind::Number:
            condition += QStringLiteral("CAST(%1 AS NUMERIC)").arg(value);
            break;
        case ConsumptionFilter::ValueKind::Date:
            condition += value; // the condition casts it to a date itself
            break;
        }
    }
    return condition;
}

QStringList engineValues(const ConsumptionFilter& filter)
{
    QStringList values;
    for (int k = 0; k < filter.params.size(); ++k) {
        const QVariant& v = filter.params.at(k);
        switch (filter.kinds.at(k)) {
        case ConsumptionFilter::ValueKind::Date:
            values << db::DbValue::toDate(v).toString(Qt::ISODate);
            break;
        case ConsumptionFilter::ValueKind::Number:
            values << exactNumber(v, "filtru").toString();
            break;
        case ConsumptionFilter::ValueKind::Text:
            values << v.toString();
            break;
        }
    }
    return values;
}

// Whether the engine's walk gives what the program's gives for this filter. The program's
// statement takes a number compared with a column of whole numbers (Art_DV, OP_SUSPENSIVA) in
// that column's type, which a fraction or a number out of its range does not fit; the engine's
// compares the numbers as they are. So a filter with such a number stays in the program: the
// engine's walk takes whole numbers that every such column holds.
bool engineWalkAgrees(const ConsumptionFilter& filter)
{
    for (int k = 0; k < filter.params.size(); ++k) {
        if (filter.kinds.at(k) != ConsumptionFilter::ValueKind::Number)
            continue;
        const Decimal number = exactNumber(filter.params.at(k), "filtru");
        if (number.scale() > 0 || number < Decimal(-32768) || number > Decimal(32767))
            return false;
    }
    return true;
}

// Works the need rows in the engine (the firm schema's Inchidere_Consum_Necesar), a run of
// need rows per call; returns the quantity taken. The rules and the rows written are those of
// NeedConsumer: one read of the stock the run's need rows may take, only the rows taken from
// asked again (filter and remaining quantity), the rows the read keeps locked by that same
// statement, a consumption row for each row met while need is open, a need row's rows written
// by one insert.
Decimal consumeInEngine(const Database& firm, const DeliveryKey& key, const ConsumptionFilter& filter,
                        bool byDeclarationDate, const QList<ClosingNeed>& need, const ClosingProgress& progress)
{
    const db::Dialect& d = firm.dialect();
    const QHash<QString, QStringList> spellings = stockSpellings(firm, key);
    const QString condition = engineCondition(d, filter);
    const QString values = d.textArrayValue(engineValues(filter));
    const db::PreparedStatement call = firm.preparedOnce(
        QStringLiteral("SELECT Inchidere_Consum_Necesar(?, ?, ?, ?, ?, CAST(? AS BIGINT[]), CAST(? AS TEXT[]), ?, ?, "
                       "CAST(? AS TEXT[]), ?)"));
    Decimal taken;
    for (int first = 0; first < need.size(); first += kNeedRowsPerCall) {
        QStringList spellingNeed;
        QStringList spellingTexts;
        for (int n = first; n < need.size() && n < first + kNeedRowsPerCall; ++n) {
            const ClosingNeed& row = need.at(n);
            if (progress)
                progress(n + 1, int(need.size()), stepCaption(row));
            const QStringList stock = spellings.value(TextFold::fold(row.material));
            if (stock.isEmpty())
                continue;
            const QString id = row.id.toString();
            for (const QString& spelling : stock) {
                spellingNeed << id;
                spellingTexts << spelling;
            }
        }
        if (spellingNeed.isEmpty())
            continue;
        QVariant result;
        try {
            result = call.scalar(QVariantList{firm.storageName()} + key.condition().params
                                 + QVariantList{d.textArrayValue(spellingNeed), d.textArrayValue(spellingTexts),
                                                byDeclarationDate, condition, values, filter.keepsRowsTakenFrom});
        } catch (const DbError& e) {
            if (e.nativeCode() != kNoRemainingQuantity)
                throw;
            // The program's own words, as the program's walk gives them: the server's first line
            // without its level.
            QString message = e.detail().section(QLatin1Char('\n'), 0, 0);
            message.remove(QRegularExpression(QStringLiteral("^[A-Z]+:\\s*")));
            message.remove(QRegularExpression(QStringLiteral("\\s*\\(TX801\\)\\s*$")));
            throw DbError(message.trimmed());
        }
        taken += exactNumber(result, "Inchidere_Consum_Necesar");
    }
    return taken;
}

// Whether the one statement may work the need: the filter tests no quantity the walk changes,
// or admits a row exactly while it has something left (its only term on the remaining quantity
// "> 0", held by every part). The statement checks the rest against the stock itself.
bool oneStatementFits(const ConsumptionFilter& filter)
{
    return filter.keepsRowsTakenFrom && (!filter.readsRemaining || filter.requiresRemaining);
}

// Works the whole need in one statement in the engine (the firm schema's
// Inchidere_Consum_Livrare), where it is provably the walk: returns the quantity taken, or
// std::nullopt, with nothing written, where it is not.
std::optional<Decimal> consumeInOneStatement(const Database& firm, const DeliveryKey& key,
                                             const ConsumptionFilter& filter, bool byDeclarationDate)
{
    const db::Dialect& d = firm.dialect();
    const QVariant result = firm.preparedOnce(QStringLiteral("SELECT Inchidere_Consum_Livrare(?, ?, ?, ?, ?, ?, ?, "
                                                             "CAST(? AS TEXT[]), ?)"))
                                .scalar(QVariantList{firm.storageName()} + key.condition().params
                                        + QVariantList{byDeclarationDate, engineCondition(d, filter),
                                                       d.textArrayValue(engineValues(filter)),
                                                       filter.readsRemaining});
    if (db::DbValue::isNull(result))
        return std::nullopt;
    return exactNumber(result, "Inchidere_Consum_Livrare");
}

QString errorText(const DbError& e)
{
    return QStringLiteral("Eroare: %1\r\n%2")
        .arg(e.nativeCode().isEmpty() ? QStringLiteral("0") : e.nativeCode(), e.message());
}

} // namespace

CloseDeliveryResult closeDelivery(const Database& firm, const DeliveryKey& key, bool byDeclarationDate,
                                  const ClosingProgress& progress, ClosingWalk walk)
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
        Decimal taken;
        if (progress)
            progress(0, int(need.size()), QStringLiteral("Asteptati va rog . . . . . "));
        bool inOneStatement = false;
        if (walk != ClosingWalk::Program && firm.dialect().runsStoredFunctions() && engineWalkAgrees(filter)) {
            std::optional<Decimal> once;
            if (walk == ClosingWalk::Engine && oneStatementFits(filter)) {
                // Every need row is worked by the one statement.
                if (progress)
                    for (int n = 0; n < need.size(); ++n)
                        progress(n + 1, int(need.size()), stepCaption(need.at(n)));
                once = consumeInOneStatement(firm, key, filter, byDeclarationDate);
            }
            inOneStatement = once.has_value();
            taken = once ? *once
                         : consumeInEngine(firm, key, filter, byDeclarationDate, need,
                                           walk == ClosingWalk::Engine && oneStatementFits(filter) ? ClosingProgress()
                                                                                                    : progress);
        } else {
            NeedConsumer consumer(firm, key, filter, byDeclarationDate, need);
            for (int n = 0; n < need.size(); ++n) {
                if (progress)
                    progress(n + 1, int(need.size()), stepCaption(need.at(n)));
                taken += consumer.consume(n);
            }
            consumer.finish();
        }
        // A closing that took nothing (the filter admits no stock left of any material of the
        // need) closes nothing: everything goes back as it was and the delivery stays open.
        if (taken.isZero())
            return {0, true, kNothingToConsume, inOneStatement};
        firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Validat = 1") + where.where(), where.params);
        tx.commit();
        return {double(timer.nsecsElapsed()) / 1e9, true, {}, inOneStatement};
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
