/*
 * Builds the inputs of the import reader tests in memory and on disk: import models for delimited
 * text and for worksheets, raw files, and .xlsx workbooks written from rows of QVariant. The model
 * builders take their columns from modelColumn(), and the row builders return the shape
 * writeXlsx() takes for one sheet, with the column names as the first row. A file that cannot be
 * written ends the test program through qFatal, so a test never goes on with a missing fixture.
 */
#pragma once

#include "takeover/logic/ImportModel.h"
#include "takeover/logic/ReaderSettings.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QVariant>
#include <QVector>

#include <xlsxwriter.h>

namespace tarvix::test {

using takeover::ImportModel;
using takeover::ImportModelColumn;

// A model column as the editor saves it: number, destination field, format, header flag.
inline ImportModelColumn modelColumn(int number, const QString& field, const QString& format = QStringLiteral("TEXT"),
                                     bool header = false)
{
    ImportModelColumn c;
    c.Numar_Coloana = number;
    c.Dest_ColumnName = field;
    c.Format = format;
    c.Antet = header;
    // The header flag also picks the destination table: a column with header true goes to
    // Magazie_Antet, any other to Magazie_Continut.
    c.Tabel_Destinatie = header ? QStringLiteral("Magazie_Antet") : QStringLiteral("Magazie_Continut");
    return c;
}

// A delimited text model of the import entries.
inline ImportModel delimitedModel(const QString& delimiter, const QString& numbers, bool header,
                                  const QVector<ImportModelColumn>& columns)
{
    ImportModel m;
    m.Nume_Structura = QStringLiteral("Facturi");
    m.Destinatia = QStringLiteral("IMPORT");
    m.Tip_Fisier = QStringLiteral("TEXT");
    m.Structura = QStringLiteral("DELIMITATA");
    m.Delimitator = delimiter;
    m.Format_Nr = numbers;
    m.Column_Header = header;
    m.Extensie_Fisier = QStringLiteral("csv");
    m.columns = columns;
    return m;
}

// A worksheet model of the import entries, read from Sheet1. The delimiter, number format and
// column header flag keep the defaults of ImportModel, so a test that needs another value sets it
// on the result.
inline ImportModel sheetModel(const QVector<ImportModelColumn>& columns)
{
    ImportModel m;
    m.Nume_Structura = QStringLiteral("Registru");
    m.Destinatia = QStringLiteral("IMPORT");
    m.Tip_Fisier = QStringLiteral("EXCEL");
    m.Work_Sheet_Name = QStringLiteral("Sheet1");
    m.Extensie_Fisier = QStringLiteral("xlsx");
    m.columns = columns;
    return m;
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Opening with WriteOnly empties an existing file, so the file holds just these bytes
    // afterwards.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

// Gives an empty array for a file that cannot be opened as well as for an empty one; a test that
// must tell them apart has to check that the file exists.
inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Writes an .xlsx workbook with libxlsxwriter: each sheet its rows, dates with a date format,
// invalid values left empty.
inline void writeXlsx(const QString& path, const QVector<QPair<QString, QVector<QVector<QVariant>>>>& sheets)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    // The workbook owns this format and its sheets; workbook_close() frees them, so none may be
    // used after it.
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    for (const auto& [name, rows] : sheets) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.toUtf8().constData());
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows.at(r).size(); ++c) {
                const QVariant v = rows.at(r).at(c);
                const auto row = lxw_row_t(r);
                const auto col = lxw_col_t(c);
                // The type held by the QVariant decides the kind of cell, so the text "10" and the
                // number 10 give different cells. Row and column count from 0, as libxlsxwriter
                // expects.
                switch (v.typeId()) {
                case QMetaType::QString:
                    worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(), nullptr);
                    break;
                case QMetaType::Bool:
                    worksheet_write_boolean(sheet, row, col, v.toBool() ? 1 : 0, nullptr);
                    break;
                case QMetaType::QDate: {
                    const QDate d = v.toDate();
                    lxw_datetime when{d.year(), d.month(), d.day(), 0, 0, 0};
                    // A date is stored as a serial number, and only the cell format marks it as a
                    // date; without it a reader would see a plain number.
                    worksheet_write_datetime(sheet, row, col, &when, date);
                    break;
                }
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::Double:
                    // Whole numbers pass through double, as .xlsx has one number type; they stay
                    // exact up to 2^53.
                    worksheet_write_number(sheet, row, col, v.toDouble(), nullptr);
                    break;
                // An invalid QVariant, or a type not listed above, writes nothing, but its column
                // is still counted, so later cells keep their place.
                default:
                    break;
                }
            }
        }
    }
    // The file is written only here, so this result also covers failures to create it.
    if (workbook_close(book) != LXW_NO_ERROR)
        qFatal("cannot write %s", qPrintable(path));
}

// The rows of every cell type that the .xls fixture (fixtures/make_xls_fixtures.py) holds too.
inline QVector<QVector<QVariant>> cellTypeRows()
{
    // Rows 2 to 4 cover text, whole and fractional numbers, a negative one, dates before and after
    // 2000, both booleans, letters outside ASCII and an empty last cell. A change here must be
    // made in the .xls fixture too.
    return {
        {QStringLiteral("Cod"), QStringLiteral("Cantitate"), QStringLiteral("Pret"), QStringLiteral("Data"),
         QStringLiteral("Activ"), QStringLiteral("Nota")},
        {QStringLiteral("A-1"), 10, 12.5, QDate(2024, 3, 1), true, QString::fromUtf8("țară")},
        {QStringLiteral("B-2"), -3, 0.125, QDate(1999, 12, 31), false, QVariant()},
        {QStringLiteral("C-3"), 1234567, 1234.56, QDate(2026, 12, 17), true, QStringLiteral("x")},
    };
}

// 3 invoices of 10 lines: supplier, invoice, article code (4 codes over the lines), quantity
// (the line's number); the first row names the columns.
inline QVector<QVector<QVariant>> invoiceRows()
{
    QVector<QVector<QVariant>> rows{{QStringLiteral("Furnizor"), QStringLiteral("Factura"), QStringLiteral("Cod"),
                                     QStringLiteral("Cant")}};
    for (int invoice = 1; invoice <= 3; ++invoice)
        for (int line = 1; line <= 10; ++line)
            rows.append({QStringLiteral("F%1").arg(invoice), QStringLiteral("INV-%1").arg(invoice),
                         QStringLiteral("ART-%1").arg(line % 4), line});
    return rows;
}

} // namespace tarvix::test
