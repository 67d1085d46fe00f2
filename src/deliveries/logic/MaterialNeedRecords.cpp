#include "MaterialNeedRecords.h"

#include "DeliveryColumns.h"

namespace tarvix::deliveries {

MaterialNeedRecords MaterialNeedRecords::open(const db::Database& firm, const db::DeliveryKey& key)
{
    const db::SqlCondition condition = key.condition();
    db::RecordSetOptions products;
    products.sql =
        QStringLiteral("SELECT Document_Numar, Document_Data, Cod_Magazie_Sursa, Cod_Intrare_Sursa, Pozitia, "
                       "Obtinere_PF, Comanda, Cod_MA_PF, Denumire, Cantitate, UM, Obtinere_Deseuri "
                       "FROM Antet_Necesar")
        + condition.where();
    products.params = condition.params;
    products.keyColumns = deliveryKeyFields() << QStringLiteral("Pozitia");
    products.orderBy = {{QStringLiteral("Pozitia"), false}};

    const QStringList needFields = deliveryKeyFields()
        << QStringLiteral("PF_Obtinut_Cod_MA_PF") << QStringLiteral("PF_Cantitate_Obtinuta")
        << QStringLiteral("Obtinere_Deseuri") << QStringLiteral("Necesar_Tip") << QStringLiteral("Necesar_Cod_MA_PF")
        << QStringLiteral("Necesar_Denumire") << QStringLiteral("Necesar_UM") << QStringLiteral("Unitar")
        << QStringLiteral("Necesar_Rata") << QStringLiteral("Necesar_Cantitate")
        << QStringLiteral("Necesar_Cantitate_Rebuturi") << QStringLiteral("Necesar_Pe_Unitar");
    db::RecordSetOptions need;
    need.sql = QStringLiteral("SELECT %1, ID FROM Iesiri_Necesar").arg(needFields.join(u", "));
    need.table = QStringLiteral("Iesiri_Necesar");
    need.keyColumns = {QStringLiteral("ID")};
    need.updatableColumns = needFields;
    need.lockedColumns = deliveryKeyFields()
        << QStringLiteral("PF_Obtinut_Cod_MA_PF") << QStringLiteral("PF_Cantitate_Obtinuta")
        << QStringLiteral("Obtinere_Deseuri") << QStringLiteral("ID");
    need.orderBy = {{QStringLiteral("ID"), false}};

    const QStringList productLink = deliveryKeyFields()
        << QStringLiteral("Cod_MA_PF") << QStringLiteral("Cantitate") << QStringLiteral("Obtinere_Deseuri");
    const QStringList needLink = deliveryKeyFields()
        << QStringLiteral("PF_Obtinut_Cod_MA_PF") << QStringLiteral("PF_Cantitate_Obtinuta")
        << QStringLiteral("Obtinere_Deseuri");
    MaterialNeedRecords records;
    records.products = db::RecordSet::open(firm, products);
    records.need = db::RecordSet::openLines(firm, need, records.products.get(), productLink, needLink);
    return records;
}

} // namespace tarvix::deliveries
