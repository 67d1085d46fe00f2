#include "ImportModelStore.h"

#include "database/TransactionGuard.h"
#include "database/procedures/ReturnProcedures.h"

namespace tarvix::takeover::ImportModelStore {

namespace {

QString modelStoredText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

std::optional<int> modelStoredNumber(const QVariant& value)
{
    return value.isNull() || value.toString().trimmed().isEmpty() ? std::nullopt : std::optional<int>(value.toInt());
}

bool modelStoredFlag(const QVariant& value)
{
    return !value.isNull() && value.toInt() != 0;
}

QVariant modelTextToStore(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

QVariant modelNumberToStore(const std::optional<int>& number)
{
    return number ? QVariant(*number) : QVariant(QMetaType::fromType<int>());
}

} // namespace

std::optional<ImportModel> load(const db::Database& firm, const QString& name)
{
    const db::ResultSet header = firm.query(
        QStringLiteral("SELECT Nume_Structura, Destinatia, Tip_Fisier, Structura, Delimitator, Format_Nr, Column_Header, "
                       "SchemaIni_Name, Sort_Order, DataBase_Format, DataBase_Name, TableName, Extensie_Fisier, "
                       "Locatie_Implicita, Work_Sheet_Name, Simbol_Preferinte FROM StructuraFisiereAntet "
                       "WHERE Nume_Structura = ?"),
        {name});
    if (header.rowCount() == 0)
        return std::nullopt;
    ImportModel model;
    const auto text = [&](int column) { return modelStoredText(header.value(0, column)); };
    model.Nume_Structura = text(0);
    model.Destinatia = text(1);
    model.Tip_Fisier = text(2);
    model.Structura = text(3);
    model.Delimitator = text(4);
    model.Format_Nr = text(5);
    model.Column_Header = modelStoredFlag(header.value(0, 6));
    model.SchemaIni_Name = text(7);
    model.Sort_Order = text(8);
    model.DataBase_Format = text(9);
    model.DataBase_Name = text(10);
    model.TableName = text(11);
    model.Extensie_Fisier = text(12);
    model.Locatie_Implicita = text(13);
    model.Work_Sheet_Name = text(14);
    model.Simbol_Preferinte = text(15);
    const db::ResultSet columns = firm.query(
        QStringLiteral("SELECT Numar_Coloana, Caracter_Inceput, Caracter_Sfirsit, Antet, Tabel_Destinatie, "
                       "Dest_ColumnName, Format, Valoare_Implicita, Marime_Maxima, GRUP, FORMULA "
                       "FROM StructuraFisiereContinut WHERE Nume_Structura = ? ORDER BY Antet DESC, Numar_Coloana, ID"),
        {name});
    for (int row = 0; row < columns.rowCount(); ++row) {
        ImportModelColumn column;
        column.Numar_Coloana = columns.value(row, 0).toInt();
        column.Caracter_Inceput = modelStoredNumber(columns.value(row, 1));
        column.Caracter_Sfirsit = modelStoredNumber(columns.value(row, 2));
        column.Antet = modelStoredFlag(columns.value(row, 3));
        column.Tabel_Destinatie = modelStoredText(columns.value(row, 4));
        column.Dest_ColumnName = modelStoredText(columns.value(row, 5));
        column.Format = modelStoredText(columns.value(row, 6));
        column.Valoare_Implicita = modelStoredText(columns.value(row, 7));
        column.Marime_Maxima = modelStoredNumber(columns.value(row, 8));
        column.GRUP = modelStoredFlag(columns.value(row, 9));
        column.FORMULA = modelStoredText(columns.value(row, 10));
        model.columns << column;
    }
    return model;
}

void save(const db::Database& firm, const ImportModel& model)
{
    db::TransactionGuard transaction(firm);
    firm.exec(QStringLiteral("DELETE FROM StructuraFisiereAntet WHERE Nume_Structura = ?"), {model.Nume_Structura});
    firm.exec(QStringLiteral("INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, Tip_Fisier, Structura, "
                             "Delimitator, Format_Nr, Column_Header, SchemaIni_Name, Sort_Order, DataBase_Format, "
                             "DataBase_Name, TableName, Extensie_Fisier, Locatie_Implicita, Work_Sheet_Name, "
                             "Simbol_Preferinte) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {model.Nume_Structura, modelTextToStore(model.Destinatia), modelTextToStore(model.Tip_Fisier),
               modelTextToStore(model.Structura), modelTextToStore(model.Delimitator), modelTextToStore(model.Format_Nr),
               model.Column_Header ? 1 : 0, modelTextToStore(model.SchemaIni_Name), modelTextToStore(model.Sort_Order),
               modelTextToStore(model.DataBase_Format), modelTextToStore(model.DataBase_Name), modelTextToStore(model.TableName),
               modelTextToStore(model.Extensie_Fisier), modelTextToStore(model.Locatie_Implicita),
               modelTextToStore(model.Work_Sheet_Name), modelTextToStore(model.Simbol_Preferinte)});
    for (const ImportModelColumn& column : model.columns)
        firm.exec(QStringLiteral("INSERT INTO StructuraFisiereContinut (Nume_Structura, Numar_Coloana, Caracter_Inceput, "
                                 "Caracter_Sfirsit, Antet, Tabel_Destinatie, Dest_ColumnName, Format, Valoare_Implicita, "
                                 "Marime_Maxima, GRUP, FORMULA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {model.Nume_Structura, column.Numar_Coloana, modelNumberToStore(column.Caracter_Inceput),
                   modelNumberToStore(column.Caracter_Sfirsit), column.Antet ? 1 : 0, modelTextToStore(column.Tabel_Destinatie),
                   modelTextToStore(column.Dest_ColumnName), modelTextToStore(column.Format),
                   modelTextToStore(column.Valoare_Implicita), modelNumberToStore(column.Marime_Maxima), column.GRUP ? 1 : 0,
                   modelTextToStore(column.FORMULA)});
    transaction.commit();
}

db::ResultSet modelList(const db::Database& firm, const ModelSelection& selection)
{
    return firm.query(QStringLiteral("SELECT Nume_Structura, Destinatia, Tip_Fisier, Locatie_Implicita, Work_Sheet_Name, "
                                     "Sort_Order, Structura, DataBase_Format, DataBase_Name, TableName, Extensie_Fisier "
                                     "FROM StructuraFisiereAntet")
                          + selection.where() + QStringLiteral(" ORDER BY Nume_Structura"),
                      selection.params());
}

db::ResultSet modelNames(const db::Database& firm)
{
    return firm.query(
        QStringLiteral("SELECT Nume_Structura, Destinatia FROM StructuraFisiereAntet ORDER BY Nume_Structura"));
}

void deleteModel(const db::Database& firm, const QString& name)
{
    db::TransactionGuard transaction(firm);
    firm.exec(QStringLiteral("DELETE FROM StructuraFisiereAntet WHERE Nume_Structura = ?"), {name});
    transaction.commit();
}

db::ResultSet destinationTables(const db::Database& common, const QString& destination)
{
    return common.query(QStringLiteral("SELECT Tabel_Destinatie, Destinatia, Antet FROM Cmb_Tabel WHERE Destinatia = ? "
                                       "ORDER BY Tabel_Destinatie"),
                        {destination});
}

db::ResultSet destinationFields(const db::Database& firm, const QString& table)
{
    return db::procedures::Return_Nume_Field_Tabel(firm, table);
}

QVariant formatOfTypeLetter(const QString& letter, const QVariant& previous)
{
    if (letter == QLatin1String("T"))
        return QStringLiteral("TEXT");
    if (letter == QLatin1String("N"))
        return QStringLiteral("NUMBER");
    if (letter == QLatin1String("D"))
        return QStringLiteral("DATA");
    if (letter == QLatin1String("B"))
        return QStringLiteral("BOOLEAN");
    return previous;
}

} // namespace tarvix::takeover::ImportModelStore
