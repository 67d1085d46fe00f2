#include "ImportModelRecords.h"

namespace tarvix::takeover {

QStringList ImportModelRecords::headerFields()
{
    return {QStringLiteral("Nume_Structura"),    QStringLiteral("Destinatia"),      QStringLiteral("Tip_Fisier"),
            QStringLiteral("Structura"),         QStringLiteral("Delimitator"),     QStringLiteral("Format_Nr"),
            QStringLiteral("Column_Header"),     QStringLiteral("SchemaIni_Name"),  QStringLiteral("Sort_Order"),
            QStringLiteral("DataBase_Format"),   QStringLiteral("DataBase_Name"),   QStringLiteral("TableName"),
            QStringLiteral("Extensie_Fisier"),   QStringLiteral("Locatie_Implicita"), QStringLiteral("Work_Sheet_Name"),
            QStringLiteral("Simbol_Preferinte")};
}

QStringList ImportModelRecords::columnFields()
{
    return {QStringLiteral("Nume_Structura"),   QStringLiteral("Numar_Coloana"),     QStringLiteral("Caracter_Inceput"),
            QStringLiteral("Caracter_Sfirsit"), QStringLiteral("Antet"),             QStringLiteral("Tabel_Destinatie"),
            QStringLiteral("Dest_ColumnName"),  QStringLiteral("Format"),            QStringLiteral("Valoare_Implicita"),
            QStringLiteral("Marime_Maxima"),    QStringLiteral("GRUP"),              QStringLiteral("FORMULA"),
            QStringLiteral("ID")};
}

ImportModelRecords ImportModelRecords::open(const db::Database& firm, const ModelSelection& selection)
{
    const QStringList name{QStringLiteral("Nume_Structura")};
    db::RecordSetOptions header;
    header.sql = QStringLiteral("SELECT %1 FROM StructuraFisiereAntet").arg(headerFields().join(u", ")) + selection.where();
    header.params = selection.params();
    header.table = QStringLiteral("StructuraFisiereAntet");
    header.keyColumns = name;
    header.orderBy = {{QStringLiteral("Nume_Structura"), false}};

    db::RecordSetOptions columns;
    columns.sql = QStringLiteral("SELECT %1 FROM StructuraFisiereContinut").arg(columnFields().join(u", "));
    columns.table = QStringLiteral("StructuraFisiereContinut");
    columns.keyColumns = {QStringLiteral("ID")};
    columns.updatableColumns = columnFields().mid(0, ColumnId);
    // Format and Marime_Maxima are the editor's to fill: its grid locks them for the user.
    columns.lockedColumns = {QStringLiteral("Nume_Structura"), QStringLiteral("ID")};
    columns.orderBy = {{QStringLiteral("Antet"), true}, {QStringLiteral("Numar_Coloana"), false}};

    ImportModelRecords records;
    records.header = db::RecordSet::open(firm, header);
    records.columns = db::RecordSet::openLines(firm, columns, records.header.get(), name, name);
    return records;
}

void ImportModelRecords::addNewModel() const
{
    header->addNew();
    header->setValue(ColumnHeader, 0);
}

} // namespace tarvix::takeover
