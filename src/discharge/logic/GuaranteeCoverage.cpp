#include "GuaranteeCoverage.h"

#include "DischargeValues.h"
#include "core/TextFold.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/Dialect.h"
#include "database/TransactionGuard.h"

#include <QHash>

namespace tarvix::discharge {

using db::DbValue;

namespace {

QString foldedPart(const QString& text)
{
    return TextFold::fold(text.trimmed());
}

bool guarantorMatches(const DeclarationBalance& b, const LetterKey& letter, bool brokersLetter)
{
    const QString guarantor = foldedPart(b.guarantorFiscalCode);
    if (brokersLetter)
        return guarantor == foldedPart(letter.fiscalCode);
    return guarantor.isEmpty() || guarantor == foldedPart(letter.fiscalCode);
}

bool namesLetter(const DeclarationBalance& b, const LetterKey& letter)
{
    return foldedPart(b.letterNumber) == foldedPart(letter.number) && b.letterDate == letter.date;
}

GuaranteeRows coverageRows(const QList<DeclarationBalance>& balances, bool withoutLetterColumn, const QDate& today)
{
    GuaranteeRows out{db::ResultSet(coverageFields(withoutLetterColumn)), {}};
    for (const DeclarationBalance& b : balances) {
        const bool expired = termPassed(b.term, today);
        QVector<QVariant> row = {b.key.DV_Numar,        dateValue(b.key.DV_Data), b.operation,
                                 b.regime,              b.letterNumber,           dateValue(b.letterDate),
                                 int(b.suspensive),     b.key.Cod_Vama,           dateValue(b.term),
                                 b.guarantorFiscalCode, int(b.refundOnDischarge), b.guaranteed.toVariant(),
                                 b.guaranteeRemaining.toVariant()};
        if (withoutLetterColumn)
            row << int(b.letterNumber.trimmed().isEmpty());
        row << int(expired) << int(expired && b.guaranteeRemaining > 0);
        out.rows.appendRow(row);
        out.total += b.guaranteeRemaining;
    }
    return out;
}

QList<DeclarationBalance> carryingGuarantee(const db::Database& firm)
{
    DischargeSelection all;
    all.suspensiveOnly = false;
    QList<DeclarationBalance> kept;
    for (const DeclarationBalance& b : declarationBalances(firm, all))
        if (b.guaranteeRemaining > 0)
            kept << b;
    return kept;
}

QVector<QVariant> letterRow(const db::ResultSet& rows, int i, const Decimal& counted)
{
    return {rows.value(i, 0), rows.value(i, 1), counted.toVariant(), dateValue(DbValue::toDate(rows.value(i, 2))),
            rows.value(i, 3), dateValue(DbValue::toDate(rows.value(i, 4)))};
}

QStringList letterFields()
{
    return {QStringLiteral("SG_Numar"),        QStringLiteral("Cod_Fiscal"), QStringLiteral("SG_Suma"),
            QStringLiteral("SG_Data_Sfirsit"), QStringLiteral("SG_Banca"),   QStringLiteral("SG_Data_Inceput")};
}

} // namespace

QStringList coverageFields(bool withoutLetterColumn)
{
    QStringList fields = {QStringLiteral("DV_Numar"),  QStringLiteral("DV_Data"),
                          QStringLiteral("Op"),        QStringLiteral("Regim"),
                          QStringLiteral("SG_Numar"),  QStringLiteral("SG_Data"),
                          QStringLiteral("OP_SUSPENSIVA"), QStringLiteral("Cod_Vama"),
                          QStringLiteral("Termen"),    QStringLiteral("CF_Garant"),
                          QStringLiteral("Se_Restituie_La_Lichidare"), QStringLiteral("GarantieInitiala"),
                          QStringLiteral("GarantieRamasa")};
    if (withoutLetterColumn)
        fields << QStringLiteral("FaraSG");
    fields << QStringLiteral("Expirat") << QStringLiteral("ExpiratProbleme");
    return fields;
}

GuaranteeRows firmGuaranteedDeclarations(const db::Database& firm, const QDate& today)
{
    return coverageRows(carryingGuarantee(firm), true, today);
}

GuaranteeRows letterGuaranteedDeclarations(const db::Database& firm, const LetterKey& letter, bool brokersLetter,
                                           const QDate& today)
{
    QList<DeclarationBalance> covered;
    for (const DeclarationBalance& b : carryingGuarantee(firm))
        if (namesLetter(b, letter) && guarantorMatches(b, letter, brokersLetter))
            covered << b;
    return coverageRows(covered, false, today);
}

GuaranteeRows firmValidLetters(const db::Database& common, const db::Database& firm, const QString& fiscalCode,
                               const QDate& today)
{
    const db::ResultSet rows = common.query(
        QStringLiteral("SELECT SG_Numar, Cod_Fiscal, SG_Data_Sfirsit, SG_Banca, SG_Data_Inceput, SG_Suma, SG_Comisionar "
                       "FROM SG WHERE (%1 OR SG_Comisionar <> 0) AND SG_Anulata = 0 AND SG_Data_Sfirsit >= ? "
                       "ORDER BY SG_Comisionar, SG_Data_Sfirsit, SG_Numar")
            .arg(common.dialect().nullSafeEqualsExactly(QStringLiteral("Cod_Fiscal"))),
        {fiscalCode, today});
    // What the firm's open declarations use of each broker's letter, read once.
    QHash<QString, Decimal> used;
    for (const DeclarationBalance& b : carryingGuarantee(firm))
        used[foldedPart(b.guarantorFiscalCode) + QLatin1Char('\n') + foldedPart(b.letterNumber) + QLatin1Char('\n')
             + b.letterDate.toString(Qt::ISODate)] += b.guaranteeRemaining;
    GuaranteeRows out{db::ResultSet(letterFields()), {}};
    for (int i = 0; i < rows.rowCount(); ++i) {
        const Decimal sum = exactSum(rows.value(i, 5), 4);
        Decimal counted = sum;
        if (flagOf(rows.value(i, 6))) {
            const LetterKey letter{rows.value(i, 1).toString(), rows.value(i, 0).toString(),
                                   DbValue::toDate(rows.value(i, 4))};
            const Decimal use = used.value(foldedPart(letter.fiscalCode) + QLatin1Char('\n')
                                           + foldedPart(letter.number) + QLatin1Char('\n')
                                           + letter.date.toString(Qt::ISODate));
            if (use == 0)
                continue;
            counted = use < sum ? use : sum;
        }
        out.rows.appendRow(letterRow(rows, i, counted));
        out.total += counted;
    }
    return out;
}

GuaranteeRows selectedLetter(const db::Database& common, const LetterKey& letter)
{
    const db::ResultSet rows = common.query(
        QStringLiteral("SELECT SG_Numar, Cod_Fiscal, SG_Data_Sfirsit, SG_Banca, SG_Data_Inceput, SG_Suma FROM SG "
                       "WHERE Cod_Fiscal = ? AND SG_Numar = ? AND SG_Data_Inceput = ?"),
        {letter.fiscalCode, letter.number, letter.date});
    GuaranteeRows out{db::ResultSet(letterFields()), {}};
    for (int i = 0; i < rows.rowCount(); ++i) {
        const Decimal sum = exactSum(rows.value(i, 5), 4);
        out.rows.appendRow(letterRow(rows, i, sum));
        out.total += sum;
    }
    return out;
}

Decimal availableGuarantee(const Decimal& lettersTotal, const Decimal& heldTotal)
{
    return lettersTotal - heldTotal;
}

db::ResultSet allFirmAndBrokerLetters(const db::Database& common, const QString& fiscalCode)
{
    const db::ResultSet rows = common.query(
        QStringLiteral("SELECT SG_Numar, Cod_Fiscal, SG_Suma, SG_Data_Sfirsit, SG_Banca, SG_Comisionar, "
                       "SG_Data_Inceput FROM SG WHERE %1 OR SG_Comisionar <> 0 "
                       "ORDER BY SG_Comisionar, SG_Data_Sfirsit DESC, SG_Numar")
            .arg(common.dialect().nullSafeEqualsExactly(QStringLiteral("Cod_Fiscal"))),
        {fiscalCode});
    db::ResultSet out({QStringLiteral("SG_Nr"), QStringLiteral("Cod_Fiscal"), QStringLiteral("SG_Suma"),
                       QStringLiteral("SG_Data_Sfirsit"), QStringLiteral("SG_Banca"), QStringLiteral("SG_Comisionar"),
                       QStringLiteral("SG_Data")});
    for (int i = 0; i < rows.rowCount(); ++i)
        out.appendRow({rows.value(i, 0), rows.value(i, 1), exactSum(rows.value(i, 2), 4).toVariant(),
                       dateValue(DbValue::toDate(rows.value(i, 3))), rows.value(i, 4), flagOf(rows.value(i, 5)),
                       dateValue(DbValue::toDate(rows.value(i, 6)))});
    return out;
}

int replaceLetter(const db::Database& firm, const LetterKey& oldLetter, const LetterKey& newLetter)
{
    if (oldLetter.number.trimmed().isEmpty() || !oldLetter.date.isValid() || newLetter.number.trimmed().isEmpty()
        || !newLetter.date.isValid())
        throw db::DbError(QStringLiteral("SG_Inlocuire: lipseste numarul sau data scrisorii."));
    const QVariantList params = {newLetter.number, newLetter.date,   newLetter.fiscalCode,
                                 oldLetter.number, oldLetter.date,   oldLetter.fiscalCode};
    const QString where = QStringLiteral(" SET SG_Numar = ?, SG_Data = ?, CF_Garant = ? WHERE SG_Numar = ? AND "
                                         "SG_Data = ? AND (CF_Garant = ? OR CF_Garant IS NULL OR TRIM(CF_Garant) = '')");
    db::TransactionGuard transaction(firm);
    int changed = firm.execAffected(QStringLiteral("UPDATE Magazie_Antet") + where, params);
    changed += firm.execAffected(QStringLiteral("UPDATE Iesiri_Antet") + where, params);
    transaction.commit();
    return changed;
}

} // namespace tarvix::discharge
