#include "DeliveryFixture.h"

#include "database/procedures/ProcedureRegistry.h"
#include "deliveries/logic/DeliveryProcedures.h"

namespace tarvix::test {

namespace {

QVariant deliveryNumber(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text))->toVariant();
}

} // namespace

DeliveryFixture::DeliveryFixture(db::Engine engine) : EntryFixture(engine)
{
    deliveries::registerDeliveryProcedures(db::ProcedureRegistry::instance());

    // The entry's stock is under regime 51, which the delivery's regime 3151 consumes.
    firm.exec(QStringLiteral("UPDATE Magazie_Antet SET Regim = ?"), {"51"});
    firm.exec(QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Tara_Partener) VALUES (?, ?, ?), "
                             "(?, ?, ?)"),
              {"B1", "Beneficiar Unu SRL", "DE", "B2", "Beneficiar Doi SA", "AT"});
    firm.exec(QStringLiteral("INSERT INTO MA_PF (Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, Grupa) "
                             "VALUES (?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?)"),
              {"PF-1", "Tricou", "T-shirt", "BUC", "61091000000", "PF", "PF-2", "Parfum", "Perfume", "BUC",
               "33030010000", "PF"});
    firm.exec(
        QStringLiteral("INSERT INTO UM_MA_PF (Cod_MA_PF, UM, Baza, Raport) VALUES (?, ?, 1, ?), (?, ?, 0, ?), "
                       "(?, ?, 1, ?)"),
        {"PF-1", "BUC", deliveryNumber("1"), "PF-1", "CUT", deliveryNumber("12"), "PF-2", "BUC", deliveryNumber("1")});
    firm.exec(QStringLiteral("INSERT INTO PF_Manopera (Cod_MA_PF, Data_Inceput, Data_Sfarsit, Pret_Unitar, "
                             "Cod_Beneficiar) VALUES (?, ?, ?, ?, NULL), (?, ?, ?, ?, ?)"),
              {"PF-1", QDate(2024, 1, 1), QDate(2024, 12, 31), deliveryNumber("1.5"), "PF-1", QDate(2024, 3, 1),
               QDate(2024, 6, 30), deliveryNumber("2"), "B1"});

    const db::DeliveryKey key = deliveryKey();
    firm.exec(QStringLiteral("INSERT INTO Iesiri_Antet (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                             "Cod_Intrare_Sursa, Op_Vamala, Obtinere_PF, Transf_Alt_Regim, Obtinere_Deseuri, "
                             "Operatiune_cu_Incasare, Consum_Marfuri_Interne, Consuma_Op_Suspensiva, Cod_Destinatar, "
                             "Moneda, Curs_Schimb, Fel_Op, Regim, Validat) "
                             "VALUES (?, ?, ?, ?, 1, 1, 0, 1, 1, 0, 1, ?, ?, ?, ?, ?, 0)"),
              {key.Document_Numar, key.Document_Data, key.Cod_Magazie_Sursa, key.Cod_Intrare_Sursa, "B1", "EUR",
               deliveryNumber("4.97"), "EX", "3151"});
    const QList<QVariantList> lines = {
        {1, "PF-1", "RO", "61091000000", "Tricou", deliveryNumber("3"), "CUT", deliveryNumber("12"),
         deliveryNumber("36"), "BUC", deliveryNumber("2"), deliveryNumber("72"), "T-shirt"},
        {2, "PF-2", "RO", "33030010000", "Parfum", deliveryNumber("10"), "BUC", deliveryNumber("1"),
         deliveryNumber("10"), "BUC", deliveryNumber("5.5"), deliveryNumber("55"), "Perfume"},
    };
    for (const QVariantList& line : lines) {
        QVariantList values = {key.Document_Numar, key.Document_Data, key.Cod_Magazie_Sursa, key.Cod_Intrare_Sursa};
        values += line;
        firm.exec(QStringLiteral("INSERT INTO Iesiri_Continut (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                                 "Cod_Intrare_Sursa, Pozitia, Cod_MA_PF, Tara_Origine, Cod_Vamal, Denumire, "
                                 "Cantitate_Supl, UM_Supl, Raport, Cantitate, UM, Pret_unitar, Valoare_Valuta, "
                                 "Denumire_1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  values);
    }
}

db::DeliveryKey DeliveryFixture::deliveryKey()
{
    return {QStringLiteral("LIV-1"), QDate(2024, 3, 20), QStringLiteral("M1"), QStringLiteral("MA")};
}

void DeliveryFixture::markConsumed(const db::DeliveryKey& key) const
{
    // One consumption row of nothing taken from the entry's first line: the delivery counts as
    // consumed and the stock stays as it is.
    const db::EntryLineKey line = lineKey(1);
    QVariantList values = key.condition().params;
    values += QVariantList{line.Document_Numar, line.Document_Data,    line.Cod_Magazie,
                           line.Cod_Intrare,    line.Document_Pozitia, "MAT-1"};
    firm.exec(QStringLiteral("INSERT INTO Iesiri_Consum (Document_Numar, Document_Data, Cod_Magazie_Sursa, "
                             "Cod_Intrare_Sursa, Consum_Document_Numar, Consum_Document_Data, Consum_Cod_Magazie, "
                             "Consum_Cod_Intrare, Consum_Document_Pozitia, Consum_Cod_MA_PF, Consum_Cantitate, "
                             "Consum_Cantitate_Rebuturi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
              values);
}

void DeliveryFixture::setDeliveryValidated(int flag) const
{
    const db::SqlCondition where = deliveryKey().condition();
    QVariantList params = {flag};
    params += where.params;
    firm.exec(QStringLiteral("UPDATE Iesiri_Antet SET Validat = ?") + where.where(), params);
}

QStringList DeliveryFixture::deliveryColumn(const QString& field, const db::DeliveryKey& key) const
{
    const db::SqlCondition where = key.condition();
    const db::ResultSet rows = firm.query(QStringLiteral("SELECT %1 FROM Iesiri_Continut").arg(field) + where.where()
                                              + QStringLiteral(" ORDER BY Pozitia"),
                                          where.params);
    QStringList values;
    for (int i = 0; i < rows.rowCount(); ++i)
        values << shortNumber(rows.value(i, 0));
    return values;
}

int DeliveryFixture::deliveryHeaders(const db::DeliveryKey& key) const
{
    const db::SqlCondition where = key.condition();
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Antet") + where.where(), where.params).toInt();
}

int DeliveryFixture::deliveryLines(const db::DeliveryKey& key) const
{
    const db::SqlCondition where = key.condition();
    return firm.scalar(QStringLiteral("SELECT COUNT(*) FROM Iesiri_Continut") + where.where(), where.params).toInt();
}

} // namespace tarvix::test
