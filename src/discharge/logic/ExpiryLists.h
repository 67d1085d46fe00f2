#pragma once

#include "database/Database.h"
#include "database/ResultSet.h"

#include <QDate>

namespace tarvix::discharge {

// How far ahead the expiry warnings look, in days.
constexpr int kExpiryWarningDays = 30;

// Expirate_DVOT: the suspended declarations still open (something remains) whose term ends within
// the warning days or has passed, by term. Columns DV_Numar, DV_Data, Cod_Vama, Op, Regim, Termen,
// Se_Restituie_La_Lichidare, Expirat, ZileRamase, LICHIDAT.
db::ResultSet expiringDeclarations(const db::Database& firm, const QDate& today);
// Expirate_SG: the firm's and the brokers' letters, not cancelled, that end between today and the
// warning days. Columns SG_Numar, Cod_Fiscal, SG_Data_Inceput, SG_Data_Sfirsit, SG_Suma, SG_Banca,
// ZileRamase.
db::ResultSet expiringLetters(const db::Database& common, const QString& fiscalCode, const QDate& today);
// Expirate_Autorizatii: the authorisations that expire between today and the warning days.
// Columns Aut_Numar, Aut_Data, ExpiraLa, Emitent, Aut_Tip, ZileRamase.
db::ResultSet expiringAuthorisations(const db::Database& common, const QDate& today);

} // namespace tarvix::discharge
