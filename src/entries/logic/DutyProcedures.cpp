#include "DutyProcedures.h"

#include "DutyChains.h"
#include "DutyRules.h"
#include "EntryProcedures.h"
#include "ProcedureParameters.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/procedures/ProcedureRegistry.h"
#include "lookup/logic/TariffRates.h"

namespace tarvix::entries {

using db::Database;
using db::DbError;
using db::DbValue;
using db::ResultSet;

namespace {

// The declaration group of positions 1 to 6; DV_Numar from `numberAt` when given.
db::DvGroupKey groupParameters(const QString& procedure, const QVariantList& params, int numberAt = -1)
{
    db::DvGroupKey group;
    group.Cod_Vama = textParameter(params.value(0));
    group.Cod_Furnizor = textParameter(params.value(1));
    group.Fel_Import = textParameter(params.value(2));
    group.DV_Data = dateParameter(procedure, params.value(3)).value_or(QDate());
    group.Moneda = textParameter(params.value(4));
    group.Doc_Transport = textParameter(params.value(5));
    if (numberAt >= 0)
        group.DV_Numar = textParameter(params.value(numberAt));
    return group;
}

// The entry key of positions 1 to 4; DbError when the date is missing.
db::EntryKey documentParameters(const QString& procedure, const QVariantList& params)
{
    const auto date = dateParameter(procedure, params.value(1));
    if (!date)
        throw DbError(QStringLiteral("%1: lipseste data documentului.").arg(procedure));
    return {textParameter(params.value(0)), *date, textParameter(params.value(2)), textParameter(params.value(3))};
}

// Every procedure that writes takes its group's or document's lock and refuses a validated one.
duty::Scope writableScope(const Database& firm, const duty::Scope& scope, const QString& procedure)
{
    firm.dialect().lockUntilTransactionEnds(firm, kDutyLockKind, scope.lockName);
    duty::refuseValidated(firm, scope, procedure);
    return scope;
}

duty::Scope writableGroup(const Database& firm, const QString& procedure, const QVariantList& params)
{
    return writableScope(firm, duty::groupScope(groupParameters(procedure, params)), procedure);
}

duty::Scope writableDocument(const Database& firm, const QString& procedure, const QVariantList& params)
{
    return writableScope(firm, duty::documentScope(documentParameters(procedure, params)), procedure);
}

duty::ValueInputs valueInputs(const QString& procedure, const QVariantList& params, int first)
{
    duty::ValueInputs inputs;
    inputs.rate = numberParameter(procedure, params.value(first)).value_or(Decimal());
    inputs.addedAmount = numberParameter(procedure, params.value(first + 1)).value_or(Decimal());
    inputs.addedRate = numberParameter(procedure, params.value(first + 3)).value_or(Decimal());
    inputs.leiDecimals = decimalsParameter(procedure, params.value(first + 4));
    inputs.currencyDecimals = decimalsParameter(procedure, params.value(first + 5));
    return inputs;
}

using Body = std::function<void(const Database&, const QString&, QVariantList&)>;

void addWriting(db::ProcedureRegistry& registry, const QString& name, int count, Body body)
{
    registry.add(name, count, [name, body](const Database& firm, QVariantList& params) {
        body(firm, name, params);
        return ResultSet();
    });
}

// Sets `flag` on the rows the condition selects; DbError when it selects none that is not set.
void setHeaderFlag(const Database& firm, const QString& procedure, const QString& assignment, const QVariant& value,
                   const db::SqlCondition& where, const QString& nothingFound)
{
    QVariantList params;
    if (value.isValid())
        params << value;
    params += where.params;
    const int before =
        firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet WHERE ") + where.sql, where.params).toInt();
    if (before == 0)
        throw DbError(QStringLiteral("%1: %2").arg(procedure, nothingFound));
    firm.exec(QStringLiteral("UPDATE Magazie_Antet SET ") + assignment + QStringLiteral(" WHERE ") + where.sql, params);
}

// Whether goods were consumed from a line of the entries the condition (over Magazie_Antet's
// alias "a") selects.
bool consumedUnder(const Database& firm, const db::SqlCondition& headers)
{
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Intrari_Linii_Consumate c JOIN Magazie_Antet a "
                                      "ON a.Document_Numar = c.Document_Numar AND a.Document_Data = c.Document_Data "
                                      "AND a.Cod_Magazie = c.Cod_Magazie AND a.Cod_Intrare = c.Cod_Intrare WHERE ")
                           + headers.sql,
                       headers.params)
               .toInt()
        > 0;
}

// Collects what the tariff's rates write into a line's four rate cells.
class RateCells : public lookup::LookupTarget {
public:
    QVariant value(int column) const override { return m_cells.value(column); }
    void setValue(int column, const QVariant& value) override { m_cells[column] = value; }
    void takeFocus() override { }

    QString joined() const
    {
        QStringList pieces;
        for (const QVariant& cell : m_cells) {
            const auto number = DbValue::isNull(cell) ? std::optional<Decimal>(Decimal()) : Decimal::fromVariant(cell);
            pieces << (number ? number->toShortString() : QStringLiteral("0"));
        }
        return pieces.join(QLatin1Char('|'));
    }

private:
    QVariantList m_cells = QVariantList(4);
};

// Return_Tarif_Taxe (customs code, date, preference, out: "duty|commission|VAT|other"): the
// rates of the code's tariff row at the date under the preference (no preference: the
// conventional rates), by the rule of the lookups (TariffRates); the excise rate is the line's
// other taxes. Null when the code is not in force at the date.
ResultSet tariffRatesProcedure(const Database& common, QVariantList& params)
{
    const QString procedure = QStringLiteral("Return_Tarif_Taxe");
    params[3] = QVariant();
    const QString code = textParameter(params.value(0)).trimmed();
    const auto date = dateParameter(procedure, params.value(1));
    if (code.isEmpty() || !date)
        return {};
    QVariantList tariffParams = {code, *date, 1, QVariant()};
    const ResultSet rows =
        db::ProcedureRegistry::instance().call(common, QStringLiteral("IMP_Tarif_Vamal"), tariffParams).rows;
    if (rows.isEmpty())
        return {};
    lookup::LookupRow row;
    row.fields = rows.fields();
    row.values = rows.row(0);
    QString preference = textParameter(params.value(2)).trimmed();
    if (preference.isEmpty())
        preference = QStringLiteral("100");
    RateCells cells;
    try {
        lookup::TariffRates::apply(preference, row, {0, 1, 2, 3, -1}, cells);
    } catch (const std::exception& e) {
        throw DbError(QStringLiteral("%1: %2").arg(procedure, QString::fromStdString(e.what())));
    }
    params[3] = cells.joined();
    return {};
}

} // namespace

ResultSet groupValuesProcedure(const Database& firm, QVariantList& params)
{
    const QString procedure = QStringLiteral("IMP_Calculeaza_Valuta");
    const duty::Scope scope = writableGroup(firm, procedure, params);
    duty::recalculateValues(firm, scope, valueInputs(procedure, params, 6), procedure);
    return {};
}

void registerDutyProcedures(db::ProcedureRegistry& registry)
{
    // The import chain: the declaration group in positions 1 to 6.
    addWriting(registry, QStringLiteral("IMP_Sterge_Taxe"), 6,
               [](const Database& firm, const QString& name, QVariantList& p) {
                   duty::deleteTaxRows(firm, writableGroup(firm, name, p), false);
               });
    addWriting(registry, QStringLiteral("IMP_Calculeaza_Taxe"), 8,
               [](const Database& firm, const QString& name, QVariantList& p) {
                   // The term in days (position 7) does not change the duties of these rules.
                   numberParameter(name, p.value(6));
                   duty::writeTaxRows(firm, writableGroup(firm, name, p), decimalsParameter(name, p.value(7)));
               });
    addWriting(registry, QStringLiteral("IMP_Calculeaza_Articol_Nr"), 7,
               [](const Database& firm, const QString& name, QVariantList& p) {
                   duty::numberArticles(firm, writableGroup(firm, name, p), false);
               });
    addWriting(registry, QStringLiteral("IMP_Calculeaza_Articol_Nr_Detaliu"), 7,
               [](const Database& firm, const QString& name, QVariantList& p) {
                   duty::numberArticles(firm, writableGroup(firm, name, p), true);
               });
    // The office numbers: no customs office this program serves asks for them; the group is
    // checked like every step's.
    addWriting(registry, QStringLiteral("IMP_Calculeaza_NrLUGO"), 7,
               [](const Database& firm, const QString& name, QVariantList& p) { writableGroup(firm, name, p); });
    addWriting(registry, QStringLiteral("IMP_Calcul_Setare_Baza_Impozitare"), 7,
               [](const Database& firm, const QString& name, QVariantList& p) {
                   duty::setTaxableBases(firm, writableGroup(firm, name, p), decimalsParameter(name, p.value(6)));
               });
    addWriting(registry, QStringLiteral("IMP_Sterge_Taxe_Zero"), 6,
               [](const Database& firm, const QString& name, QVariantList& p) {
                   duty::deleteTaxRows(firm, writableGroup(firm, name, p), true);
               });

    // The domestic chain: the entry key in positions 1 to 4.
    addWriting(registry, QStringLiteral("IMP_Sterge_Taxe_RO"), 4,
               [](const Database& firm, const QString& name, QVariantList& p) {
                   duty::deleteTaxRows(firm, writableDocument(firm, name, p), false);
               });
    addWriting(registry, QStringLiteral("IMP_Calculeaza_Valuta_RO"), 10,
               [](const Database& firm, const QString& name, QVariantList& p) {
                   duty::recalculateValues(firm, writableDocument(firm, name, p), valueInputs(name, p, 4), name);
               });
    addWriting(registry, QStringLiteral("IMP_Calculeaza_Taxe_RO"), 5,
               [](const Database& firm, const QString& name, QVariantList& p) {
                   duty::writeTaxRows(firm, writableDocument(firm, name, p), decimalsParameter(name, p.value(4)));
               });
    addWriting(registry, QStringLiteral("IMP_Sterge_Taxe_Zero_RO"), 4,
               [](const Database& firm, const QString& name, QVariantList& p) {
                   duty::deleteTaxRows(firm, writableDocument(firm, name, p), true);
               });

    // The rounding adjustment's differences: group, lei decimals, tax decimals (and DV_Numar).
    for (const auto& [name, count] : {std::pair{QStringLiteral("IMP_Sursa_Calcul_VAL_LEI_Rot"), 8},
                                      std::pair{QStringLiteral("IMP_Sursa_Calcul_VAL_LEI_Rot_DVNR"), 9}})
        registry.add(name, count, [name](const Database& firm, QVariantList& p) {
            return duty::roundingDifferences(firm, groupParameters(name, p), decimalsParameter(name, p.value(6)),
                                             decimalsParameter(name, p.value(7)));
        });

    // Validation: the whole declaration group (its seven parts), or one document. Validation is
    // one-way; a group or document with nothing left to validate is refused.
    addWriting(registry, QStringLiteral("IMP_Validare_Import"), 7,
               [](const Database& firm, const QString& name, QVariantList& p) {
                   const db::DvGroupKey group = groupParameters(name, p, 6);
                   firm.dialect().lockUntilTransactionEnds(firm, kDutyLockKind, duty::groupScope(group).lockName);
                   db::SqlCondition where = group.blankSafeCondition();
                   where.sql += QStringLiteral(" AND (Validat IS NULL OR Validat = 0)");
                   setHeaderFlag(firm, name, QStringLiteral("Validat = 1"), QVariant(), where,
                                 QStringLiteral("declaratia nu are intrari nevalidate."));
               });
    addWriting(registry, QStringLiteral("IMP_Validare_Import_RO"), 4,
               [](const Database& firm, const QString& name, QVariantList& p) {
                   const db::EntryKey key = documentParameters(name, p);
                   firm.dialect().lockUntilTransactionEnds(firm, kDutyLockKind, duty::documentScope(key).lockName);
                   db::SqlCondition where = key.condition();
                   where.sql += QStringLiteral(" AND (Validat IS NULL OR Validat = 0)");
                   setHeaderFlag(firm, name, QStringLiteral("Validat = 1"), QVariant(), where,
                                 QStringLiteral("documentul nu exista sau este deja validat."));
               });

    // The cumulation mode of a group: its seven parts, then the flag.
    addWriting(registry, QStringLiteral("IMP_Setare_ModCumul"), 8,
               [](const Database& firm, const QString& name, QVariantList& p) {
                   const db::DvGroupKey group = groupParameters(name, p, 6);
                   setHeaderFlag(firm, name, QStringLiteral("CumulPeDoc = ?"), flagParameter(p.value(7)) ? 1 : 0,
                                 group.blankSafeCondition(), QStringLiteral("declaratia nu are intrari."));
               });

    // Consumed checks, the flag in/out: IMP_Intrare_modificata (warehouse, goods kind, number,
    // date, flag) sets -1 when goods of the entry were consumed; IMP_Fel_Import_Modificat
    // (DV_Numar, DV_Data, flag, Cod_Vama) when goods of the declaration of that office were
    // (without an office, of any office with that number and date).
    registry.add(QStringLiteral("IMP_Intrare_modificata"), 5, [](const Database& firm, QVariantList& p) {
        const QString name = QStringLiteral("IMP_Intrare_modificata");
        const auto date = dateParameter(name, p.value(3));
        if (!date)
            throw DbError(QStringLiteral("%1: lipseste data documentului.").arg(name));
        const db::EntryKey key{textParameter(p.value(2)), *date, textParameter(p.value(0)), textParameter(p.value(1))};
        p[4] = entryConsumed(firm, key) ? -1 : 0;
        return ResultSet();
    });
    registry.add(QStringLiteral("IMP_Fel_Import_Modificat"), 4, [](const Database& firm, QVariantList& p) {
        const QString name = QStringLiteral("IMP_Fel_Import_Modificat");
        const auto date = dateParameter(name, p.value(1));
        if (!declarationNumberGiven(p.value(0)) || !date)
            throw DbError(QStringLiteral("%1: lipseste numarul sau data declaratiei.").arg(name));
        db::SqlCondition headers{QStringLiteral("a.DV_Numar = ? AND a.DV_Data = ?"),
                                 {textParameter(p.value(0)).trimmed(), *date}};
        if (!textParameter(p.value(3)).trimmed().isEmpty()) {
            headers.sql += QStringLiteral(" AND a.Cod_Vama = ?");
            headers.params << textParameter(p.value(3)).trimmed();
        }
        p[2] = consumedUnder(firm, headers) ? -1 : 0;
        return ResultSet();
    });

    registry.add(QStringLiteral("Return_Tarif_Taxe"), 4, tariffRatesProcedure);
}

} // namespace tarvix::entries
