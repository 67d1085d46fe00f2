#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QString>

namespace tarvix::discharge {

// The registration the customs office gave a discharge request: its number and its date, stored
// in Nefolosit_3 of every header row of the declaration as the number, "|" and the date.
struct RequestRegistration {
    QString number;
    QString date;

    // The stored text read back: split at the first "|" (the date keeps any further "|"); a text
    // without "|" is all date, the number then stays as it was (nullopt number).
    static RequestRegistration split(const QString& stored, const QString& numberBefore);
    QString stored() const { return number + QLatin1Char('|') + date; }
};

// Which headers carry the request: the entries of a DVOT or the deliveries of a DVE.
enum class RegisteredSide { Dvot, Dve };

// The refusal of a registration number the user typed, empty when it may be stored: a "|" in
// the number would move the split when it is read back.
QString registrationRefusal(const QString& number);

// Writes number, "|" and date (as dd.MM.yyyy) into Nefolosit_3 of every header row of the
// declaration (Magazie_Antet for a DVOT, Iesiri_Antet for a DVE), in one statement; returns the
// rows written. Throws DbError when the statement fails.
int writeRegistration(const db::Database& firm, RegisteredSide side, const db::DeclarationKey& key,
                      const QString& number, const QDate& date);

} // namespace tarvix::discharge
