#pragma once

#include <QString>
#include <QVector>

#include <optional>

namespace tarvix::takeover {

// One mapped column of an import model (a row of StructuraFisiereContinut): where the source's
// field stands and where its value goes. The members carry the stored fields' own names.
struct ImportModelColumn {
    // The field's position in the source, counted from 1: the n-th field of a delimited line,
    // the n-th column of a sheet, table, query or Schema.ini layout.
    int Numar_Coloana = 0;
    // Fixed-width text only, stored and shown; the layout itself comes from SchemaIni_Name.
    std::optional<int> Caracter_Inceput;
    std::optional<int> Caracter_Sfirsit;
    // True for a column of the document's header, false for one of its lines.
    bool Antet = false;
    QString Tabel_Destinatie;
    // The destination field the value is written into; a plain identifier.
    QString Dest_ColumnName;
    // "TEXT", "NUMBER", "DATA" or "BOOLEAN".
    QString Format;
    QString Valoare_Implicita;
    // The destination field's size; no value when the field declares none (no cut).
    std::optional<int> Marime_Maxima;
    // Package take-over of sheets: a grouping column of the line query.
    bool GRUP = false;
    // Package take-over of sheets: the aggregate a line column that does not group is read
    // through (SUM, MIN, MAX, AVG, COUNT, FIRST, LAST).
    QString FORMULA;

    bool operator==(const ImportModelColumn&) const = default;
};

// An import model (a row of StructuraFisiereAntet and its column rows): how one kind of external
// file is read and where its columns go. Values are kept exactly as stored; the readers act on
// the words below and compare them exactly.
struct ImportModel {
    QString Nume_Structura;
    // "IMPORT", "LIVRARE" or "NECESAR".
    QString Destinatia;
    // "TEXT", "EXCEL" or "DATABASE".
    QString Tip_Fisier;
    // TEXT only: "DELIMITATA" or "FIXA".
    QString Structura;
    // Delimited text only: "TAB", "SPATIU" or the separator itself (one or more characters).
    QString Delimitator;
    // "RO" (1.234,56), "EN" (1,234.56); any other value leaves number texts as they are.
    QString Format_Nr;
    // Delimited text: the first line names the columns.
    bool Column_Header = false;
    // TEXT: the body of the file's section in Schema.ini (every line below its header line).
    QString SchemaIni_Name;
    // Appended after one blank to the query that reads the whole source; may be empty.
    QString Sort_Order;
    // DATABASE: "ACCESS", or the name of another format (refused by this reader).
    QString DataBase_Format;
    QString DataBase_Name;
    // DATABASE: a table name or, when it holds "SELECT" in capitals, a whole query.
    QString TableName;
    QString Extensie_Fisier;
    QString Locatie_Implicita;
    QString Work_Sheet_Name;
    QString Simbol_Preferinte;

    QVector<ImportModelColumn> columns;

    bool operator==(const ImportModel&) const = default;

    // The column rows of the header (Antet true) or of the lines, in stored order.
    QVector<ImportModelColumn> headerColumns() const;
    QVector<ImportModelColumn> lineColumns() const;
};

// The words the readers act on.
namespace modelword {
inline constexpr char16_t Import[] = u"IMPORT";
inline constexpr char16_t Delivery[] = u"LIVRARE";
inline constexpr char16_t Need[] = u"NECESAR";
inline constexpr char16_t Text[] = u"TEXT";
inline constexpr char16_t Excel[] = u"EXCEL";
inline constexpr char16_t Database[] = u"DATABASE";
inline constexpr char16_t Delimited[] = u"DELIMITATA";
inline constexpr char16_t FixedWidth[] = u"FIXA";
inline constexpr char16_t Access[] = u"ACCESS";
inline constexpr char16_t Tab[] = u"TAB";
inline constexpr char16_t Space[] = u"SPATIU";
inline constexpr char16_t Romanian[] = u"RO";
inline constexpr char16_t English[] = u"EN";
inline constexpr char16_t Number[] = u"NUMBER";
inline constexpr char16_t Date[] = u"DATA";
inline constexpr char16_t Boolean[] = u"BOOLEAN";
} // namespace modelword

} // namespace tarvix::takeover
