#pragma once

#include "database/Database.h"
#include "database/DocumentKeys.h"

#include <QDate>
#include <QStringList>

namespace tarvix::test {

// Adds a delivery header with the fields the delivery list shows; the goods kind must be a
// code of Cod_Intrare (MA, PF, or one the test adds).
inline void addListedDelivery(const db::Database& firm, const db::DeliveryKey& key, int validat,
                              const QString& dvNumar = QString(), const QDate& dvData = QDate(),
                              const QString& regim = QStringLiteral("3151"))
{
    firm.exec(QStringLiteral("INSERT INTO Iesiri_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                             "Cod_Intrare_Sursa, Op_Vamala, Obtinere_PF, Validat, DV_Numar, DV_Data, Regim, Cod_Vama) "
                             "VALUES (?, ?, ?, ?, 1, 1, ?, ?, ?, ?, ?)"),
              {key.Document_Numar, key.Document_Data, key.Cod_Magazie_Sursa, key.Cod_Intrare_Sursa, validat,
               dvNumar.isEmpty() ? QVariant() : QVariant(dvNumar),
               dvData.isValid() ? QVariant(dvData) : QVariant(QMetaType(QMetaType::QDate)), regim,
               QStringLiteral("ROCT")});
}

// Besides the delivery fixture's LIV-1 (20.03.2024, M1, MA, open): LIV-2 (02.05.2024, M1, PF),
// LIV-3 (30.11.2023, M2, goods kind DV: neither MA nor PF) and LIV-4 (10.01.2023, M1, MA,
// closed, declaration 7/12.01.2023). In the delivery order: LIV-2, LIV-1, LIV-3, LIV-4.
inline void addListSample(const db::Database& firm)
{
    firm.exec(QStringLiteral("INSERT INTO Cod_Intrare (Cod_Intrare, Descriere_Intrare) VALUES (?, ?)"),
              {QStringLiteral("DV"), QStringLiteral("Diverse")});
    addListedDelivery(firm, {QStringLiteral("LIV-2"), QDate(2024, 5, 2), QStringLiteral("M1"), QStringLiteral("PF")}, 0,
                      QStringLiteral("9"), QDate(2024, 5, 3), QStringLiteral("1000"));
    addListedDelivery(firm, {QStringLiteral("LIV-3"), QDate(2023, 11, 30), QStringLiteral("M2"), QStringLiteral("DV")},
                      0);
    addListedDelivery(firm, {QStringLiteral("LIV-4"), QDate(2023, 1, 10), QStringLiteral("M1"), QStringLiteral("MA")},
                      1, QStringLiteral("7"), QDate(2023, 1, 12));
}

} // namespace tarvix::test
