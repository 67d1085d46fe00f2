/*
 * Packs the filled cells of a sheet into one block of bytes and unpacks them row by row.
 * SheetCellsBlock measures all cells, allocates once and writes a header followed by the cells;
 * SentSheet checks the header when constructed, and each nextRow call then moves one position
 * forward through the same bytes. Both directions share the SentKind codes and the field order, so
 * a change to one needs the matching change in the other. Rows can only be taken in ascending
 * order, and a block that breaks the layout ends in a FileError.
 */
#include "SentSheet.h"

#include "Staging.h"

#include "core/FileHelpers.h"

#include <QDate>
#include <QDateTime>

#include <cstring>

namespace tarvix::takeover {

namespace {

// The number of each kind is written into the block as one byte, so writer and reader must agree
// on the order.
enum class SentKind : quint8 { Number, Text, Flag, Date, LocalDateTime, UtcDateTime };

// Added up field by field instead of taking the size of a struct, which could include padding. The
// header takes 8 + 8 + 4 + 8 = 28 bytes and the fixed part of a cell 4 + 4 + 1 = 9.
constexpr qsizetype blockHeaderBytes = sizeof(quint64) + sizeof(quint64) + sizeof(quint32) + sizeof(quint64);
constexpr qsizetype sentCellBytes = sizeof(quint32) + sizeof(quint32) + sizeof(quint8);

// Chooses how a value travels. Types without a kind of their own are sent as their toString()
// text. A date and time that is not in UTC is sent as local: the instant is kept, and the reader
// shows it in local time.
SentKind sentKind(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
        return SentKind::Number;
    case QMetaType::Bool:
        return SentKind::Flag;
    case QMetaType::QDate:
        return SentKind::Date;
    case QMetaType::QDateTime:
        return value.toDateTime().timeSpec() == Qt::UTC ? SentKind::UtcDateTime : SentKind::LocalDateTime;
    default:
        return SentKind::Text;
    }
}

// The bytes of a cell's value after its kind.
qsizetype sentBytes(SentKind kind, const QVariant& value)
{
    switch (kind) {
    case SentKind::Number:
    case SentKind::Date:
    case SentKind::LocalDateTime:
    case SentKind::UtcDateTime:
        return 8;
    case SentKind::Flag:
        return 1;
    case SentKind::Text:
        break;
    }
    // A length of 4 bytes, then 2 for each UTF-16 unit: "ab" takes 8 bytes.
    return qsizetype(sizeof(quint32)) + 2 * value.toString().size();
}

// Writes values one after another with memcpy, since they are not aligned: the first cell's value
// starts at byte 28 + 9 = 37. The caller must have made room for everything put.
class BlockWriter {
public:
    explicit BlockWriter(char* at) : m_at(at) {}
    template <typename T>
    void put(T value)
    {
        std::memcpy(m_at, &value, sizeof value);
        m_at += sizeof value;
    }
    // For a QString this overload is preferred to the template, so the characters are copied and
    // not the string object.
    void put(const QString& text)
    {
        put(quint32(text.size()));
        std::memcpy(m_at, text.constData(), size_t(text.size()) * 2);
        m_at += text.size() * 2;
    }

private:
    char* m_at;
};

} // namespace

// Goes through the cells twice, first for the size and widest column, then to write. sentBytes
// must count exactly what the switch below writes, because the block is not enlarged. One cell
// with a number gives 28 + 9 + 8 = 45 bytes.
QByteArray SheetCellsBlock(const XlsxReader::Rows& rows)
{
    const QVector<XlsxReader::Rows::Cell>& cells = rows.cells();
    qsizetype size = blockHeaderBytes;
    int width = 0;
    for (const XlsxReader::Rows::Cell& cell : cells) {
        size += sentCellBytes + sentBytes(sentKind(cell.value), cell.value);
        width = qMax(width, cell.column + 1);
    }
    QByteArray block(size, Qt::Uninitialized);
    BlockWriter out(block.data());
    out.put(quint64(size));
    out.put(quint64(rows.size()));
    out.put(quint32(width));
    out.put(quint64(cells.size()));
    for (const XlsxReader::Rows::Cell& cell : cells) {
        const SentKind kind = sentKind(cell.value);
        out.put(quint32(cell.row));
        out.put(quint32(cell.column));
        out.put(quint8(kind));
        switch (kind) {
        case SentKind::Number:
            out.put(cell.value.toDouble());
            break;
        case SentKind::Flag:
            out.put(quint8(cell.value.toBool()));
            break;
        case SentKind::Date:
            out.put(qint64(cell.value.toDate().toJulianDay()));
            break;
        case SentKind::LocalDateTime:
        case SentKind::UtcDateTime:
            out.put(qint64(cell.value.toDateTime().toMSecsSinceEpoch()));
            break;
        case SentKind::Text:
            out.put(cell.value.toString());
            break;
        }
    }
    return block;
}

// Reads the header in the order it was written. The size stored first must equal the size
// received, which shows up a block that was cut short. The cell count is held against the bytes
// left: a 45 byte block has 17 after its header, room for 17 / 9 = 1 cell at most.
SentSheet::SentSheet(const QByteArray& block, const QString& path) : m_block(block), m_path(path)
{
    if (take<quint64>() != quint64(block.size()))
        damaged();
    const quint64 height = take<quint64>();
    const quint32 width = take<quint32>();
    const quint64 count = take<quint64>();
    // Every cell takes at least its place and kind in the block.
    if (height > quint64(XlsxReader::MaxRows) || width > quint32(XlsxReader::MaxColumns)
        || count > quint64((block.size() - m_at) / sentCellBytes))
        damaged();
    m_height = qsizetype(height);
    m_width = int(width);
    m_left = qint64(count);
}

void SentSheet::damaged() const
{
    throw FileError(FileProblem(m_path, QStringLiteral("nu poate fi citit")));
}

// Checks that enough bytes are left before copying and moves the position only after that.
template <typename T>
T SentSheet::take()
{
    T value;
    if (m_block.size() - m_at < qsizetype(sizeof value))
        damaged();
    std::memcpy(&value, m_block.constData() + m_at, sizeof value);
    m_at += sizeof value;
    return value;
}

// Fills the row to full width, sets the cells found and then cuts it after the last one. A row
// without cells comes out empty, and m_row still moves on.
void SentSheet::nextRow(XlsxReader::Row& row)
{
    row.fill(QVariant(), m_width);
    int last = -1;
    while (m_left > 0) {
        quint32 r = 0;
        // Looks at the row number without moving past it, since the cell may belong to a later
        // row. With cells in rows 0 and 2, the second call sees 2, stops and gives an empty row;
        // the third call reads the cell.
        if (m_block.size() - m_at < qsizetype(sizeof r))
            damaged();
        std::memcpy(&r, m_block.constData() + m_at, sizeof r);
        if (qsizetype(r) != m_row) {
            if (qsizetype(r) < m_row)
                damaged();
            break;
        }
        m_at += sizeof r;
        const quint32 column = take<quint32>();
        // Columns must rise strictly within a row, so a repeated column is refused as well as one
        // beyond the width.
        if (int(column) <= last || column >= quint32(m_width))
            damaged();
        last = int(column);
        QVariant& value = row[column];
        switch (SentKind(take<quint8>())) {
        case SentKind::Number:
            value = take<double>();
            break;
        case SentKind::Flag:
            value = take<quint8>() != 0;
            break;
        case SentKind::Date:
            value = QDate::fromJulianDay(take<qint64>());
            break;
        case SentKind::LocalDateTime:
            value = QDateTime::fromMSecsSinceEpoch(take<qint64>());
            break;
        case SentKind::UtcDateTime:
            value = QDateTime::fromMSecsSinceEpoch(take<qint64>(), Qt::UTC);
            break;
        case SentKind::Text: {
            const quint32 chars = take<quint32>();
            // Tested before the string is made, so that a false length cannot ask for a huge
            // allocation.
            if (qsizetype(chars) > (m_block.size() - m_at) / 2)
                damaged();
            QString text(qsizetype(chars), Qt::Uninitialized);
            std::memcpy(text.data(), m_block.constData() + m_at, size_t(chars) * 2);
            value = std::move(text);
            m_at += qsizetype(chars) * 2;
            break;
        }
        default:
            damaged();
        }
        --m_left;
    }
    row.resize(last + 1);
    ++m_row;
}

} // namespace tarvix::takeover
