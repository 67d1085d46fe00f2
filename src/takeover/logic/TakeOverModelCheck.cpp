#include "takeover/logic/TakeOverModelCheck.h"

#include "takeover/logic/ImportModelStore.h"

namespace tarvix::takeover {

namespace {

bool containsName(const QStringList& names, const QString& name)
{
    return names.contains(name.trimmed(), Qt::CaseInsensitive);
}

} // namespace

QString takeOverModelRefusal(const QVector<ImportModelColumn>& lineColumns, int bufferFieldCount,
                             const QStringList& tableColumns, const QStringList& refusedColumns)
{
    bool hasCode = false;
    for (const ImportModelColumn& c : lineColumns)
        hasCode = hasCode || c.Dest_ColumnName.trimmed().compare(u"Cod_MA_PF", Qt::CaseInsensitive) == 0;
    if (!hasCode)
        return QStringLiteral("Nu se poate identifica coloana corespunzatoare COD_MA_PF");
    for (const ImportModelColumn& c : lineColumns) {
        if (c.Numar_Coloana < 1 || c.Numar_Coloana > bufferFieldCount)
            return QStringLiteral("Coloana %1 (%2) nu exista in datele citite: ele au %3 coloane")
                .arg(c.Numar_Coloana)
                .arg(c.Dest_ColumnName)
                .arg(bufferFieldCount);
        if (!containsName(tableColumns, c.Dest_ColumnName))
            return QStringLiteral("Coloana destinatie inexistenta: %1").arg(c.Dest_ColumnName);
        if (containsName(refusedColumns, c.Dest_ColumnName))
            return QStringLiteral("Coloana nu poate fi completata din fisier: %1").arg(c.Dest_ColumnName);
    }
    return {};
}

QStringList destinationColumns(const db::Database& firm, const QString& table)
{
    const db::ResultSet fields = ImportModelStore::destinationFields(firm, table);
    QStringList names;
    for (int r = 0; r < fields.rowCount(); ++r)
        names << fields.value(r, 0).toString();
    return names;
}

QStringList entryLineRefusedColumns()
{
    return {QStringLiteral("Document_Numar"),   QStringLiteral("Document_Data"),    QStringLiteral("Cod_Magazie"),
            QStringLiteral("Cod_Intrare"),      QStringLiteral("Document_Pozitia"), QStringLiteral("Art_DV"),
            QStringLiteral("Cantitate_ramasa"), QStringLiteral("Validat"),          QStringLiteral("Proc_Taxe"),
            QStringLiteral("Proc_Comision"),    QStringLiteral("Proc_TVA"),         QStringLiteral("Proc_Altele")};
}

QStringList deliveryLineRefusedColumns()
{
    return {QStringLiteral("Document_Numar"),    QStringLiteral("Document_Data"), QStringLiteral("Cod_Magazie_Sursa"),
            QStringLiteral("Cod_Intrare_Sursa"), QStringLiteral("Pozitia"),       QStringLiteral("Validat")};
}

} // namespace tarvix::takeover
