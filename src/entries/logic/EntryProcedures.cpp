#include "EntryProcedures.h"

#include "DeclarationNumbering.h"
#include "DutyProcedures.h"
#include "EntryValues.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/TransactionGuard.h"
#include "database/procedures/ProcedureParameters.h"
#include "database/procedures/ProcedureRegistry.h"
#include "session/AppState.h"

#include <QDateTime>

namespace tarvix::entries {

using db::Database;
using db::DbError;
using db::DbValue;
using db::EntryKey;
using db::ResultSet;

namespace {

// Net_Unitar keeps the unit net weight to this many decimals (its column's scale).
constexpr int kUnitNetDecimals = 12;

// A stored number; Null and a value that is no number count as missing.
std::optional<Decimal> stored(const QVariant& value)
{
    return DbValue::isNull(value) ? std::nullopt : Decimal::fromVariant(value);
}

QVariant storedDate(const QVariant& value)
{
    if (DbValue::isNull(value))
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value;
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

using db::ProcedureParameters;

// The entry key of the first four parameters; nullopt when the date is missing (no saved entry
// can have it).
std::optional<EntryKey> keyParameters(const ProcedureParameters& params)
{
    const auto date = params.optionalDate(1, u"data documentului");
    if (!date)
        return std::nullopt;
    return EntryKey{params.text(0), *date, params.text(2), params.text(3)};
}

// Refuses a validated entry: it accepts no more changes.
void refuseValidated(const QString& procedure, const Database& firm, const EntryKey& key)
{
    if (entryValidated(firm, key))
        throw DbError(QStringLiteral("%1: intrarea %2 este validata si nu se mai poate modifica.")
                          .arg(procedure, key.Document_Numar));
}

ResultSet entryLines(const Database& firm, const EntryKey& key)
{
    const db::SqlCondition where = key.condition();
    return firm.query(QStringLiteral("SELECT Document_Pozitia, Cantitate_Supl, PretUnitar_Valuta, Valoare_Valuta, "
                                     "Cantitate FROM Magazie_Continut")
                          + where.where() + QStringLiteral(" ORDER BY Document_Pozitia"),
                      where.params);
}

void updateLineAt(const Database& firm, const EntryKey& key, const QVariant& position, const QString& assignments,
                  QVariantList values)
{
    const db::SqlCondition where = key.condition();
    values += where.params;
    values << position;
    firm.exec(QStringLiteral("UPDATE Magazie_Continut SET ") + assignments + where.where()
                  + QStringLiteral(" AND Document_Pozitia = ?"),
              values);
}

const QString kCalculate = QStringLiteral("IMP_Calculeaza_Valuta");
const QString kRedistribute = QStringLiteral("IMP_Redistribuie");
const QString kLetters = QStringLiteral("SG_Return_Valabile");
const QString kVerifyNumber = QStringLiteral("IMP_Verificare_DV_Numar");
const QString kSetNumber = QStringLiteral("IMP_Setare_DvNumar");

// Two forms under one name: the document form gives eleven values, the group form twelve (the
// last, the currency decimals, is never missing there).
ResultSet calculateValuesProcedure(const Database& firm, ProcedureParameters& params)
{
    if (!DbValue::isNull(params.value(11)))
        return groupValuesProcedure(firm, params);
    const auto key = keyParameters(params);
    if (!key)
        return {};
    EntryValueInputs inputs;
    inputs.rate = params.optionalNumber(5, u"cursul de schimb").value_or(Decimal());
    inputs.addedAmount = params.optionalNumber(6, u"valoarea de adaugat").value_or(Decimal());
    inputs.addedAmountRate = params.optionalNumber(8, u"cursul valorii de adaugat").value_or(Decimal());
    inputs.leiDecimals = params.decimals(9, u"zecimale lei");
    inputs.currencyDecimals = params.decimals(10, u"zecimale valuta");
    recalculateEntryValues(firm, *key, inputs);
    return {};
}

ResultSet redistributeProcedure(const Database& firm, ProcedureParameters& params)
{
    const EntryKey key{params.text(0), params.date(1, u"data documentului"), params.text(2), params.text(3)};
    const auto basis = params.optionalNumber(4, u"criteriul redistribuirii");
    if (!basis || (*basis != 0 && *basis != 1))
        throw DbError(
            QStringLiteral("%1: criteriul redistribuirii este 1 (cantitate) sau 0 (valoare).").arg(kRedistribute));
    const Decimal total = params.number(5, u"greutatea neta totala");
    redistributeNetWeight(firm, key, *basis == 1 ? RedistributionBasis::Quantity : RedistributionBasis::Value, total);
    return {};
}

ResultSet lettersProcedure(const Database&, ProcedureParameters& params)
{
    const Database common = AppState::instance().CommonConnection;
    if (!common.isOpen())
        throw DbError(QStringLiteral("%1: baza de date comuna nu este deschisa.").arg(kLetters));
    return usableGuaranteeLetters(common, params.text(0), QDate::currentDate());
}

// Parameters 1 and 2 the new number and date, 3 to 18 the sixteen fields of the entry being
// numbered, 19 (output) true when the entries that carry the number differ; the rows: field,
// existing value, current value.
ResultSet verifyNumberProcedure(const Database& firm, ProcedureParameters& params)
{
    const QString number = params.requiredText(0, u"numarul declaratiei");
    const QDate date = params.date(1, u"data declaratiei");
    QVariantList fields;
    for (int i = 0; i < int(declarationFields().size()); ++i)
        fields << params.value(2 + i);
    const QList<DeclarationDifference> differences = verifyDeclarationNumber(firm, number, date, fields);
    ResultSet rows({QStringLiteral("Nume"), QStringLiteral("Valoare_Existenta"), QStringLiteral("Valoare_Curenta")});
    for (const DeclarationDifference& d : differences)
        rows.appendRow({d.field, d.existing, d.current});
    params.set(18, !differences.isEmpty());
    return rows;
}

// Parameters 1 to 7 the group's key with its present date and number, 8 and 9 the new ones.
ResultSet setNumberProcedure(const Database& firm, ProcedureParameters& params)
{
    const db::DvGroupKey group = groupKeyParameters(params, 6);
    setDeclarationNumber(firm, group, params.text(7),
                         params.optionalDate(8, u"data noua a declaratiei").value_or(QDate()));
    return {};
}

} // namespace

void registerEntryProcedures(db::ProcedureRegistry& registry)
{
    registry.add(kCalculate, 12, calculateValuesProcedure);
    registry.add(kRedistribute, 6, redistributeProcedure);
    registry.add(kLetters, 1, lettersProcedure);
    registry.add(kVerifyNumber, 19, verifyNumberProcedure);
    registry.add(kSetNumber, 9, setNumberProcedure);
    registerDutyProcedures(registry);
}

// Rule: a line's currency value = quantity x unit price, rounded to the currency decimals; its lei
// value = currency value x rate, rounded to the lei decimals, plus its share of the added cost in
// lei (the cost x its rate, rounded to the lei decimals), shared by currency value. The header
// takes the rate.
void recalculateEntryValues(const Database& firm, const EntryKey& key, const EntryValueInputs& inputs)
{
    if (!entrySaved(firm, key))
        return;
    refuseValidated(kCalculate, firm, key);
    const ResultSet lines = entryLines(firm, key);
    if (lines.isEmpty())
        return;
    if (inputs.rate.sign() <= 0)
        throw DbError(QStringLiteral("%1: cursul de schimb trebuie sa fie mai mare decat 0.").arg(kCalculate));
    for (int decimals : {inputs.leiDecimals, inputs.currencyDecimals})
        if (decimals < 0 || decimals > db::kMaxAmountDecimals)
            throw DbError(QStringLiteral("%1: numarul de zecimale trebuie sa fie intre 0 si %2.")
                              .arg(kCalculate)
                              .arg(db::kMaxAmountDecimals));

    QList<Decimal> currencyValues;
    for (int i = 0; i < lines.rowCount(); ++i) {
        const auto quantity = stored(lines.value(i, 1));
        const auto price = stored(lines.value(i, 2));
        currencyValues << (quantity && price ? lineCurrencyValue(*quantity, *price, inputs.currencyDecimals)
                                             : stored(lines.value(i, 3)).value_or(Decimal()));
    }

    QList<Decimal> addedShares(lines.rowCount());
    if (!inputs.addedAmount.isZero()) {
        if (inputs.addedAmountRate.sign() <= 0)
            throw DbError(
                QStringLiteral("%1: cursul costului suplimentar trebuie sa fie mai mare decat 0.").arg(kCalculate));
        const Decimal addedLei = addedAmountInLei(inputs.addedAmount, inputs.addedAmountRate, inputs.leiDecimals);
        const auto shares = shareByWeight(addedLei, currencyValues, inputs.leiDecimals);
        if (!shares)
            throw DbError(QStringLiteral("%1: costul suplimentar nu se poate repartiza: pozitiile nu au valoare.")
                              .arg(kCalculate));
        addedShares = *shares;
    }

    db::TransactionGuard transaction(firm);
    for (int i = 0; i < lines.rowCount(); ++i) {
        const Decimal lei = lineLeiValue(currencyValues.at(i), inputs.rate, inputs.leiDecimals) + addedShares.at(i);
        updateLineAt(firm, key, lines.value(i, 0), QStringLiteral("Valoare_Valuta = ?, Valoare_Lei = ?"),
                     {currencyValues.at(i).toVariant(), lei.toVariant()});
    }
    // The header keeps the rate its lines' values were calculated at, as the chains' headers do.
    const db::SqlCondition where = key.condition();
    firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Curs_Schimb = ?") + where.where()
                  + QStringLiteral(" AND (Curs_Schimb IS NULL OR Curs_Schimb <> ?)"),
              QVariantList{inputs.rate.toVariant()} + where.params + QVariantList{inputs.rate.toVariant()});
    transaction.commit();
}

// Rule: the total net weight is shared by shareByWeight to the gram, by the lines' base quantity
// (Cantitate, as every writer stores it) or their currency value; the base
// quantity, because it counts every line in its article's own unit whatever unit it was entered
// in. The remainder goes to the line with the largest weight. Net_Unitar = Net / Cantitate_Supl
// follows on every line with a quantity.
void redistributeNetWeight(const Database& firm, const EntryKey& key, RedistributionBasis basis,
                           const Decimal& totalNet)
{
    if (!entrySaved(firm, key))
        throw DbError(QStringLiteral("%1: intrarea %2 nu este salvata.").arg(kRedistribute, key.Document_Numar));
    refuseValidated(kRedistribute, firm, key);
    if (totalNet.sign() < 0)
        throw DbError(QStringLiteral("%1: greutatea neta totala nu poate fi negativa.").arg(kRedistribute));

    const ResultSet lines = entryLines(firm, key);
    QList<Decimal> weights;
    for (int i = 0; i < lines.rowCount(); ++i) {
        if (basis == RedistributionBasis::Value) {
            weights << stored(lines.value(i, 3)).value_or(Decimal());
            continue;
        }
        weights << stored(lines.value(i, 4)).value_or(Decimal());
    }
    const auto shares = shareByWeight(totalNet, weights, kNetWeightDecimals);
    if (!shares)
        throw DbError(
            basis == RedistributionBasis::Value
                ? QStringLiteral("%1: nu se poate redistribui dupa valoare: pozitiile nu au valori pozitive.")
                      .arg(kRedistribute)
                : QStringLiteral("%1: nu se poate redistribui dupa cantitate: pozitiile nu au cantitati pozitive.")
                      .arg(kRedistribute));

    db::TransactionGuard transaction(firm);
    for (int i = 0; i < lines.rowCount(); ++i) {
        const Decimal net = shares->at(i);
        const auto quantity = stored(lines.value(i, 1));
        if (quantity && !quantity->isZero())
            updateLineAt(
                firm, key, lines.value(i, 0), QStringLiteral("Net = ?, Net_Unitar = ?"),
                {net.toVariant(), net.divide(*quantity, kUnitNetDecimals, Decimal::Rounding::HalfEven).toVariant()});
        else
            updateLineAt(firm, key, lines.value(i, 0), QStringLiteral("Net = ?"), {net.toVariant()});
    }
    transaction.commit();
}

// Rule: a firm may use its own guarantee letters (guarantor's fiscal code exactly its own) and
// the brokers' letters, unless cancelled or expired (the expiry is the last day of use).
ResultSet usableGuaranteeLetters(const Database& common, const QString& fiscalCode, const QDate& today)
{
    const ResultSet rows = common.query(
        QStringLiteral(
            "SELECT SG_Numar, Cod_Fiscal, SG_Suma, SG_Data_Sfirsit, SG_Banca, SG_Comisionar, SG_Data_Inceput "
            "FROM SG WHERE (%1 OR SG_Comisionar <> 0) AND SG_Anulata = 0 AND SG_Data_Sfirsit >= ? "
            "ORDER BY SG_Comisionar, SG_Data_Sfirsit, SG_Numar")
            .arg(common.dialect().nullSafeEqualsExactly(QStringLiteral("Cod_Fiscal"))),
        {fiscalCode, today});
    ResultSet letters({QStringLiteral("SG_Nr"), QStringLiteral("Cod_Fiscal"), QStringLiteral("SG_Suma"),
                       QStringLiteral("SG_Data_Sfirsit"), QStringLiteral("SG_Banca"), QStringLiteral("SG_Comisionar"),
                       QStringLiteral("SG_Data")});
    for (int i = 0; i < rows.rowCount(); ++i) {
        const auto sum = stored(rows.value(i, 2));
        letters.appendRow({rows.value(i, 0), rows.value(i, 1), sum ? sum->toVariant() : QVariant(),
                           storedDate(rows.value(i, 3)), rows.value(i, 4),
                           QVariant(!DbValue::isNull(rows.value(i, 5)) && rows.value(i, 5).toInt() != 0),
                           storedDate(rows.value(i, 6))});
    }
    return letters;
}

bool entryConsumed(const Database& firm, const EntryKey& key)
{
    const db::SqlCondition where = key.condition();
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Intrari_Linii_Consumate") + where.where(), where.params)
               .toInt()
        > 0;
}

bool entryValidated(const Database& firm, const EntryKey& key)
{
    const db::SqlCondition where = key.condition();
    const QVariant flag =
        firm.scalar(QStringLiteral("SELECT Validat FROM Magazie_Antet") + where.where(), where.params);
    // A flag is set when it is not 0: older data wrote -1 for yes.
    return !DbValue::isNull(flag) && flag.toInt() != 0;
}

bool entrySaved(const Database& firm, const EntryKey& key)
{
    const db::SqlCondition where = key.condition();
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Magazie_Antet") + where.where(), where.params).toInt() > 0;
}

} // namespace tarvix::entries
