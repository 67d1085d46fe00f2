#include "RegisterFixture.h"

#include "core/BaseQuantity.h"
#include "database/DbValue.h"
#include "database/procedures/ProcedureRegistry.h"
#include "reports/logic/RegisterData.h"
#include "core/Decimal.h"

namespace tarvix::test {

namespace {

QVariant registerQuantity(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text))->toVariant();
}

} // namespace

RegisterFixture::RegisterFixture(db::Engine engine) : EntryFixture(engine)
{
    reports::registerRegisterProcedures(db::ProcedureRegistry::instance());

    firm.exec(QStringLiteral("UPDATE Furnizori SET Cod_Tara_Partener = ? WHERE Cod_Partener = ?"), {"DE", "F1"});
    const QList<QVariantList> suppliers = {
        {"F2", "Ambalaje Italia SRL", " it"}, {"F3", "Shenzhen Pack Ltd", "CN"}, {"F4", "Furnizor Intern SRL", "RO"}};
    for (const QVariantList& s : suppliers)
        firm.exec(QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Cod_Tara_Partener) "
                                 "VALUES (?, ?, ?)"),
                  s);
    firm.exec(QStringLiteral("INSERT INTO MA_PF (Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Grupa) VALUES "
                             "(?, ?, ?, ?, ?), (?, ?, ?, ?, ?)"),
              {"PAL-1", "Palet lemn", "BUC", "44152020000", "MA", "CUT-1", "Cutie carton", "BUC", "48191000000", "MA"});

    const QList<QVariantList> headers = {{"AMB-1", QDate(2024, 4, 10), "F2", "DOC-T1", "EUR"},
                                         {"CN-1", QDate(2024, 4, 12), "F3", "DOC-T2", "USD"},
                                         {"RO-1", QDate(2024, 4, 20), "F4", QVariant(), "RON"}};
    for (const QVariantList& h : headers)
        firm.exec(QStringLiteral("INSERT INTO Magazie_Antet (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, "
                                 "Provenienta, Cod_Furnizor, Doc_Transport, Moneda, Validat) "
                                 "VALUES (?, ?, 'M1', 'MA', 'IM', ?, ?, ?, 0)"),
                  h);
    // number, date, position, article, customs code, unit, ratio, quantity in unit, base quantity, value, net
    const QList<QVariantList> lines = {
        {"AMB-1", QDate(2024, 4, 10), 1, "PAL-1", "44152020000", "BUC", QVariant(), QVariant(), registerQuantity("100"),
         registerQuantity("500"), registerQuantity("1500")},
        {"AMB-1", QDate(2024, 4, 10), 2, "CUT-1", "48191000000", "BUC", registerQuantity("100"), registerQuantity("4"),
         QVariant(), registerQuantity("120.5"), registerQuantity("80")},
        {"AMB-1", QDate(2024, 4, 10), 3, "MAT-1", "72085120000", "KG", QVariant(), QVariant(), registerQuantity("50"),
         registerQuantity("200"), registerQuantity("50")},
        {"CN-1", QDate(2024, 4, 12), 1, "PAL-1", "44152020000", "BUC", QVariant(), QVariant(), registerQuantity("20"),
         registerQuantity("40"), registerQuantity("300")},
        {"RO-1", QDate(2024, 4, 20), 1, "MAT-1", "72085120000", "KG", QVariant(), QVariant(), registerQuantity("5"),
         registerQuantity("10"), registerQuantity("5")},
    };
    for (const QVariantList& l : lines) {
        QVariantList values = l;
        // The base quantity as the entry editor stores it: Raport x Cantitate_Supl (4 x 100 = 400).
        if (!l.at(8).isValid())
            values[8] = baseQuantity(Decimal::fromVariant(l.at(6)), *Decimal::fromVariant(l.at(7))).toVariant();
        values.append(values.at(8)); // Cantitate_ramasa: nothing consumed yet
        firm.exec(QStringLiteral("INSERT INTO Magazie_Continut (Document_Numar, Document_Data, Cod_Magazie, "
                                 "Cod_Intrare, Document_Pozitia, Cod_MA_PF, Cod_Vamal, UM, Raport, Cantitate_Supl, "
                                 "Cantitate, Valoare_Valuta, Net, Cantitate_ramasa) "
                                 "VALUES (?, ?, 'M1', 'MA', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  values);
    }

    const QList<QVariantList> deliveries = {{"LIV-1", QDate(2024, 4, 20), "DVE-7", QDate(2024, 4, 21)},
                                            {"LIV-2", QDate(2024, 5, 5), QVariant(), QVariant()}};
    for (const QVariantList& d : deliveries)
        firm.exec(QStringLiteral("INSERT INTO Iesiri_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                                 "Cod_Intrare_Sursa, DV_Numar, DV_Data, Validat) VALUES (?, ?, 'M1', 'MA', ?, ?, 1)"),
                  d);
    // delivery, its date, stock entry, its date, position, article, incorporated, waste
    const QList<QVariantList> consumption = {
        {"LIV-1", QDate(2024, 4, 20), "AMB-1", QDate(2024, 4, 10), 1, "PAL-1", registerQuantity("30"),
         registerQuantity("2")},
        {"LIV-1", QDate(2024, 4, 20), "AMB-1", QDate(2024, 4, 10), 2, "CUT-1", registerQuantity("150"),
         registerQuantity("0")},
        {"LIV-2", QDate(2024, 5, 5), "AMB-1", QDate(2024, 4, 10), 1, "PAL-1", registerQuantity("10"), QVariant()},
        {"LIV-2", QDate(2024, 5, 5), "CN-1", QDate(2024, 4, 12), 1, "PAL-1", registerQuantity("5"), QVariant()},
    };
    for (const QVariantList& c : consumption)
        firm.exec(
            QStringLiteral("INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                           "Cod_Intrare_Sursa, Consum_Document_Numar, Consum_Document_Data, "
                           "Consum_Document_Pozitia, Consum_Cod_MA_PF, Consum_Cantitate, "
                           "Consum_Cantitate_Rebuturi, Consum_Cod_Magazie, Consum_Cod_Intrare, "
                           "PF_Obtinut_Cod_MA_PF) VALUES (?, ?, 'M1', 'MA', ?, ?, ?, ?, ?, ?, 'M1', 'MA', 'PF-1')"),
            c);
}

QStringList RegisterFixture::rowTexts(const db::ResultSet& rows, const QStringList& columns)
{
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (const QString& column : columns) {
            const QVariant v = rows.value(r, column);
            if (v.typeId() == QMetaType::QDate)
                cells.append(v.toDate().toString(QStringLiteral("dd.MM.yyyy")));
            else
                cells.append(shortNumber(v));
        }
        out.append(cells.join(QStringLiteral(" | ")));
    }
    return out;
}

} // namespace tarvix::test
