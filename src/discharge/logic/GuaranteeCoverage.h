#pragma once

#include "DeclarationBalances.h"

namespace tarvix::discharge {

// The result of a guarantee procedure: its rows, the one-row total that follows them, and the
// output parameter its callers read (the row count + 1).
struct GuaranteeRows {
    db::ResultSet rows;
    Decimal total;
    int outputCount() const { return rows.rowCount() + 1; }
};

// One guarantee letter as the pickers hand it: the guarantor's fiscal code, number and date.
struct LetterKey {
    QString fiscalCode;
    QString number;
    QDate date;
    bool operator==(const LetterKey&) const = default;
};

// The declarations whose guarantee a letter covers, as the coverage view lists them (columns
// coverageFields(withoutLetter) in order). Rule: a declaration carries a guarantee while its
// remaining guarantee is above 0; it is "Fara SG" when it names no letter, and "ExpiratProbleme"
// when its term has passed while it does.
QStringList coverageFields(bool withoutLetterColumn);
// DVOT_Garantate_Firma: every numbered declaration of the firm that carries a guarantee.
GuaranteeRows firmGuaranteedDeclarations(const db::Database& firm, const QDate& today);
// DVOT_Garantate_Firma_SG / DVOT_Garantate_Comisionar_SG: those the letter covers (its number
// and date; a broker's letter also its fiscal code as the declaration's guarantor, a firm's own
// letter a guarantor that is the letter's or none).
GuaranteeRows letterGuaranteedDeclarations(const db::Database& firm, const LetterKey& letter, bool brokersLetter,
                                           const QDate& today);

// SG_Return_Toate_Valabile_Firma: the firm's own letters valid on `today` at their sum, and the
// brokers' valid letters that the firm's declarations use, each counting with what the firm's
// open declarations use of it (at most its sum). Columns SG_Numar, Cod_Fiscal, SG_Suma,
// SG_Data_Sfirsit, SG_Banca, SG_Data_Inceput; the total is the sum of the column SG_Suma.
GuaranteeRows firmValidLetters(const db::Database& common, const db::Database& firm, const QString& fiscalCode,
                               const QDate& today);
// SG_Return_Valabila_Firma_Selectie: the one letter (same columns), its sum the total.
GuaranteeRows selectedLetter(const db::Database& common, const LetterKey& letter);
// Rule: what is still free of the letters: their total less the guarantee still held.
Decimal availableGuarantee(const Decimal& lettersTotal, const Decimal& heldTotal);

// SG_Return_Toate_firma_Comisionar: every letter of the firm and every broker's letter, expired
// and cancelled ones too, in the seven columns of the letter picker (SG_Nr, Cod_Fiscal, SG_Suma,
// SG_Data_Sfirsit, SG_Banca, SG_Comisionar, SG_Data).
db::ResultSet allFirmAndBrokerLetters(const db::Database& common, const QString& fiscalCode);

// SG_Inlocuire: the old letter replaced by the new one wherever an entry or a delivery names it
// (its number and date, and a guarantor that is the old letter's or none), in one transaction.
// Returns the number of rows changed. Throws DbError.
int replaceLetter(const db::Database& firm, const LetterKey& oldLetter, const LetterKey& newLetter);

} // namespace tarvix::discharge
