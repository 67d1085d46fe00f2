#pragma once

#include "core/XlsxReader.h"

#include <QByteArray>
#include <QString>

namespace tarvix::takeover {

// The cells of a sheet as a child process sends them to the program: one block, made at once
// at its full size and read in place, with no value made for a cell until its row is staged.
// The block: its size, the sheet's rows (as many as up to the last filled one), its widest row
// and the count of cells; then each filled cell by row and column (from Rows::cells()): its row,
// column and kind, and its value (a number, a yes/no, a date, a date and time, or a text as
// UTF-16). Both ends are the same program on the same machine: values go in its own byte order.
QByteArray SheetCellsBlock(const XlsxReader::Rows& rows);

// The rows of a received block, one after another. A block that is cut short, holds a kind it
// does not know or cells out of order throws FileError naming the file ("nu poate fi citit").
class SentSheet {
public:
    SentSheet(const QByteArray& block, const QString& path);

    qsizetype height() const { return m_height; }
    int width() const { return m_width; }
    // The values of the next row (row 0 first) up to its last filled cell, empty cells invalid.
    void nextRow(XlsxReader::Row& row);

private:
    [[noreturn]] void damaged() const;
    template <typename T>
    T take();

    QByteArray m_block;
    QString m_path;
    qsizetype m_at = 0;
    qsizetype m_height = 0;
    int m_width = 0;
    qint64 m_left = 0; // cells not yet read
    qsizetype m_row = 0; // the row nextRow gives next
};

} // namespace tarvix::takeover
