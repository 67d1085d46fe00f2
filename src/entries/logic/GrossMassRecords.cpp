/*
 * Opens an editable record set over entry lines joined to their headers, where the group condition
 * applies to the header and the changes go to the line table. A separate check tells whether a
 * typed mass may be kept; open() does not call it.
 */
#include "GrossMassRecords.h"

#include "core/Decimal.h"
#include "database/Dialect.h"

namespace tarvix::entries {

std::unique_ptr<db::RecordSet> GrossMassRecords::open(const db::Database& firm, const db::DvGroupKey& group)
{
    // The order must follow the Field enum: the key and the locked columns are cut from this list
    // by position, so a column moved or inserted here changes both.
    static const QStringList kFields = {QStringLiteral("Document_Numar"),
                                        QStringLiteral("Document_Data"),
                                        QStringLiteral("Cod_Magazie"),
                                        QStringLiteral("Cod_Intrare"),
                                        QStringLiteral("Document_Pozitia"),
                                        QStringLiteral("Art_DV"),
                                        QStringLiteral("Cod_MA_PF"),
                                        QStringLiteral("Denumire"),
                                        QStringLiteral("Net"),
                                        QStringLiteral("Brut")};
    // Works on a copy without the number, so that entries of the group with different declaration
    // numbers are selected together.
    db::DvGroupKey anyNumber = group;
    anyNumber.DV_Numar.reset();
    const db::SqlCondition where = anyNumber.condition(firm.dialect(), QStringLiteral("a"));
    QStringList selected;
    for (const QString& field : kFields)
        selected << QStringLiteral("c.") + field;
    db::RecordSetOptions options;
    options.sql = QStringLiteral("SELECT ") + selected.join(QStringLiteral(", "))
        + QStringLiteral(" FROM Magazie_Continut c JOIN Magazie_Antet a ON a.Document_Numar = "
                         "c.Document_Numar AND a.Document_Data = c.Document_Data AND a.Cod_Magazie = "
                         "c.Cod_Magazie AND a.Cod_Intrare = c.Cod_Intrare")
        + where.where();
    options.params = where.params;
    options.table = QStringLiteral("Magazie_Continut");
    options.keyColumns = kFields.mid(0, 5);
    options.updatableColumns = {QStringLiteral("Brut")};
    // Brut is position 9, so the nine columns before it are locked and it alone stays open.
    options.lockedColumns = kFields.mid(0, Brut);
    options.orderBy = {{QStringLiteral("Art_DV"), false}};
    return db::RecordSet::open(firm, options);
}

bool grossMassAccepted(const QVariant& mass)
{
    const auto value = Decimal::fromVariant(mass);
    // Only a value that reads as below zero is refused: -0.5 gives false, while 0, 12.5 and an
    // empty mass give true.
    return !value || value->sign() >= 0;
}

} // namespace tarvix::entries
