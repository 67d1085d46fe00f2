/*
 * Reads one worksheet out of an Excel 97-2003 (.xls) file held in memory and gives back its cells.
 * The work goes in layers: the compound file is opened and its Workbook stream joined from
 * sectors, the stream is walked record by record for what the sheets share (texts, number formats,
 * styles, date system), then the asked sheet is read from its own offset. The globals must be
 * complete before a sheet is read, because cells refer to shared texts and styles by position.
 * Records and pieces point into the stream's bytes without copying them, so the stream has to
 * outlive them. Every fault found on the way ends the read with an exception naming the path.
 */
#include "XlsBook.h"

#include "Staging.h"

#include "core/CellFormat.h"
#include "core/FileHelpers.h"

#include <QHash>
#include <QVector>

#include <cmath>
#include <cstring>

namespace tarvix::takeover {

namespace {

// Being [[noreturn]], it lets callers go on without a return or a break after a refusal.
[[noreturn]] void fail(const QString& path, const QString& what)
{
    throw FileError(FileProblem(path, what));
}

// For bytes that contradict the format; fail() alone serves files that are understood but refused,
// such as a password-protected one.
[[noreturn]] void damaged(const QString& path, const QString& what)
{
    fail(path, QStringLiteral("nu este un registru Excel (.xls) care poate fi citit: %1").arg(what));
}

// Little-endian, put together byte by byte, so neither the alignment of p nor the byte order of
// the machine matters. The casts to quint8 stop sign extension: FF 01 gives 0x01FF, while a signed
// char FF would set all the upper bits.
quint16 u16(const char* p)
{
    return quint16(quint8(p[0]) | (quint8(p[1]) << 8));
}

quint32 u32(const char* p)
{
    return quint32(u16(p)) | (quint32(u16(p + 2)) << 16);
}

double f64(const char* p)
{
    // The bits are assembled as an integer first and then copied into the double, which avoids
    // reading a double through an unaligned or wrongly typed pointer.
    quint64 bits = quint64(u32(p)) | (quint64(u32(p + 4)) << 32);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// ---- The compound file: a small file system of sectors chained by a table (FAT) ----

constexpr quint32 endOfChain = 0xFFFFFFFE;
// Marks a sector that belongs to no chain; as the start of a stream it is treated like the end of
// chain, that is, no sectors at all.
constexpr quint32 freeSector = 0xFFFFFFFF;

// The constructor loads the sector table and the directory; stream() then finds an entry by name
// and joins its sectors. The file is held by reference and must live as long as this object, while
// the streams handed out are copies of their own.
class CompoundFile {
public:
    CompoundFile(const QByteArray& file, const QString& path) : m_file(file), m_path(path)
    {
        static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        // The 512 bytes asked for here cover every header field read below: the last of the 109
        // table entries ends at 0x4C + 4 * 109 = 512.
        if (file.size() < 512 || std::memcmp(file.constData(), signature, 8) != 0)
            fail(path, QStringLiteral("nu este un registru Excel (.xls)"));
        const char* h = file.constData();
        const int shift = u16(h + 0x1E);
        if (shift != 9 && shift != 12)
            damaged(path, QStringLiteral("marimea sectoarelor nu este una cunoscuta"));
        // A shift of 9 gives sectors of 512 bytes, 12 gives 4096.
        m_sector = 1 << shift;
        if (file.size() < 2 * m_sector)
            damaged(path, QStringLiteral("fisierul este taiat"));
        if (u16(h + 0x20) != 6)
            damaged(path, QStringLiteral("marimea sectoarelor mici nu este una cunoscuta"));
        // Sectors after the header, a cut last one counted too: 1300 bytes with 512-byte sectors
        // give (1300 - 1) / 512 = 2, the second of them only 276 bytes long. Every sector number
        // is checked against this count before it is followed.
        m_sectors = quint32((file.size() - m_sector + m_sector - 1) / m_sector);
        m_miniCutoff = u32(h + 0x38);

        // The table's own sectors: 109 in the header, the others in a chain of their own.
        QVector<quint32> tableSectors;
        const quint32 tableCount = u32(h + 0x2C);
        // The count comes from the file, so it is bounded before the lists below grow by it.
        if (tableCount > m_sectors)
            damaged(path, QStringLiteral("tabela de sectoare este mai mare decat fisierul"));
        // With 512-byte sectors one table sector describes 128 sectors, or 64 KB, so the 109 of
        // the header are enough for about 7 MB; a bigger file needs the chain that follows.
        for (int i = 0; i < 109 && quint32(tableSectors.size()) < tableCount; ++i)
            tableSectors << u32(h + 0x4C + 4 * i);
        quint32 more = u32(h + 0x44);
        for (quint32 hops = 0; quint32(tableSectors.size()) < tableCount; ++hops) {
            if (more >= m_sectors || hops > m_sectors)
                damaged(path, QStringLiteral("lista sectoarelor tabelei este intrerupta"));
            const char* s = sector(more);
            // The last number of such a sector is not a table sector but the link to the next one
            // of the list: 127 entries and a link in 512 bytes.
            const int perSector = m_sector / 4 - 1;
            for (int i = 0; i < perSector && quint32(tableSectors.size()) < tableCount; ++i)
                tableSectors << u32(s + 4 * i);
            more = u32(s + 4 * perSector);
        }
        m_table.reserve(tableSectors.size() * (m_sector / 4));
        // The order of the table sectors gives the numbering: with 128 entries each, the link of
        // sector 300 is entry 44 of the third one (2 * 128 + 44). Leaving one out would shift all
        // that come after.
        for (const quint32 t : tableSectors) {
            if (t >= m_sectors)
                damaged(path, QStringLiteral("tabela de sectoare este in afara fisierului"));
            const char* s = sector(t);
            for (int i = 0; i < m_sector / 4; ++i)
                m_table << u32(s + 4 * i);
        }

        // The directory declares no size here, so its chain is followed to the end; a file without
        // one is refused. It needs m_table complete.
        const QByteArray directory = chain(m_table, u32(h + 0x30), -1, false);
        for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
            const char* e = directory.constData() + at;
            const int type = quint8(e[0x42]);
            // The length is in bytes and the name field has 64 of them; a larger value would run
            // into the entry's other fields.
            const int nameBytes = qMin<int>(u16(e + 0x40), 64);
            QString name;
            for (int i = 0; i + 1 < nameBytes; i += 2) {
                const char16_t c = u16(e + i);
                if (c == 0)
                    break;
                name += QChar(c);
            }
            Entry entry{name, type, u32(e + 0x74), qint64(u32(e + 0x78))};
            // Only the very first entry can be the root; its start and size describe the stream
            // that holds the small sectors.
            if (type == 5 && m_entries.isEmpty())
                m_root = entry;
            m_entries << entry;
        }
        if (m_entries.isEmpty() || m_entries.first().type != 5)
            damaged(path, QStringLiteral("cuprinsul fisierului lipseste"));
    }

    // The stream of that name (letter case aside); an empty array with *found false when none.
    QByteArray stream(const QString& name, bool* found)
    {
        *found = false;
        for (const Entry& e : m_entries) {
            if (e.type != 2 || e.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            *found = true;
            // Refuses an absurd declared size before any chain is followed for it.
            if (e.size > m_file.size() * 2)
                damaged(m_path, QStringLiteral("fluxul %1 este declarat mai mare decat fisierul").arg(name));
            // The size alone decides where a stream lives: with a cutoff of 4096, one of 4096
            // bytes is in ordinary sectors and one of 4095 in small ones.
            if (e.size >= m_miniCutoff)
                return chain(m_table, e.start, e.size, false);
            // A small stream lives in the root's stream, in 64-byte sectors of its own table.
            if (m_mini.isNull()) {
                // Loaded at the first small stream asked for and kept for the next ones. The table
                // of small sectors is itself a chain of ordinary sectors, and may be missing, in
                // which case miniChain() refuses any stream that needs it.
                m_mini = chain(m_table, m_root.start, m_root.size, false);
                const QByteArray table = chain(m_table, u32(m_file.constData() + 0x3C), -1, true);
                for (qsizetype i = 0; i + 4 <= table.size(); i += 4)
                    m_miniTable << u32(table.constData() + i);
            }
            return miniChain(e.start, e.size);
        }
        return {};
    }

private:
    struct Entry {
        QString name;
        int type = 0; // 1 storage, 2 stream, 5 root
        quint32 start = endOfChain;
        qint64 size = 0;
    };

    // Sector 0 starts right after the header, which takes the room of one sector, hence n + 1. The
    // pointer leads into the file or, for a cut last sector, into m_padded, which the next cut
    // sector read replaces: use the bytes before calling again.
    const char* sector(quint32 n) const
    {
        const qint64 at = qint64(n + 1) * m_sector;
        if (at + m_sector > m_file.size()) {
            // The last sector may be cut short by a writer: what is missing reads as zeros.
            if (at >= m_file.size())
                damaged(m_path, QStringLiteral("un sector este in afara fisierului"));
            m_padded = m_file.mid(at).leftJustified(m_sector, '\0');
            return m_padded.constData();
        }
        return m_file.constData() + at;
    }

    // The bytes of a chain of sectors from `start`, `size` of them (all when -1).
    QByteArray chain(const QVector<quint32>& table, quint32 start, qint64 size, bool mayBeEmpty) const
    {
        QByteArray out;
        quint32 at = start;
        // No sectors is fine for a declared size of 0, and for an unknown size only when the
        // caller allows it.
        if (at == endOfChain || at == freeSector) {
            if (size > 0 || (!mayBeEmpty && size < 0))
                damaged(m_path, QStringLiteral("un flux nu are sectoare"));
            return out;
        }
        // A declared size is at most the file's sectors: room for it at once.
        if (size > 0)
            out.reserve(qsizetype(qMin<qint64>(size, qint64(m_sectors) * m_sector)));
        for (qint64 hops = 0; at != endOfChain; ++hops) {
            // A chain cannot visit more sectors than the file has, so the hop count stops one that
            // loops back on itself. A free-sector mark met midway is refused by the first test.
            if (at >= m_sectors || at >= quint32(table.size()) || hops > m_sectors)
                damaged(m_path, QStringLiteral("lantul de sectoare al unui flux este rupt"));
            out.append(sector(at), m_sector);
            // Checked before the link is read: once the declared size is covered, what the table
            // says next no longer matters.
            if (size >= 0 && out.size() >= size)
                break;
            at = table.at(at);
        }
        if (size >= 0) {
            if (out.size() < size)
                damaged(m_path, QStringLiteral("un flux este mai scurt decat marimea declarata"));
            // Sectors come whole, so the tail of the last one is cut: a size of 5000 reads ten
            // sectors of 512, 5120 bytes, and drops 120.
            out.truncate(size);
        }
        return out;
    }

    // The same walk as chain(), over 64-byte sectors inside the root's stream: small sector 3
    // starts at byte 192 of m_mini. A size of 0 follows nothing and gives an empty array.
    QByteArray miniChain(quint32 start, qint64 size) const
    {
        QByteArray out;
        quint32 at = start;
        for (qint64 hops = 0; out.size() < size; ++hops) {
            const qint64 offset = qint64(at) * 64;
            if (at >= quint32(m_miniTable.size()) || offset + 64 > m_mini.size() || hops > m_miniTable.size())
                damaged(m_path, QStringLiteral("lantul de sectoare mici al unui flux este rupt"));
            out.append(m_mini.constData() + offset, 64);
            at = m_miniTable.at(at);
        }
        out.truncate(size);
        return out;
    }

    const QByteArray& m_file;
    QString m_path;
    int m_sector = 512;
    quint32 m_sectors = 0;
    quint32 m_miniCutoff = 4096;
    QVector<quint32> m_table;
    QVector<Entry> m_entries;
    Entry m_root;
    QByteArray m_mini;
    QVector<quint32> m_miniTable;
    // Mutable because sector() is const and still needs a place for the filled-up copy of a cut
    // sector.
    mutable QByteArray m_padded;
};

// ---- The records of the Workbook stream ----

struct Record {
    int type = 0;
    const char* data = nullptr;
    int size = 0;
};

// Walks the stream forward, one record at a time: two bytes of type, two of length, then the data.
// Records handed out point into the stream.
class Records {
public:
    Records(const QByteArray& stream, qint64 at, const QString& path) : m_stream(stream), m_at(at), m_path(path) {}

    bool next(Record* r)
    {
        // Fewer than four bytes left means the end of the stream, not a fault; a header whose data
        // runs past the end is refused below.
        if (m_at + 4 > m_stream.size())
            return false;
        const char* h = m_stream.constData() + m_at;
        r->type = u16(h);
        r->size = u16(h + 2);
        if (m_at + 4 + r->size > m_stream.size())
            damaged(m_path, QStringLiteral("o inregistrare depaseste sfarsitul fluxului"));
        r->data = h + 4;
        m_at += 4 + r->size;
        return true;
    }

    // The record after the one read last, when it continues it (CONTINUE), without moving.
    bool continuation(Record* r) const
    {
        if (m_at + 4 > m_stream.size() || u16(m_stream.constData() + m_at) != 0x003C)
            return false;
        // Reading through a copy leaves this object's position where it was; skipContinuation()
        // then makes the real move.
        Records copy = *this;
        return copy.next(r);
    }
    void skipContinuation()
    {
        Record r;
        next(&r);
    }

private:
    const QByteArray& m_stream;
    qint64 m_at;
    QString m_path;
};

// A record's data and the CONTINUE records after it, read as one, texts crossing from one to
// the next (where a text's characters go on in a new record, a byte first says their width).
class Pieces {
public:
    Pieces(const QString& path) : m_path(path) {}
    void add(const Record& r)
    {
        // Empty records are left out, so each piece holds at least one byte; atEnd() and the step
        // to the next piece in text() count on it.
        if (r.size > 0)
            m_pieces << r;
    }

    bool atEnd() const
    {
        return m_piece >= m_pieces.size() || (m_piece == m_pieces.size() - 1 && m_at >= m_pieces.last().size);
    }

    quint8 byte()
    {
        settle();
        const quint8 b = quint8(m_pieces.at(m_piece).data[m_at]);
        ++m_at;
        return b;
    }
    quint16 word()
    {
        // The low byte is read in a statement of its own: inside one expression the order of the
        // two byte() calls would not be fixed.
        const quint8 lo = byte();
        return quint16(lo | (byte() << 8));
    }
    quint32 dword()
    {
        const quint16 lo = word();
        return quint32(lo) | (quint32(word()) << 16);
    }
    void skip(qint64 bytes)
    {
        // The bytes skipped may span several records; running out of them is refused by settle().
        while (bytes > 0) {
            settle();
            const qint64 here = qMin<qint64>(bytes, m_pieces.at(m_piece).size - m_at);
            m_at += int(here);
            bytes -= here;
        }
    }

    // A text of the records: its length, its flags, then (rich text runs and far-east data
    // skipped) its characters, one or two bytes each.
    QString text(bool lengthIsByte = false)
    {
        const int length = lengthIsByte ? byte() : word();
        // A short text (its length in a byte) has no rich text runs nor far-east data.
        const quint8 flags = byte() & (lengthIsByte ? 0x01 : 0x0D);
        // The two counts stand before the characters, the run count first, but what they count
        // stands after them, so they are kept for the skip at the end.
        const int runs = (flags & 0x08) ? word() : 0;
        const qint64 extra = (flags & 0x04) ? dword() : 0;
        QString s;
        s.reserve(length);
        bool wide = flags & 0x01;
        while (s.size() < length) {
            // This must come before settle(), which would step into the next record without taking
            // its width byte, and that byte would then be read as a character. Example: 10 wide
            // characters with 12 bytes left give 6 here; the next record's first byte may then say
            // narrow, and the other 4 take one byte each.
            if (m_piece < m_pieces.size() && m_at >= m_pieces.at(m_piece).size) {
                ++m_piece;
                m_at = 0;
                wide = byte() & 0x01;
            }
            settle();
            const Record& r = m_pieces.at(m_piece);
            const int width = wide ? 2 : 1;
            const int here = qMin<int>(length - int(s.size()), (r.size - m_at) / width);
            // Happens when a single byte is left for a two-byte character: a character is not
            // split between records.
            if (here == 0)
                damaged(m_path, QStringLiteral("un text este taiat"));
            const char* p = r.data + m_at;
            for (int i = 0; i < here; ++i)
                s += wide ? QChar(u16(p + 2 * i)) : QChar(quint8(p[i]));
            m_at += here * width;
        }
        // Each formatting run takes 4 bytes. Without this skip the next shared text would be read
        // from the middle of these data.
        skip(qint64(runs) * 4 + extra);
        return s;
    }

private:
    // Moves to the record holding the next byte, or refuses when there is none; called before each
    // direct read of a piece.
    void settle()
    {
        while (m_piece < m_pieces.size() && m_at >= m_pieces.at(m_piece).size) {
            ++m_piece;
            m_at = 0;
        }
        if (m_piece >= m_pieces.size())
            damaged(m_path, QStringLiteral("o inregistrare este taiata"));
    }

    QString m_path;
    QVector<Record> m_pieces;
    int m_piece = 0;
    int m_at = 0;
};

// A record with its continuations.
Pieces gather(Records& records, const Record& first, const QString& path)
{
    // The continuations are taken off the reader as they are gathered, so the caller's loop goes
    // on with the record after them.
    Pieces pieces(path);
    pieces.add(first);
    Record more;
    while (records.continuation(&more)) {
        pieces.add(more);
        records.skipContinuation();
    }
    return pieces;
}

// To be called before fields are read straight from r.data, which has no bounds of its own; reads
// through Pieces check themselves.
void need(const Record& r, int bytes, const QString& path)
{
    if (r.size < bytes)
        damaged(path, QStringLiteral("o inregistrare (tipul 0x%1) este prea scurta").arg(r.type, 4, 16, QLatin1Char('0')));
}

// The value of an RK number: a whole number or the high half of a double, maybe in hundredths.
double rkNumber(quint32 rk)
{
    double d;
    if (rk & 0x02) {
        // The upper 30 bits are a signed whole number, and shifting it as qint32 keeps the sign.
        // Example: 0xC0E7 has both flags set, 0xC0E7 >> 2 is 12345, and in hundredths the result
        // is 123.45.
        d = double(qint32(rk) >> 2);
    } else {
        // The two flag bits are cleared, as they are not part of the number, and the low half of
        // the double is zero: 0x3FF00000 gives 1.0, 0x3FF00001 gives 0.01.
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&d, &bits, sizeof d);
    }
    return (rk & 0x01) ? d / 100 : d;
}

// The text of an error value as the program shows it; empty for a code it has not.
QString errorText(int code)
{
    // The empty text for an unknown code is what putBoolOrError() takes as the sign to refuse the
    // cell.
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return {};
    }
}

// What the sheets share, filled by readGlobals() and only read afterwards. Cells point into shared
// and cellFormats by position, so both keep the order of the file.
struct Globals {
    struct Sheet {
        QString name;
        quint32 offset = 0;
    };
    QVector<Sheet> sheets;
    QStringList shared;
    QHash<int, QString> formatCodes;
    QVector<int> cellFormats; // by cell style (XF): its number format
    bool system1904 = false;
};

Globals readGlobals(const QByteArray& stream, const QString& path)
{
    Records records(stream, 0, path);
    Record r;
    // The size is tested here because the version is read from the first two bytes of the data
    // just below.
    if (!records.next(&r) || r.type != 0x0809 || r.size < 4)
        damaged(path, QStringLiteral("fluxul registrului nu incepe cu antetul sau"));
    if (u16(r.data) != 0x0600)
        fail(path, QStringLiteral("este un registru Excel in formatul vechi (Excel 5.0/95 sau mai vechi), care nu poate fi "
                                  "citit; salvati-l ca \"Excel 97-2003\" (.xls) sau ca .xlsx"));
    Globals g;
    // Stops at the EOF record of the globals; the sheets' own records come later in the stream and
    // are reached by their offsets.
    while (records.next(&r) && r.type != 0x000A) {
        switch (r.type) {
        case 0x002F: // FILEPASS
            fail(path, QStringLiteral("registrul este protejat cu parola"));
        case 0x0022: // DATEMODE
            need(r, 2, path);
            g.system1904 = u16(r.data) == 1;
            break;
        case 0x0085: { // BOUNDSHEET
            // The least such a record can hold: 4 bytes of offset, 1 of visibility, 1 of kind,
            // then the name's length and flags.
            need(r, 8, path);
            Pieces p(path);
            p.add(r);
            p.skip(5); // where the sheet starts, whether it is hidden
            const quint8 kind = p.byte();
            const QString name = p.text(true);
            // Charts, macro sheets and the like are not kept, so asking for one by name ends as a
            // sheet that is not there.
            if (kind == 0)
                g.sheets.append({name, u32(r.data)});
            break;
        }
        case 0x041E: { // FORMAT
            need(r, 5, path);
            Pieces p = gather(records, r, path);
            // The id is read before the call below, since the order in which a call's arguments
            // are evaluated is not fixed. An id given twice keeps its last code.
            const int id = p.word();
            g.formatCodes.insert(id, p.text());
            break;
        }
        case 0x00E0: // XF
            need(r, 4, path);
            // A cell names its style in 16 bits, so styles past 65536 could not be referred to.
            if (g.cellFormats.size() >= 65536)
                damaged(path, QStringLiteral("registrul are peste 65536 stiluri de celula"));
            g.cellFormats << u16(r.data + 2);
            break;
        case 0x00FC: { // SST
            need(r, 8, path);
            Pieces p = gather(records, r, path);
            // The first four bytes, the count of uses in the whole book, are not needed; the count
            // of distinct texts follows.
            p.skip(4);
            const quint32 unique = p.dword();
            // A table shorter than it declares is accepted here; a cell asking for one of the
            // missing texts is refused when it is read. Empty texts are kept too, as leaving them
            // out would shift the positions after them.
            for (quint32 i = 0; i < unique && !p.atEnd(); ++i) {
                if (g.shared.size() >= XlsBook::MaxCells)
                    fail(path, QStringLiteral("registrul are peste %1 texte comune").arg(XlsBook::MaxCells));
                g.shared << p.text();
            }
            break;
        }
        default:
            break;
        }
    }
    return g;
}

// The cells of one worksheet, from its BOF record to its EOF.
class SheetReader {
public:
    SheetReader(const Globals& g, const QString& path) : m_g(g), m_path(path)
    {
        // Done once per style, not per cell, and after the globals are complete, so the order of
        // FORMAT and XF records in the file does not matter. An id without a code of its own goes
        // with an empty one.
        for (const int id : g.cellFormats)
            m_formats << NumberFormat::of(id, g.formatCodes.value(id));
    }

    // Serves one sheet: the cells are moved out at the end. The offset must lie inside the stream,
    // which readSheet() checks before calling.
    XlsxReader::Rows read(const QByteArray& stream, quint32 offset)
    {
        Records records(stream, offset, m_path);
        // Room for the cells the sheet's bytes may hold at one cell record (14 bytes) each, made
        // once: a list grown cell by cell copies its cells at each step.
        m_cells.reserve(qsizetype(qMin<qint64>((stream.size() - offset) / 14, XlsBook::MaxCells)));
        Record r;
        if (!records.next(&r) || r.type != 0x0809)
            damaged(m_path, QStringLiteral("foaia nu incepe la locul declarat"));
        int nested = 0;
        while (records.next(&r)) {
            if (r.type == 0x0809) { // a chart or object of its own inside the sheet
                ++nested;
                continue;
            }
            if (r.type == 0x000A) {
                // An EOF closes the innermost open BOF. With one chart inside, nested goes to 1
                // and back to 0 at the chart's EOF, and the next EOF, finding 0, ends the sheet.
                if (nested-- == 0)
                    break;
                continue;
            }
            if (nested > 0)
                continue;
            cellRecord(records, r);
        }
        // A formula that was the last cell record may still be waiting for its text.
        if (m_pending)
            unreadResult();
        return XlsxReader::Rows::fromCells(std::move(m_cells));
    }

private:
    void cellRecord(Records& records, const Record& r)
    {
        // This first switch settles the formula waiting for a text and lets only cell records
        // through to the second. Other records between a FORMULA and its STRING are passed over,
        // but another cell record there means that the text is missing.
        switch (r.type) {
        case 0x0207: { // STRING: the text result of the formula before it
            if (!m_pending)
                return; // a stray one: nothing waits for it
            Pieces p = gather(records, r, m_path);
            const QString text = p.text();
            // An empty text result is an empty cell, as in an .xlsx of the same sheet.
            if (!text.isEmpty())
                put(m_pendingRow, m_pendingColumn, text);
            m_pending = false;
            return;
        }
        case 0x00FD: // LABELSST
        case 0x0203: // NUMBER
        case 0x027E: // RK
        case 0x00BD: // MULRK
        case 0x0204: // LABEL
        case 0x00D6: // RSTRING
        case 0x0205: // BOOLERR
        case 0x0006: // FORMULA
        case 0x0201: // BLANK
        case 0x00BE: // MULBLANK
            if (m_pending)
                unreadResult();
            break;
        default:
            return;
        }
        need(r, 6, m_path);
        const int row = u16(r.data);
        const int column = u16(r.data + 2);
        const int xf = u16(r.data + 4);
        switch (r.type) {
        case 0x00FD: {
            need(r, 10, m_path);
            const quint32 index = u32(r.data + 6);
            if (index >= quint32(m_g.shared.size()))
                fail(m_path, QStringLiteral("celula %1 cere textul comun %2, pe care registrul nu il are")
                                 .arg(CellReference(row, column))
                                 .arg(index));
            put(row, column, m_g.shared.at(int(index)));
            break;
        }
        case 0x0203:
            need(r, 14, m_path);
            putNumber(row, column, xf, f64(r.data + 6));
            break;
        case 0x027E:
            need(r, 10, m_path);
            putNumber(row, column, xf, rkNumber(u32(r.data + 6)));
            break;
        case 0x00BD: {
            // Six bytes go to the row, the first and the last column; each cell takes six, a style
            // and an RK number. A record of 24 bytes has 3 cells, at offsets 4, 10 and 16.
            const int count = (r.size - 6) / 6;
            for (int i = 0; i < count; ++i) {
                const char* p = r.data + 4 + 6 * i;
                putNumber(row, column + i, u16(p), rkNumber(u32(p + 2)));
            }
            break;
        }
        case 0x0204:
        case 0x00D6: {
            // Six bytes of position and style, two of length and one of flags come before the
            // characters.
            need(r, 9, m_path);
            Pieces p(m_path);
            p.add(r);
            p.skip(6);
            put(row, column, p.text());
            break;
        }
        case 0x0205:
            need(r, 8, m_path);
            putBoolOrError(row, column, quint8(r.data[6]), r.data[7] != 0);
            break;
        case 0x0006:
            need(r, 20, m_path);
            formula(row, column, xf, r.data + 6);
            break;
        default: // BLANK, MULBLANK: a format without a value
            break;
        }
    }

    // A formula's stored result: a number, or (its last two bytes 0xFFFF) a kind in its first
    // byte: 0 a text in the STRING record that follows, 1 yes/no, 2 an error, 3 an empty text.
    void formula(int row, int column, int xf, const char* result)
    {
        // These are the top two bytes of the double; 0xFFFF there would be a NaN, so an ordinary
        // number cannot be taken for a marker.
        if (u16(result + 6) != 0xFFFF) {
            putNumber(row, column, xf, f64(result));
            return;
        }
        switch (quint8(result[0])) {
        case 0:
            // The cell is put only when its STRING record arrives; until then its place is
            // remembered here.
            m_pending = true;
            m_pendingRow = row;
            m_pendingColumn = column;
            return;
        case 1:
            putBoolOrError(row, column, quint8(result[2]), false);
            return;
        case 2:
            putBoolOrError(row, column, quint8(result[2]), true);
            return;
        case 3: // an empty text: an empty cell
            return;
        default:
            fail(m_path, QStringLiteral("rezultatul formulei din celula %1 nu poate fi citit (tipul %2 nu este cunoscut)")
                             .arg(CellReference(row, column))
                             .arg(quint8(result[0])));
        }
    }

    [[noreturn]] void unreadResult()
    {
        fail(m_path, QStringLiteral("rezultatul text al formulei din celula %1 lipseste din fisier")
                         .arg(CellReference(m_pendingRow, m_pendingColumn)));
    }

    void putBoolOrError(int row, int column, quint8 value, bool error)
    {
        if (!error) {
            put(row, column, value != 0);
            return;
        }
        const QString text = errorText(value);
        if (text.isEmpty())
            fail(m_path, QStringLiteral("valoarea de eroare a celulei %1 nu este una cunoscuta (%2)")
                             .arg(CellReference(row, column))
                             .arg(value));
        put(row, column, text);
    }

    void putNumber(int row, int column, int xf, double number)
    {
        // A style the book does not list leaves the number with the default format instead of
        // refusing the sheet.
        const NumberFormat format = xf < m_formats.size() ? m_formats.at(xf) : NumberFormat();
        put(row, column, FormattedNumber(number, format, m_g.system1904));
    }

    // The single way into m_cells, so both limits hold for every kind of cell. The row needs no
    // test, as it comes from 16 bits. Columns count from 0 and may exceed the limit through MULRK,
    // which adds to the first one.
    void put(int row, int column, QVariant value)
    {
        if (column >= XlsBook::MaxColumns)
            damaged(m_path, QStringLiteral("celula %1 este in afara foii").arg(CellReference(row, column)));
        if (m_cells.size() >= XlsBook::MaxCells)
            fail(m_path, QStringLiteral("foaia are peste %1 celule completate").arg(XlsBook::MaxCells));
        m_cells.append({row, column, std::move(value)});
    }

    const Globals& m_g;
    QString m_path;
    QVector<NumberFormat> m_formats;
    QVector<XlsxReader::Rows::Cell> m_cells;
    bool m_pending = false;
    int m_pendingRow = 0;
    int m_pendingColumn = 0;
};

} // namespace

XlsSheet XlsBook::readSheet(const QByteArray& file, const QString& path, const QString& sheet)
{
    CompoundFile compound(file, path);
    bool found = false;
    QByteArray stream = compound.stream(QStringLiteral("Workbook"), &found);
    if (!found) {
        // Looked for only to give a better refusal: the older format keeps its book under this
        // name.
        compound.stream(QStringLiteral("Book"), &found);
        if (found)
            fail(path, QStringLiteral("este un registru Excel in formatul vechi (Excel 5.0/95 sau mai vechi), care nu poate fi "
                                      "citit; salvati-l ca \"Excel 97-2003\" (.xls) sau ca .xlsx"));
        fail(path, QStringLiteral("nu este un registru Excel (.xls): nu are fluxul registrului"));
    }
    const Globals globals = readGlobals(stream, path);
    for (const Globals::Sheet& s : globals.sheets) {
        // Letter case aside, the first match is taken, and the name returned is the one written in
        // the file, not the one asked for.
        if (s.name.compare(sheet, Qt::CaseInsensitive) != 0)
            continue;
        // SheetReader::read() subtracts the offset from the stream's size to make room for cells,
        // so it has to be smaller.
        if (s.offset >= quint32(stream.size()))
            damaged(path, QStringLiteral("foaia %1 este in afara fluxului").arg(s.name));
        SheetReader reader(globals, path);
        return {s.name, reader.read(stream, s.offset)};
    }
    fail(path, QStringLiteral("nu are foaia %1").arg(sheet));
}

} // namespace tarvix::takeover
