#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <initializer_list>

namespace tarvix {

// Reads the cell values of an .xlsx workbook. Texts (shared or inline) come back as QString,
// with the workbook's "_xHHHH_" character escapes decoded; numbers as double (dates stay the
// serial numbers they are stored as), booleans as bool; empty cells are invalid QVariants.
// Rows and cells without their optional reference follow the one before.
//
// What a sheet costs is bounded by the cells the file really holds, never by where they stand:
// a few kilobytes may name a thousand cells in the last column, and a grid filled out to them
// would be millions of empty values. So the sheet keeps its filled cells only (Rows) and makes
// one row's values when a caller asks for that row, which costs at most MaxColumns values
// whatever the file says. The parts are read as they unpack, never held whole, and the limits
// below are counts of what the file holds (cells, characters, unpacked bytes), not ratios of
// unpacked to packed size: the exports of real programs are repetitive enough to pass any
// ratio a compression bomb would be caught by.
//
// A file beyond the limits, damaged in any way (a part missing, cut short, not well-formed or
// not what its name says; a cell naming a shared text the workbook lacks) or not a workbook
// throws FileError with a message in Romanian. A sheet without cells reads as no rows.
class XlsxReader {
public:
    // One sheet row: its values from column A to its last filled cell.
    using Row = QVector<QVariant>;

    // The rows of a sheet: row i is sheet row i + 1, as many rows as up to the last filled
    // one. Holds the filled cells only; at() makes the row's values on each call.
    class Rows {
    public:
        // A filled cell: its place (0-based) and its value.
        struct Cell {
            int row = 0;
            int column = 0;
            QVariant value;
            bool operator==(const Cell&) const = default;
        };

        Rows() = default;
        // Rows as written out in full (a test's expectation, a caller's own table).
        Rows(std::initializer_list<Row> rows);
        // The rows the cells fill, the cells in any order; of two at one place the later holds.
        static Rows fromCells(QVector<Cell> cells);

        qsizetype size() const { return m_height; }
        bool isEmpty() const { return m_height == 0; }
        // The values of row i, as long as its last filled cell; an empty row outside the sheet.
        Row at(qsizetype i) const;
        Row operator[](qsizetype i) const { return at(i); }
        Row value(qsizetype i) const { return at(i); }
        Row first() const { return at(0); }
        Row last() const { return at(m_height - 1); }
        // The filled cells, by row and then by column: a caller that wants the values only
        // walks these instead of the rows.
        const QVector<Cell>& cells() const { return m_cells; }

        // Adds a row after the last one.
        void append(const Row& row);
        Rows& operator<<(const Row& row)
        {
            append(row);
            return *this;
        }

        class const_iterator {
        public:
            const_iterator(const Rows* rows, qsizetype i) : m_rows(rows), m_i(i) {}
            Row operator*() const { return m_rows->at(m_i); }
            const_iterator& operator++()
            {
                ++m_i;
                return *this;
            }
            bool operator==(const const_iterator& other) const = default;

        private:
            const Rows* m_rows;
            qsizetype m_i;
        };
        const_iterator begin() const { return {this, 0}; }
        const_iterator end() const { return {this, m_height}; }

        bool operator==(const Rows& other) const = default;

    private:
        QVector<Cell> m_cells; // by row, then column; filled (valid) values only
        qsizetype m_height = 0;
    };

    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    // Bytes one member of the archive may unpack to (the time a sheet takes is bounded by it;
    // the memory is not, the parts being read as they unpack).
    static constexpr qint64 MaxMemberBytes = qint64(256) << 20;
    // Filled cells a sheet may have, shared texts included: about 170 MB held at the most,
    // some 200,000 rows of 20 columns, far beyond any list this program imports.
    static constexpr qint64 MaxCells = qint64(1) << 22;
    // Characters of one text: the most a spreadsheet program keeps in a cell.
    static constexpr int MaxCellCharacters = 32767;
    // Characters of all texts held together (128 MB): without this, a few thousand texts of
    // the largest size repeated would fill memory out of a small file.
    static constexpr qint64 MaxTextCharacters = qint64(1) << 26;

    // The worksheet names in workbook order.
    static QStringList sheetNames(const QString& path);
    // The rows of the named worksheet (the first one when sheetName is empty).
    // A formula cell without a calculated result (a workbook written by a program that does
    // not calculate) reads as empty: its formula text is no value. Its reference ("B3") is
    // listed in *uncalculatedCells, so that the caller can tell the user to open and save
    // the workbook in a spreadsheet program first.
    // With valuesFromFormats, a number cell reads as its style's number format makes it
    // (FormattedNumber): a date or time format gives a QDate (a whole serial number) or a
    // QDateTime (one with a time of day), in the 1900 date system of the workbook's serial
    // numbers; a zero-padded format ("0000000000") gives a whole number as the text shown.
    static Rows readSheet(const QString& path, const QString& sheetName = QString(),
                          QStringList* uncalculatedCells = nullptr, bool valuesFromFormats = false);
};

} // namespace tarvix
