/*
 * Produces exact number texts and rewrites marked text cells of a finished workbook as number
 * cells. exactNumberText and writerNumberText give two texts to compare, so that a caller can tell
 * which numbers need marking. unmarkNumberCells then streams the first sheet out of the zip
 * archive, through a chain of Unmarker objects, into a temporary file that replaces the old sheet
 * when the archive is closed.
 */
#include "ExactNumberCells.h"

#include "core/Decimal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <vector>

#include <zip.h>

#include <charconv>
#include <memory>

namespace tarvix::ui {

namespace {

const char kSheet[] = "xl/worksheets/sheet1.xml";
// How the workbook writer ends a text cell; a number's text holds none of "<&>", so its cell
// reads "<c r=".." s="N" t="inlineStr"><is><t>TEXT</t></is></c>".
const QByteArray kTextEnd = QByteArrayLiteral("</t></is></c>");

// Closes the archive without writing changes, so each early return in unmarkNumberCells leaves the
// workbook as it was.
struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Copies `in` to `out`, making each marked text cell a number cell of its text. A cell cut by
// the end of a piece waits for the next piece.
class Unmarker {
public:
    explicit Unmarker(int style)
        : m_open(QStringLiteral(" s=\"%1\" t=\"inlineStr\"><is><t>").arg(style).toLatin1()),
          m_number(QStringLiteral(" s=\"%1\"><v>").arg(style).toLatin1())
    {
    }

    // For style 3 the opening marker loses its t="inlineStr" attribute and its is and t elements
    // become one v element, while s="3" and the number's text stay. Bytes outside marked cells
    // pass unchanged.
    void feed(QByteArrayView piece, QByteArray& out)
    {
        m_pending.append(piece);
        qsizetype from = 0;
        for (;;) {
            const qsizetype open = m_pending.indexOf(m_open, from);
            // The marker for style 3 has 28 bytes, so at most 27 can be a cut beginning: of 100
            // pending bytes without a marker, 73 go out and 27 wait.
            if (open < 0) {
                // Keep what could be the start of a marker cut by the piece's end.
                const qsizetype keep = std::min<qsizetype>(m_open.size() - 1, m_pending.size() - from);
                out.append(QByteArrayView(m_pending).sliced(from, m_pending.size() - from - keep));
                from = m_pending.size() - keep;
                break;
            }
            const qsizetype text = open + m_open.size();
            const qsizetype end = m_pending.indexOf(kTextEnd, text);
            // The text's end has not arrived yet, so everything from the marker on is held and
            // searched again with the next piece.
            if (end < 0) {
                out.append(QByteArrayView(m_pending).sliced(from, open - from));
                from = open;
                break;
            }
            out.append(QByteArrayView(m_pending).sliced(from, open - from));
            out.append(m_number);
            out.append(QByteArrayView(m_pending).sliced(text, end - text));
            out.append("</v></c>");
            from = end + kTextEnd.size();
        }
        m_pending.remove(0, from);
    }

    // Call once after the last feed; without it the held-back tail of the sheet would be lost.
    void finish(QByteArray& out)
    {
        out.append(m_pending);
        m_pending.clear();
    }

private:
    QByteArray m_open;
    QByteArray m_number;
    QByteArray m_pending;
};

QString zipFailure(zip_t* archive)
{
    return QString::fromUtf8(zip_strerror(archive));
}

} // namespace

QString exactNumberText(const QVariant& value)
{
    // Decimal is not a built-in type, so it is handled first; in the switch it would reach the
    // default branch and be read as an integer.
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>().toShortString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        break;
    // Unsigned values are read as unsigned, since those above the signed 64-bit maximum would not
    // survive toLongLong.
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return QString::number(value.toULongLong());
    default:
        return QString::number(value.toLongLong());
    }
    char text[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same double, 24
    // characters at most. It adds no terminating zero, hence the explicit length.
    const auto written = std::to_chars(text, text + sizeof text, value.toDouble());
    return QString::fromLatin1(text, written.ptr - text).toUpper();
}

QString writerNumberText(double value)
{
    return QString::asprintf("%.16G", value);
}

QString unmarkNumberCells(const QString& path, const QList<int>& markerStyles)
{
    int code = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(zip_open(QFile::encodeName(path).constData(), 0, &code));
    if (!archive)
        return QStringLiteral("Foaia de calcul %1 nu poate fi redeschisa (cod %2).").arg(path).arg(code);
    const zip_int64_t index = zip_name_locate(archive.get(), kSheet, 0);
    if (index < 0)
        return zipFailure(archive.get());
    // This file must live until zip_close, because libzip reads a file source only then.
    QTemporaryFile sheet(QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("sheet_XXXXXX.xml")));
    if (!sheet.open())
        return sheet.errorString();
    {
        const std::unique_ptr<zip_file_t, ZipFileClose> in(zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
        if (!in)
            return zipFailure(archive.get());
        // One unmarker per style, each passing on what it has made to the next.
        std::vector<Unmarker> unmarkers;
        for (const int style : markerStyles)
            unmarkers.emplace_back(style);
        QByteArray piece(1 << 16, Qt::Uninitialized);
        QByteArray out;
        QByteArray passed;
        for (;;) {
            const zip_int64_t read = zip_fread(in.get(), piece.data(), zip_uint64_t(piece.size()));
            if (read < 0)
                return zipFailure(archive.get());
            out = QByteArray(piece.constData(), read);
            for (Unmarker& unmarker : unmarkers) {
                passed.clear();
                // At the end each unmarker first takes the tail its predecessor released, then
                // releases its own; finishing before feeding would put bytes out of order.
                if (read == 0) {
                    unmarker.feed(out, passed);
                    unmarker.finish(passed);
                } else {
                    unmarker.feed(out, passed);
                }
                out.swap(passed);
            }
            if (sheet.write(out) != out.size())
                return sheet.errorString();
            if (read == 0)
                break;
        }
    }
    // libzip opens the file by name, so bytes still in Qt's buffer must be written first.
    if (!sheet.flush())
        return sheet.errorString();
    zip_source_t* source = zip_source_file(archive.get(), QFile::encodeName(sheet.fileName()).constData(), 0, -1);
    if (!source)
        return zipFailure(archive.get());
    if (zip_file_replace(archive.get(), zip_uint64_t(index), source, 0) != 0) {
        // The archive takes over the source only when the replacement succeeds; on failure it must
        // be freed here.
        zip_source_free(source);
        return zipFailure(archive.get());
    }
    if (zip_close(archive.get()) != 0)
        return zipFailure(archive.get()); // the archive stays open and is discarded
    // A successful zip_close has already freed the archive, so the deleter must not run on it.
    archive.release(); // closed
    return {};
}

} // namespace tarvix::ui
