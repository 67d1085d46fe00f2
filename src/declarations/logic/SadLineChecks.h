#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QList>
#include <QString>

namespace tarvix::declarations {

// A value the import declaration file needs that a line of the group lacks: the article, the
// line (its entry and position) and the label of the box where the value is typed.
struct SadLineGap {
    int article = 0;
    QString entry; // "FE-1001 din 08.04.2024"
    int position = 0;
    QString box; // "Brut [Kg]"
};

// The gaps of the group's lines (those with an article number; a line without one is the
// procedure's refusal), in the order of the articles, entries and positions: the tariff code
// ("Cod Vamal"), the quantity ("Cantitate"), the currency value ("Valoare Valuta"), the gross
// and net masses ("Brut [Kg]", "Net [Kg]"), the lei value (worked out from the value and the
// entry's "Curs de schimb" when the entry editor closes) and the entry's exchange rate.
QList<SadLineGap> importSadLineGaps(const db::Database& firm, const db::DvGroupKey& group);

// "Nu s-a generat fisierul SAD: lipsesc valori ale pozitiilor declaratiei.", one line per gap
// ("Articolul 1, pozitia 2 a intrarii FE-1001 din 08.04.2024: "Brut [Kg]""), then where each
// box is: the gross mass in the window "Greutate bruta" (its button in this window), also for a
// validated entry; the other values in the entry's window.
QString sadLineGapsText(const QList<SadLineGap>& gaps);

// Throws SadRefusal with sadLineGapsText when the group's lines have gaps.
void checkImportSadLines(const db::Database& firm, const db::DvGroupKey& group);

} // namespace tarvix::declarations
