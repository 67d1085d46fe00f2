#include "SourceIsolation.h"
#include "SourceStaging.h"
#include "SourceText.h"

#include "core/FileHelpers.h"
#include "core/XlsxReader.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <QTime>

#include <freexl.h>

#include <cmath>

namespace tarvix::takeover {

namespace {

constexpr int xlsMaxRows = 65536;
constexpr int xlsMaxColumns = 256;
// What the library may take for one workbook, beyond the program's own memory.
constexpr qint64 sheetLibraryMemory = qint64(1) << 30;

using SheetRows = QVector<QVector<QVariant>>;

// A number cell as the buffer keeps it: a whole number when it is one, else a fraction.
QVariant numberValue(double d)
{
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
        return QVariant(qlonglong(d));
    return QVariant(d);
}

// A first-row cell as a field name.
QString numberText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return v.toString();
    }
}

QString sheetTable(const QString& sheet)
{
    return sheet + QLatin1Char('$');
}

// Stages rows whose first row names the fields.
void stageSheet(StagedSource& staged, const QString& sheet, const SheetRows& rows)
{
    qsizetype width = 0;
    for (const auto& r : rows)
        width = qMax(width, r.size());
    QStringList names;
    const QVector<QVariant> first = rows.value(0);
    for (qsizetype c = 0; c < width; ++c) {
        const QVariant v = first.value(c);
        names << (v.isValid() ? numberText(v) : QString());
    }
    staged.beginTable(sheetTable(sheet), names);
    for (qsizetype r = 1; r < rows.size(); ++r)
        staged.addRow(rows.at(r));
    staged.endTable();
}

// freexl's handle, closed on every way out.
struct XlsHandle {
    const void* handle = nullptr;
    ~XlsHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

SheetRows readXlsRows(const QString& path, const QString& sheet, QString* foundName)
{
    XlsHandle xls;
    const QByteArray local = QFile::encodeName(path);
    if (freexl_open(local.constData(), &xls.handle) != FREEXL_OK)
        throw FileError(FileProblem(path, QStringLiteral("nu este un registru Excel (.xls) care poate fi citit")));
    unsigned int count = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        throw FileError(FileProblem(path, QStringLiteral("nu este un registru Excel (.xls) care poate fi citit")));
    int chosen = -1;
    for (unsigned int i = 0; i < count && i < 65535; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(xls.handle, static_cast<unsigned short>(i), &name) == FREEXL_OK && name
            && QString::fromUtf8(name).compare(sheet, Qt::CaseInsensitive) == 0) {
            chosen = int(i);
            *foundName = QString::fromUtf8(name);
            break;
        }
    }
    if (chosen < 0)
        throw FileError(FileProblem(path, QStringLiteral("nu are foaia %1").arg(sheet)));
    if (freexl_select_active_worksheet(xls.handle, static_cast<unsigned short>(chosen)) != FREEXL_OK)
        throw FileError(FileProblem(path, QStringLiteral("foaia %1 nu poate fi citita").arg(sheet)));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK)
        throw FileError(FileProblem(path, QStringLiteral("foaia %1 nu poate fi citita").arg(sheet)));
    if (rows > unsigned(xlsMaxRows) || columns > xlsMaxColumns)
        throw FileError(FileProblem(path, QStringLiteral("foaia %1 depaseste %2 randuri sau %3 coloane")
                                              .arg(sheet)
                                              .arg(xlsMaxRows)
                                              .arg(xlsMaxColumns)));
    SheetRows result;
    qsizetype lastFilled = -1;
    for (unsigned int r = 0; r < rows; ++r) {
        QVector<QVariant> row;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(xls.handle, r, c, &cell) != FREEXL_OK)
                throw FileError(FileProblem(path, QStringLiteral("celula de pe randul %1, coloana %2 nu poate fi citita").arg(r + 1).arg(c + 1)));
            QVariant v;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                v = qlonglong(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                v = numberValue(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                v = QString::fromUtf8(cell.value.text_value);
                break;
            case FREEXL_CELL_DATE: {
                const QDate d = QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
                v = d.isValid() ? QVariant(d) : QVariant(QString::fromLatin1(cell.value.text_value));
                break;
            }
            case FREEXL_CELL_DATETIME: {
                const QDateTime t = QDateTime::fromString(QString::fromLatin1(cell.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                v = t.isValid() ? QVariant(t) : QVariant(QString::fromLatin1(cell.value.text_value));
                break;
            }
            case FREEXL_CELL_TIME:
                v = QString::fromLatin1(cell.value.text_value);
                break;
            default:
                break;
            }
            if (v.isValid()) {
                row.resize(c + 1);
                row[c] = v;
            }
        }
        if (!row.isEmpty())
            lastFilled = result.size();
        result << row;
    }
    result.resize(lastFilled + 1);
    return result;
}

} // namespace

void StageXlsSheet(StagedSource& staged, const QString& path, const QString& sheet, const ReaderSettings& settings)
{
    CheckSourceFile(path, settings.limits);
    const QByteArray bytes = RunIsolated(path, sheetLibraryMemory, settings.limits.queryTimeoutMs, [&] {
        QString name;
        const SheetRows rows = readXlsRows(path, sheet, &name);
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        stream << name << rows;
        return out;
    });
    QDataStream stream(bytes);
    QString name;
    SheetRows rows;
    stream >> name >> rows;
    if (stream.status() != QDataStream::Ok)
        throw FileError(FileProblem(path, QStringLiteral("nu poate fi citit")));
    stageSheet(staged, sheet, rows);
}

void StageXlsxSheet(StagedSource& staged, const QString& path, const QString& sheet, const ReaderSettings& settings)
{
    CheckSourceFile(path, settings.limits);
    bool found = false;
    for (const QString& name : XlsxReader::sheetNames(path))
        found = found || name.compare(sheet, Qt::CaseInsensitive) == 0;
    if (!found)
        throw FileError(FileProblem(path, QStringLiteral("nu are foaia %1").arg(sheet)));
    const XlsxReader::Rows cells = XlsxReader::readSheet(path, sheet, nullptr, true);
    SheetRows rows;
    rows.reserve(cells.size());
    for (qsizetype r = 0; r < cells.size(); ++r) {
        QVector<QVariant> row = cells.at(r);
        for (QVariant& v : row)
            if (v.typeId() == QMetaType::Double)
                v = numberValue(v.toDouble());
        rows << row;
    }
    stageSheet(staged, sheet, rows);
}

} // namespace tarvix::takeover
