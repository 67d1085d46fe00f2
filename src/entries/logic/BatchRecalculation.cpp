/*
 * Works on declaration groups and entry lines across the whole firm database. declarationGroups()
 * merges entry headers into groups and marks those that are validated or whose headers disagree;
 * recalculateAllGroups() takes that list, sets the marked groups aside and calculates the duties
 * of the others. resetLineTaxRates() is separate: it reads tariff rates again for the lines of
 * entries not validated. Groups are committed in chunks, while the reset is one transaction.
 */
#include "BatchRecalculation.h"

#include "DutyChains.h"
#include "DutyGroupRows.h"
#include "DutyProcedures.h"
#include "core/TextFold.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/TransactionGuard.h"

#include <QHash>
#include <QSet>

namespace tarvix::entries {

using db::Database;
using db::DbError;
using db::DbValue;
using db::ResultSet;

namespace {

// The term of a group whose headers have none.
const QDate kDefaultTerm(2005, 1, 1);

// A stored text as a part of a group's key (DvGroupKey::part); Null is empty.
QString part(const QVariant& value)
{
    return db::DvGroupKey::part(DbValue::isNull(value) ? QString() : value.toString());
}

} // namespace

// The SQL also groups by number, term and rate, so headers that differ in these come back as
// several rows of one group. The loop merges them by key: two headers alike but for rates 4.5 and
// 4.6 give two rows, one group, and "Curs" in disagreeOn.
QList<DeclarationGroupRow> declarationGroups(const Database& firm)
{
    // A transport document counts when it is not blank: an empty text is a missing one.
    const ResultSet rows = firm.query(QStringLiteral(
        "SELECT Cod_Vama, Cod_Furnizor, Fel_Import, DV_Data, Moneda, Doc_Transport, DV_Numar, Termen, Curs_Schimb, "
        "MAX(Validat) FROM Magazie_Antet WHERE trim(Doc_Transport) <> '' AND NeFolosit_1 IS NULL "
        "GROUP BY Cod_Vama, Cod_Furnizor, Fel_Import, DV_Data, Moneda, Doc_Transport, DV_Numar, Termen, Curs_Schimb "
        "ORDER BY DV_Data, Cod_Vama, Cod_Furnizor, Fel_Import, Moneda, Doc_Transport"));
    QList<DeclarationGroupRow> groups;
    QHash<QString, int> byKey; // the group's identity (DvGroupKey::identity) to its place
    // What each group's headers carry, to tell whether they agree.
    QList<QSet<QString>> numbers, terms;
    QList<QList<std::optional<Decimal>>> rates;
    for (int i = 0; i < rows.rowCount(); ++i) {
        // The number stays out of the key used for merging; otherwise headers with different
        // numbers would form separate groups and their disagreement would never show.
        const db::DvGroupKey key{part(rows.value(i, 0)),
                                 part(rows.value(i, 1)),
                                 part(rows.value(i, 2)),
                                 DbValue::toDate(rows.value(i, 3)),
                                 part(rows.value(i, 4)),
                                 part(rows.value(i, 5)),
                                 std::nullopt};
        auto it = byKey.find(key.identity());
        if (it == byKey.end()) {
            DeclarationGroupRow row;
            row.group = key;
            // Number, term and rate are taken from the first row of the group; they hold for the
            // whole group only while disagreeOn is empty.
            const QString number = part(rows.value(i, 6));
            if (!number.isEmpty())
                row.group.DV_Numar = number;
            const QDate term = DbValue::toDate(rows.value(i, 7));
            row.term = term.isValid() ? term : kDefaultTerm;
            row.rate = DbValue::isNull(rows.value(i, 8)) ? std::nullopt : Decimal::fromVariant(rows.value(i, 8));
            it = byKey.insert(key.identity(), int(groups.size()));
            groups << row;
            numbers << QSet<QString>();
            terms << QSet<QString>();
            rates << QList<std::optional<Decimal>>();
        }
        DeclarationGroupRow& row = groups[*it];
        // One validated header is enough to mark the whole group, whichever of its rows carries
        // it.
        row.validated = row.validated || (!DbValue::isNull(rows.value(i, 9)) && rows.value(i, 9).toInt() != 0);
        // A missing number counts as a value of its own, so a group with a number on some headers
        // and none on others disagrees. Folding keeps spellings that fold alike from counting as
        // two.
        numbers[*it] << TextFold::fold(part(rows.value(i, 6)));
        // The stored term is compared, not the default: a missing one gives an empty text and so
        // differs from a header that really holds 2005-01-01.
        terms[*it] << DbValue::toDate(rows.value(i, 7)).toString(Qt::ISODate);
        const auto rate = DbValue::isNull(rows.value(i, 8)) ? std::nullopt : Decimal::fromVariant(rows.value(i, 8));
        if (!rates[*it].contains(rate))
            rates[*it] << rate;
    }
    for (int g = 0; g < groups.size(); ++g) {
        if (numbers.at(g).size() > 1)
            groups[g].disagreeOn << QStringLiteral("Numar DV");
        if (terms.at(g).size() > 1)
            groups[g].disagreeOn << QStringLiteral("Termen");
        if (rates.at(g).size() > 1)
            groups[g].disagreeOn << QStringLiteral("Curs");
    }
    return groups;
}

namespace {

// The groups one transaction of the batch works.
constexpr int kGroupsPerTransaction = 50;

GroupDutyRun runOf(const DeclarationGroupRow& row, const BatchDecimals& decimals)
{
    GroupDutyRun run;
    run.group = row.group;
    run.term = row.term;
    run.rate = row.rate.value_or(Decimal());
    run.leiDecimals = decimals.lei;
    run.currencyDecimals = decimals.currency;
    run.taxDecimals = decimals.tax;
    return run;
}

QString failureOf(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const DbError*>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

} // namespace

// The groups to work go by chunks, each chunk in one transaction; a chunk in which a group fails
// is rolled back and worked again one group per transaction, so that the failed group alone is
// left as it was.
BatchReport recalculateAllGroups(const Database& firm, const QList<DeclarationGroupRow>& groups,
                                 const BatchDecimals& decimals, const BatchProgress& progress)
{
    BatchReport report;
    QList<int> pending;
    // Shared by all chunks and by the single retries of this run.
    duty::PaymentSources payments(firm);
    auto workPending = [&] {
        if (pending.isEmpty())
            return;
        try {
            db::TransactionGuard transaction(firm);
            QList<GroupDutyRun> runs;
            for (int i : std::as_const(pending))
                runs << runOf(groups.at(i), decimals);
            calculateGroupsDuties(firm, runs, payments);
            transaction.commit();
            // Counted only after the commit, so a failed chunk adds nothing before its groups are
            // retried. With 120 groups to work, the chunks are 50, 50 and 20; if one group of the
            // second fails, its other 49 are still counted, giving 119 calculated and 1 failed.
            report.calculated += int(pending.size());
        } catch (const std::exception&) {
            // The chunk's own exception is dropped, since the retry finds which group fails and
            // records that group's message.
            for (int i : std::as_const(pending))
                try {
                    db::TransactionGuard transaction(firm);
                    calculateGroupDuties(firm, runOf(groups.at(i), decimals), payments);
                    transaction.commit();
                    ++report.calculated;
                } catch (const std::exception& e) {
                    report.failed << BatchGroupOutcome{groups.at(i), failureOf(e)};
                }
        }
        pending.clear();
    };
    for (int i = 0; i < groups.size(); ++i) {
        const DeclarationGroupRow& row = groups.at(i);
        if (progress)
            progress(i + 1, int(groups.size()), row);
        // Tested before the disagreement, so a group with both marks is reported as validated
        // only.
        if (row.validated) {
            report.validated << BatchGroupOutcome{row, {}};
            continue;
        }
        if (!row.disagreeOn.isEmpty()) {
            report.disagreeing << BatchGroupOutcome{row, row.disagreeOn.join(QStringLiteral(", "))};
            continue;
        }
        pending << i;
        if (pending.size() == kGroupsPerTransaction)
            workPending();
    }
    // Works the last chunk, which is usually not full; with nothing pending it does nothing.
    workPending();
    return report;
}

TaxRateResetReport resetLineTaxRates(const Database& firm, const std::function<void(int, int)>& progress)
{
    TaxRateResetReport report;
    // One transaction spans all lines: an exception on any of them leaves every rate as it was and
    // no report is returned.
    db::TransactionGuard transaction(firm);
    const ResultSet lines = firm.query(QStringLiteral(
        "SELECT c.Document_Numar, c.Document_Data, c.Cod_Magazie, c.Cod_Intrare, c.Document_Pozitia, c.Cod_Vamal, "
        "c.Preferinte, a.Validat FROM Magazie_Continut c JOIN Magazie_Antet a ON a.Document_Numar = c.Document_Numar "
        "AND a.Document_Data = c.Document_Data AND a.Cod_Magazie = c.Cod_Magazie AND a.Cod_Intrare = c.Cod_Intrare"));
    report.lines = lines.rowCount();
    for (int i = 0; i < lines.rowCount(); ++i) {
        if (progress)
            progress(i + 1, lines.rowCount());
        if (!DbValue::isNull(lines.value(i, 7)) && lines.value(i, 7).toInt() != 0) {
            ++report.validated;
            continue;
        }
        const QDate date = DbValue::toDate(lines.value(i, 1));
        const auto rates =
            tariffTaxRates(firm, lines.value(i, 5).toString(),
                           date.isValid() ? std::optional<QDate>(date) : std::nullopt, lines.value(i, 6).toString());
        // A line without tariff rates keeps its percentages and enters neither count: of 10 lines,
        // 3 validated and 2 without rates leave 5 updated.
        if (!rates)
            continue;
        QVariantList values = {rates->duty.toVariant(), rates->commission.toVariant(), rates->vat.toVariant(),
                               rates->other.toVariant()};
        // The order must follow the placeholders: four rates first, then the five key columns of
        // the line.
        values << lines.value(i, 0) << date << lines.value(i, 2) << lines.value(i, 3) << lines.value(i, 4);
        firm.exec(QStringLiteral("UPDATE Magazie_Continut SET Proc_Taxe = ?, Proc_Comision = ?, Proc_TVA = ?, "
                                 "Proc_Altele = ? WHERE Document_Numar = ? AND Document_Data = ? AND Cod_Magazie = ? "
                                 "AND Cod_Intrare = ? AND Document_Pozitia = ?"),
                  values);
        ++report.updated;
    }
    transaction.commit();
    return report;
}

} // namespace tarvix::entries
