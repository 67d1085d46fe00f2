#pragma once

#include "SadBody.h"
#include "SadNotation.h"

#include "core/CodePage.h"
#include "core/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <stdexcept>

namespace tarvix::declarations {

// A generation refused before anything was written, with the Romanian text shown to the user.
class SadRefusal : public std::runtime_error {
public:
    explicit SadRefusal(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// The marks option of the frame "Rubrica 31".
enum class SadMarks {
    DinColete = 1,      // MARCI1 "DIN   [Nr colete]   COLETE"
    ColeteSauCantitate, // MARCI2
    CantitateUm,        // MARCI3 "[Cantitate]  + [UM]"
    FaraMarci,          // MARCI4 "FARA MARCI"
};

// The header of a declaration as its window holds it (codes of the combos, texts of the boxes).
// `CF` is CF_Destinatar in the import window, CF_Exportator in the export window.
struct SadHeader {
    QString SadFile;
    std::array<QString, 5> Exportator;
    QString CF;
    std::array<QString, 5> Destinatar;
    QString Cod_declarant;
    std::array<QString, 3> Financiar;
    QString Nr_Referinta;
    QString Tara_Tranzactie;
    QString Tara_Export;
    QString Cod_Judet;
    QString Vama_intrare;
    QString Cond_Livrare;
    QString Loc_Livrare;
    std::array<QString, 2> AUTO;
    QString Tara_Auto;
    QString Moneda;
    QString Natura_Tranz;
    QString ModPlata;
    QString Fel_OP;
    QString Regim;
    QString Regim_Aditional;
    QString Doc_Precedent;
    std::array<QString, 2> Doc_Anexat;
};

// What every generation is given besides its data: the separators, the code page and today
// (the year of a declaration without a date).
struct SadOptions {
    SadSeparators separators;
    CodePage codePage = CodePage::windows1250();
    QDate today;
};

// A built declaration file: its bytes, its article count and the characters it could not hold
// as they stood.
struct SadBuilt {
    QByteArray file;
    int articles = 0;
    QList<SadIssue> issues;
};

// What the articles of both declarations tell of their goods, as the procedures return it.
struct SadArticleGoods {
    QDate DV_Data;
    QString Cod_Vama;
    std::optional<qint64> Colete; // missing: no packages
    Decimal Valoare_Lei;
    Decimal cantitate;
    QString UM;
    QString UM_SUPL;
    QString Cod_vamal;
    QString Denumire;
    QString Tara_origine;
    Decimal Curs_Schimb;
};

// Rule: the tariff code's first 8 characters, and its national extension: the last 3
// characters when it is longer than 8 ("8" of a 10-character code is written in both), else
// "000".
QString tariffNumber(const QString& code);
QString tariffExtension(const QString& code);
// Rule: a preference "00" or "100" is written "100"; any other code as it is.
QString sadPreference(const QString& code);
// Rule: the supplementary quantity (A27) is written only when the supplementary unit has more
// than one character.
bool writesSupplementaryQuantity(const QString& unit);
// "<quantity rounded to 2 decimals, plain> <unit>": 12.5 KG.
QString quantityWithUnit(const Decimal& quantity, const QString& unit, const SadSeparators& separators);
// Rule (marks and packages, A2 A3 A12 A13): MARCI1 writes "DIN <total> COLETE" in every article
// and the total and the packages' kind in the first only; the other options write the article's
// own packages and their kind when it has some (a missing or 0 Colete is none): MARCI2 falls
// back to the quantity with its unit, MARCI3 always shows the quantity, MARCI4 "FARA MARCI".
// The import's total is its packages and its kind "PC"; the export's total "0" and its kind "99".
struct SadMarksFields {
    QString marks1, marks2, packages1, packages2;
};
SadMarksFields sadMarksFields(SadMarks marks, const std::optional<qint64>& colete, const QString& quantityWithUnit,
                              bool firstArticle, const QString& total, const QString& kind);

// The second means of transport (G33): AUTO(1), or AUTO(0) when AUTO(1) is empty (a single
// blank is a value).
QString secondVehicle(const SadHeader& header);

} // namespace tarvix::declarations
