#pragma once

#include "ReaderFixtures.h"

namespace tarvix::test {

// The delivery lines of another system: article code, second name, quantity, unit price,
// value; the model names no name, unit or customs code column.
inline takeover::ImportModel deliveryModel()
{
    takeover::ImportModel m = delimitedModel(
        QStringLiteral(";"), QStringLiteral("RO"), false,
        {modelColumn(1, QStringLiteral("Cod_MA_PF")), modelColumn(2, QStringLiteral("Denumire_1")),
         modelColumn(3, QStringLiteral("Cantitate"), QStringLiteral("NUMBER")),
         modelColumn(4, QStringLiteral("Pret_unitar"), QStringLiteral("NUMBER")),
         modelColumn(5, QStringLiteral("Valoare_Valuta"), QStringLiteral("NUMBER"))});
    m.Destinatia = QStringLiteral("LIVRARE");
    m.SchemaIni_Name = QStringLiteral("Format=Delimited(;)\r\nCol1=Cod Text\r\nCol2=Den Text\r\nCol3=Cant Double\r\n"
                                      "Col4=Pret Double\r\nCol5=Valoare Double");
    return m;
}

} // namespace tarvix::test
