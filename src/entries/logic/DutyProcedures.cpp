#include "DutyProcedures.h"

#include "DutyChains.h"
#include "DutyRules.h"
#include "EntryProcedures.h"
#include "database/EngineDialect.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/DocumentKeys.h"
#include "database/Dialect.h"
#include "database/procedures/ProcedureParameters.h"
#include "database/TransactionGuard.h"
#include "database/procedures/ProcedureRegistry.h"

namespace tarvix::entries {

using db::Database;
using db::DbError;
using db::DbValue;
using db::ResultSet;

namespace {

using db::ProcedureParameters;

const QString kValidateGroup = QStringLiteral("IMP_Validare_Import");
const QString kValidateDocument = QStringLiteral("IMP_Validare_Import_RO");
const QString kCumulationMode = QStringLiteral("IMP_Setare_ModCumul");
const QString kDeclarationConsumed = QStringLiteral("IMP_Fel_Import_Modificat");

// The group with all seven parts: a group without a declaration number is the entries that have
// none.
db::DvGroupKey numberedGroup(db::DvGroupKey group)
{
    if (!group.DV_Numar)
        group.DV_Numar = QString();
    return group;
}

// The entry key of positions 1 to 4, its date required.
db::EntryKey documentParameters(const ProcedureParameters& params)
{
    return {params.text(0), params.date(1, u"data documentului"), params.text(2), params.text(3)};
}

// Every procedure that writes takes its group's or document's lock and refuses a validated one.
duty::Scope writableScope(const Database& firm, const duty::Scope& scope, const QString& procedure)
{
    duty::lockScope(firm, scope);
    duty::refuseValidated(firm, scope, procedure);
    return scope;
}

duty::Scope writableGroup(const Database& firm, const ProcedureParameters& params)
{
    return writableScope(firm, duty::groupScope(firm, groupKeyParameters(params)), params.procedure());
}

duty::Scope writableDocument(const Database& firm, const ProcedureParameters& params)
{
    return writableScope(firm, duty::documentScope(documentParameters(params)), params.procedure());
}

// The rate, the amount to add, its currency, its rate, the lei and the currency decimals, from
// position `first` on.
duty::ValueInputs valueInputs(const ProcedureParameters& params, int first)
{
    duty::ValueInputs inputs;
    inputs.rate = params.optionalNumber(first, u"cursul de schimb").value_or(Decimal());
    inputs.addedAmount = params.optionalNumber(first + 1, u"valoarea de adaugat").value_or(Decimal());
    inputs.addedRate = params.optionalNumber(first + 3, u"cursul valorii de adaugat").value_or(Decimal());
    inputs.leiDecimals = params.decimals(first + 4, u"zecimale lei");
    inputs.currencyDecimals = params.decimals(first + 5, u"zecimale valuta");
    return inputs;
}

using Body = std::function<void(const Database&, ProcedureParameters&)>;

void addWriting(db::ProcedureRegistry& registry, const QString& name, int count, Body body)
{
    registry.add(name, count, [body](const Database& firm, ProcedureParameters& params) {
        body(firm, params);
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

} // namespace

ResultSet groupValuesProcedure(const Database& firm, ProcedureParameters& params)
{
    const duty::Scope scope = writableGroup(firm, params);
    duty::recalculateValues(firm, scope, valueInputs(params, 6), params.procedure());
    return {};
}

void registerDutyProcedures(db::ProcedureRegistry& registry)
{
    // The import chain: the declaration group in positions 1 to 6.
    addWriting(registry, QStringLiteral("IMP_Sterge_Taxe"), 6, [](const Database& firm, ProcedureParameters& p) {
        duty::deleteTaxRows(firm, writableGroup(firm, p), false);
    });
    addWriting(registry, QStringLiteral("IMP_Calculeaza_Taxe"), 8, [](const Database& firm, ProcedureParameters& p) {
        // The term in days (position 7) does not change the duties of these rules.
        p.optionalNumber(6, u"termenul in zile");
        duty::writeTaxRows(firm, writableGroup(firm, p), p.decimals(7, u"zecimale lei"));
    });
    addWriting(registry, QStringLiteral("IMP_Calculeaza_Articol_Nr"), 7,
               [](const Database& firm, ProcedureParameters& p) {
                   duty::numberArticles(firm, writableGroup(firm, p), false);
               });
    addWriting(
        registry, QStringLiteral("IMP_Calculeaza_Articol_Nr_Detaliu"), 7,
        [](const Database& firm, ProcedureParameters& p) { duty::numberArticles(firm, writableGroup(firm, p), true); });
    // The lines' positions in the declaration's parcel for the Rovev office (DV_Numar, position
    // 7, is passed on and not needed: the group's lines are numbered alike before and after the
    // declaration has its number).
    addWriting(registry, QStringLiteral("IMP_Calculeaza_NrLUGO"), 7, [](const Database& firm, ProcedureParameters& p) {
        duty::numberParcelLines(firm, writableGroup(firm, p));
    });
    addWriting(registry, QStringLiteral("IMP_Calcul_Setare_Baza_Impozitare"), 7,
               [](const Database& firm, ProcedureParameters& p) {
                   duty::setTaxableBases(firm, writableGroup(firm, p), p.decimals(6, u"zecimale lei"));
               });
    addWriting(registry, QStringLiteral("IMP_Sterge_Taxe_Zero"), 6, [](const Database& firm, ProcedureParameters& p) {
        duty::deleteTaxRows(firm, writableGroup(firm, p), true);
    });

    // The domestic chain: the entry key in positions 1 to 4.
    addWriting(registry, QStringLiteral("IMP_Sterge_Taxe_RO"), 4, [](const Database& firm, ProcedureParameters& p) {
        duty::deleteTaxRows(firm, writableDocument(firm, p), false);
    });
    addWriting(registry, QStringLiteral("IMP_Calculeaza_Valuta_RO"), 10,
               [](const Database& firm, ProcedureParameters& p) {
                   duty::recalculateValues(firm, writableDocument(firm, p), valueInputs(p, 4), p.procedure());
               });
    addWriting(registry, QStringLiteral("IMP_Calculeaza_Taxe_RO"), 5, [](const Database& firm, ProcedureParameters& p) {
        duty::writeTaxRows(firm, writableDocument(firm, p), p.decimals(4, u"zecimale lei"));
    });
    addWriting(registry, QStringLiteral("IMP_Sterge_Taxe_Zero_RO"), 4,
               [](const Database& firm, ProcedureParameters& p) {
                   duty::deleteTaxRows(firm, writableDocument(firm, p), true);
               });

    // The rounding adjustment's differences: group, lei decimals, tax decimals (and DV_Numar).
    for (const auto& [name, count] : {std::pair{QStringLiteral("IMP_Sursa_Calcul_VAL_LEI_Rot"), 8},
                                      std::pair{QStringLiteral("IMP_Sursa_Calcul_VAL_LEI_Rot_DVNR"), 9}})
        registry.add(name, count, [](const Database& firm, ProcedureParameters& p) {
            return duty::roundingDifferences(firm, groupKeyParameters(p), p.decimals(6, u"zecimale lei"),
                                             p.decimals(7, u"zecimale taxe"));
        });

    // Validation: the whole declaration group (its seven parts), or one document.
    addWriting(registry, kValidateGroup, 7,
               [](const Database& firm, ProcedureParameters& p) { validateGroup(firm, groupKeyParameters(p, 6)); });
    addWriting(registry, kValidateDocument, 4,
               [](const Database& firm, ProcedureParameters& p) { validateDocument(firm, documentParameters(p)); });

    // The cumulation mode of a group: its seven parts, then the flag.
    addWriting(registry, kCumulationMode, 8, [](const Database& firm, ProcedureParameters& p) {
        setGroupCumulationMode(firm, groupKeyParameters(p, 6), p.flag(7));
    });

    // Consumed checks, the flag in/out: IMP_Intrare_modificata (warehouse, goods kind, number,
    // date, flag) sets -1 when goods of the entry were consumed; IMP_Fel_Import_Modificat
    // (DV_Numar, DV_Data, flag, Cod_Vama) when goods of the declaration of that office were
    // (without an office, of any office with that number and date).
    registry.add(QStringLiteral("IMP_Intrare_modificata"), 5, [](const Database& firm, ProcedureParameters& p) {
        const db::EntryKey key{p.text(2), p.date(3, u"data documentului"), p.text(0), p.text(1)};
        p.set(4, entryConsumed(firm, key) ? -1 : 0);
        return ResultSet();
    });
    registry.add(kDeclarationConsumed, 4, [](const Database& firm, ProcedureParameters& p) {
        const QString number = p.requiredText(0, u"numarul declaratiei");
        const QDate date = p.date(1, u"data declaratiei");
        const std::optional<QString> office = p.isMissing(3) ? std::nullopt : std::optional<QString>(p.text(3));
        p.set(2, declarationGoodsConsumed(firm, number, date, office) ? -1 : 0);
        return ResultSet();
    });

}

// Validation is one-way; a group or document with nothing left to validate is refused.
void validateGroup(const Database& firm, const db::DvGroupKey& group)
{
    db::TransactionGuard transaction(firm);
    duty::lockScope(firm, duty::groupScope(firm, group));
    db::SqlCondition where = numberedGroup(group).condition(firm.dialect());
    where.sql += QStringLiteral(" AND (Validat IS NULL OR Validat = 0)");
    setHeaderFlag(firm, kValidateGroup, QStringLiteral("Validat = 1"), QVariant(), where,
                  QStringLiteral("declaratia nu are intrari nevalidate."));
    transaction.commit();
}

void validateDocument(const Database& firm, const db::EntryKey& key)
{
    db::TransactionGuard transaction(firm);
    duty::lockScope(firm, duty::documentScope(key));
    db::SqlCondition where = key.condition();
    where.sql += QStringLiteral(" AND (Validat IS NULL OR Validat = 0)");
    setHeaderFlag(firm, kValidateDocument, QStringLiteral("Validat = 1"), QVariant(), where,
                  QStringLiteral("documentul nu exista sau este deja validat."));
    transaction.commit();
}

void setGroupCumulationMode(const Database& firm, const db::DvGroupKey& group, bool perDocument)
{
    setHeaderFlag(firm, kCumulationMode, QStringLiteral("CumulPeDoc = ?"), perDocument ? 1 : 0,
                  numberedGroup(group).condition(firm.dialect()), QStringLiteral("declaratia nu are intrari."));
}

bool declarationGoodsConsumed(const Database& firm, const QString& number, const QDate& date,
                              const std::optional<QString>& office)
{
    if (number.trimmed().isEmpty())
        throw DbError(QStringLiteral("%1: lipseste numarul declaratiei.").arg(kDeclarationConsumed));
    if (office)
        return consumedUnder(firm, db::DeclarationKey{number.trimmed(), date, *office}.condition(QStringLiteral("a")));
    return consumedUnder(firm, {QStringLiteral("a.DV_Numar = ? AND a.DV_Data = ?"), {number.trimmed(), date}});
}

db::DvGroupKey groupKeyParameters(const ProcedureParameters& params, int numberAt)
{
    db::DvGroupKey group;
    group.Cod_Vama = params.text(0);
    group.Cod_Furnizor = params.text(1);
    group.Fel_Import = params.text(2);
    group.DV_Data = params.optionalDate(3, u"data declaratiei").value_or(QDate());
    group.Moneda = params.text(4);
    group.Doc_Transport = params.text(5);
    if (numberAt >= 0)
        group.DV_Numar = params.text(numberAt);
    return group;
}

} // namespace tarvix::entries
