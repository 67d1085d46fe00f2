#include "DutyChains.h"

#include "DutyGroupRows.h"
#include "DutyRules.h"
#include "database/EngineDialect.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/TransactionGuard.h"
#include "database/procedures/ProcedureParameters.h"

#include <QSet>

namespace tarvix::entries {

using db::Database;
using db::DbError;
using db::DbValue;
using db::ResultSet;
using db::SqlCondition;

namespace {

// The decimals a run is given, as the chain's procedures take them.
void requireDecimals(const GroupDutyRun& run)
{
    for (const int decimals : {run.leiDecimals, run.currencyDecimals, run.taxDecimals})
        if (decimals < 0 || decimals > db::kMaxAmountDecimals)
            throw DbError(QStringLiteral("Calcul taxe: numarul de zecimale trebuie sa fie intre 0 si %1.")
                              .arg(db::kMaxAmountDecimals));
}

// The first steps of both chains over the scope's rows read once under its lock (a validated
// one refused): the lines' values worked out, the headers' rate written, the tax rows worked out. The tax rows
// of before are deleted when the run writes (writeRuns): the steps read none of them.
void valuesAndTaxes(const Database& firm, const duty::Scope& scope, duty::DutyRows& rows,
                    const duty::ValueInputs& inputs, const QString& procedure, duty::PaymentSources& payments)
{
    if (rows.validated)
        throw duty::validatedRefusal(QStringLiteral("Calcul taxe"));
    duty::workValues(rows, inputs, procedure);
    duty::writeHeaderRate(firm, scope, rows, inputs.rate);
    rows.taxes = duty::taxRowsOf(firm.dialect(), rows, payments, inputs.leiDecimals);
}

// The last step, the zero tax rows dropped, and what the runs changed written: the tax rows of
// before deleted and the new ones inserted for all the runs together, the changed lines.
void writeRuns(const Database& firm, QList<duty::DutyRows>& runs)
{
    for (duty::DutyRows& rows : runs)
        rows.taxes.removeIf([](const duty::DutyTaxRow& row) { return row.amount && row.amount->isZero(); });
    duty::deleteHeaderTaxRows(firm, runs);
    for (const duty::DutyRows& rows : std::as_const(runs))
        duty::writeChangedLines(firm, rows);
    duty::writeTaxRowChanges(firm, runs);
}

// The steps of the group chain after the values and taxes, over the rows in memory.
void workGroup(const Database& firm, const GroupDutyRun& run, const duty::Scope& scope, duty::DutyRows& rows,
               duty::PaymentSources& payments)
{
    const auto days = termInDays(run.group.DV_Data, run.term);
    if (!days)
        throw DbError(QStringLiteral("Termenul declaratiei nu se poate socoti in zile: data declaratiei lipseste sau "
                                     "termenul este prea departe de ea."));
    requireDecimals(run);
    valuesAndTaxes(firm, scope, rows,
                   {run.rate, run.addedAmount, run.addedRate, run.leiDecimals, run.currencyDecimals},
                   QStringLiteral("IMP_Calculeaza_Valuta"), payments);
    if (run.renumber)
        duty::numberArticlesOf(rows, run.perDocument);
    duty::numberParcelLinesOf(rows);
    duty::placeDifferences(rows, duty::differencesOf(rows, run.leiDecimals, run.taxDecimals));
    duty::setBasesOf(rows, run.leiDecimals);
}

} // namespace

namespace duty {

Scope groupScope(const Database& firm, const db::DvGroupKey& group)
{
    db::DvGroupKey six = group;
    six.DV_Numar.reset();
    return {six.condition(firm.dialect(), QStringLiteral("a")), group.identity(),
            QStringLiteral("taxele declaratiei vamale din %1 a furnizorului %2")
                .arg(group.DV_Data.isValid() ? group.DV_Data.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("-"),
                     db::DvGroupKey::part(group.Cod_Furnizor))};
}

Scope documentScope(const db::EntryKey& key)
{
    return {key.condition(QStringLiteral("a")),
            QStringList{QStringLiteral("document"), key.Document_Numar.toCaseFolded(),
                        key.Document_Data.toString(Qt::ISODate), key.Cod_Magazie.toCaseFolded(),
                        key.Cod_Intrare.toCaseFolded()}
                .join(QChar(0x1f)),
            QStringLiteral("taxele intrarii %1 din %2")
                .arg(key.Document_Numar, key.Document_Data.toString(QStringLiteral("dd.MM.yyyy")))};
}

void lockScope(const Database& firm, const Scope& scope)
{
    firm.engineDialect().lockUntilTransactionEnds(firm, kDutyLockKind, scope.lockName, scope.lockWhat);
}

void refuseValidated(const Database& firm, const Scope& scope, const QString& procedure)
{
    const QVariant validated =
        firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet a WHERE ") + scope.headers.sql
                        + QStringLiteral(" AND a.Validat IS NOT NULL AND a.Validat <> 0"),
                    scope.headers.params);
    if (validated.toInt() > 0)
        throw validatedRefusal(procedure);
}

void deleteTaxRows(const Database& firm, const Scope& scope, bool zeroOnly)
{
    firm.preparedOnce(QStringLiteral("DELETE FROM Magazie_Taxare WHERE ") + ofScopeHeaders(scope)
                      + (zeroOnly ? QStringLiteral(" AND Valoare_Taxa = 0") : QString()))
        .exec(scope.headers.params);
}

// Each step alone (the chains' procedures): the scope read, the step worked in memory, what
// changed written.
void recalculateValues(const Database& firm, const Scope& scope, const ValueInputs& inputs, const QString& procedure)
{
    DutyRows rows = readScope(firm, scope, false);
    workValues(rows, inputs, procedure);
    writeChangedLines(firm, rows);
    writeHeaderRate(firm, scope, rows, inputs.rate);
}

void writeTaxRows(const Database& firm, const Scope& scope, int leiDecimals)
{
    DutyRows rows = readScope(firm, scope, false);
    PaymentSources payments(firm);
    rows.taxes = taxRowsOf(firm.dialect(), rows, payments, leiDecimals);
    writeTaxRowChanges(firm, {rows});
}

void numberArticles(const Database& firm, const Scope& scope, bool perDocument)
{
    DutyRows rows = readScope(firm, scope, false);
    numberArticlesOf(rows, perDocument);
    writeChangedLines(firm, rows);
}

void numberParcelLines(const Database& firm, const Scope& scope)
{
    DutyRows rows = readScope(firm, scope, false);
    numberParcelLinesOf(rows);
    writeChangedLines(firm, rows);
}

void setTaxableBases(const Database& firm, const Scope& scope, int leiDecimals)
{
    DutyRows rows = readScope(firm, scope, true);
    setBasesOf(rows, leiDecimals);
    writeTaxRowChanges(firm, {rows});
}

ResultSet roundingDifferences(const Database& firm, const db::DvGroupKey& group, int leiDecimals, int taxDecimals)
{
    ResultSet differences({QStringLiteral("Art_DV"), QStringLiteral("DIF_Valoare"), QStringLiteral("DIF_Taxa"),
                           QStringLiteral("DIF_Comision"), QStringLiteral("DIF_TVA")});
    for (const ArticleDifference& a : differencesOf(readScope(firm, groupScope(firm, group), true), leiDecimals,
                                                    taxDecimals))
        differences.appendRow({a.article, a.differences.value.toVariant(), a.differences.duty.toVariant(),
                               a.differences.commission.toVariant(), a.differences.vat.toVariant()});
    return differences;
}

} // namespace duty

bool groupValidated(const Database& firm, const db::DvGroupKey& group)
{
    try {
        duty::refuseValidated(firm, duty::groupScope(firm, group), QString());
    } catch (const DbError&) {
        return true;
    }
    return false;
}

void applyRoundingDifferences(const Database& firm, const db::DvGroupKey& group, int leiDecimals, int taxDecimals)
{
    duty::DutyRows rows = duty::readScope(firm, duty::groupScope(firm, group), true);
    duty::placeDifferences(rows, duty::differencesOf(rows, leiDecimals, taxDecimals));
    duty::writeChangedLines(firm, rows);
    duty::writeTaxRowChanges(firm, {rows});
}

void calculateGroupDuties(const Database& firm, const GroupDutyRun& run)
{
    duty::PaymentSources payments(firm);
    db::TransactionGuard transaction(firm);
    calculateGroupDuties(firm, run, payments);
    transaction.commit();
}

// The steps of the chain over the group read once: the tax rows deleted, the values, the tax
// rows, the article numbers (when asked), the parcel positions, the rounding adjustment, the
// taxable bases, the zero tax rows dropped; then written in a few statements.
void calculateGroupDuties(const Database& firm, const GroupDutyRun& run, duty::PaymentSources& payments)
{
    calculateGroupsDuties(firm, {run}, payments);
}

// Every group locked at once, each worked in memory in turn, and what they change written
// together.
void calculateGroupsDuties(const Database& firm, const QList<GroupDutyRun>& runs, duty::PaymentSources& payments)
{
    QList<duty::Scope> scopes;
    QStringList names;
    for (const GroupDutyRun& run : runs) {
        scopes << duty::groupScope(firm, run.group);
        names << scopes.constLast().lockName;
    }
    if (scopes.size() == 1)
        duty::lockScope(firm, scopes.constFirst());
    else if (!scopes.isEmpty())
        firm.engineDialect().lockUntilTransactionEnds(firm, kDutyLockKind, names,
                                                      QStringLiteral("taxele declaratiilor vamale recalculate"));
    // Distinct groups are of distinct headers, read together; a group twice is read again after
    // its first run.
    QList<duty::DutyRows> worked;
    if (QSet<QString>(names.cbegin(), names.cend()).size() == names.size())
        worked = duty::readScopes(firm, scopes);
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (worked.size() <= i)
            worked << duty::readScope(firm, scopes.at(i), false);
        workGroup(firm, runs.at(i), scopes.at(i), worked[i], payments);
    }
    writeRuns(firm, worked);
}

void calculateDocumentDuties(const Database& firm, const DocumentDutyRun& run)
{
    duty::PaymentSources payments(firm);
    db::TransactionGuard transaction(firm);
    const duty::Scope scope = duty::documentScope(run.key);
    duty::lockScope(firm, scope);
    QList<duty::DutyRows> rows = {duty::readScope(firm, scope, false)};
    valuesAndTaxes(firm, scope, rows[0],
                   {run.rate, run.addedAmount, run.addedRate, run.leiDecimals, run.currencyDecimals},
                   QStringLiteral("IMP_Calculeaza_Valuta_RO"), payments);
    writeRuns(firm, rows);
    transaction.commit();
}

} // namespace tarvix::entries
