/*
 * Decides, before a take-over writes anything, whether the columns a file wants to fill may be
 * filled, and answers with a refusal text that is empty when they may. The model check and the
 * package check both rest on destinationRefusal, which compares a name with the table's columns
 * and with a list of refused ones. Those lists stand at the end, one for each sort of row, and the
 * caller picks the one that fits.
 */
#include "takeover/logic/TakeOverModelCheck.h"

#include "takeover/logic/ImportModelStore.h"

namespace tarvix::takeover {

namespace {

// Trims only the name asked for; the names in the list must already be without blanks.
bool containsName(const QStringList& names, const QString& name)
{
    return names.contains(name.trimmed(), Qt::CaseInsensitive);
}

} // namespace

QString destinationRefusal(const QString& destination, const QStringList& tableColumns, const QStringList& refusedColumns)
{
    // Asked first, so a misspelt column is reported as nonexistent and not as forbidden.
    if (!containsName(tableColumns, destination))
        return QStringLiteral("Coloana destinatie inexistenta: %1").arg(destination);
    if (containsName(refusedColumns, destination))
        return QStringLiteral("Coloana nu poate fi completata din fisier: %1").arg(destination);
    return {};
}

QString packageFieldsRefusal(const QStringList& fields, const QStringList& tableColumns,
                             const QStringList& refusedColumns)
{
    for (const QString& field : fields) {
        const QString refusal = destinationRefusal(field, tableColumns, refusedColumns);
        if (!refusal.isEmpty())
            return refusal;
    }
    return {};
}

QString takeOverModelRefusal(const QVector<ImportModelColumn>& lineColumns, int bufferFieldCount,
                             const QStringList& tableColumns, const QStringList& refusedColumns)
{
    // The article code is looked for before the columns are checked one by one, so a model without
    // it gets this refusal even when other columns are wrong too.
    bool hasCode = false;
    for (const ImportModelColumn& c : lineColumns)
        hasCode = hasCode || c.Dest_ColumnName.trimmed().compare(u"Cod_MA_PF", Qt::CaseInsensitive) == 0;
    if (!hasCode)
        return QStringLiteral("Nu se poate identifica coloana corespunzatoare COD_MA_PF");
    for (const ImportModelColumn& c : lineColumns) {
        // Column numbers count from 1: with 5 fields, 1 to 5 pass while 0 and 6 are refused.
        // mapColumns relies on this when it subtracts one.
        if (c.Numar_Coloana < 1 || c.Numar_Coloana > bufferFieldCount)
            return QStringLiteral("Coloana %1 (%2) nu exista in datele citite: ele au %3 coloane")
                .arg(c.Numar_Coloana)
                .arg(c.Dest_ColumnName)
                .arg(bufferFieldCount);
        const QString refusal = destinationRefusal(c.Dest_ColumnName, tableColumns, refusedColumns);
        if (!refusal.isEmpty())
            return refusal;
    }
    return {};
}

QStringList destinationColumns(const db::Database& firm, const QString& table)
{
    // The first field of each result row is taken as the column's name.
    const db::ResultSet fields = ImportModelStore::destinationFields(firm, table);
    QStringList names;
    for (int r = 0; r < fields.rowCount(); ++r)
        names << fields.value(r, 0).toString();
    return names;
}

QStringList entryLineRefusedColumns()
{
    // Letter case does not matter here, as containsName ignores it.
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

QStringList deliveryPackageHeaderRefusedColumns()
{
    return {QStringLiteral("Validat"), QStringLiteral("Filtru_Consum")};
}

QStringList entryPackageHeaderRefusedColumns()
{
    return {QStringLiteral("Validat")};
}

QStringList deliveryPackageLineRefusedColumns()
{
    return {QStringLiteral("Filtru_Consum")};
}

// Unlike entryLineRefusedColumns, this leaves the key, Document_Pozitia, Art_DV and Validat open
// to the package.
QStringList entryPackageLineRefusedColumns()
{
    return {QStringLiteral("Cantitate_ramasa"), QStringLiteral("Proc_Taxe"), QStringLiteral("Proc_Comision"),
            QStringLiteral("Proc_TVA"), QStringLiteral("Proc_Altele")};
}

} // namespace tarvix::takeover
