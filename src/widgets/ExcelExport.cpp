#include "ExcelExport.h"
#include "core/AppPaths.h"
#include "core/Decimal.h"
#include "core/FileHelpers.h"
#include "core/ValueHelpers.h"

#include "DesktopService.h"
#include "ExactNumberCells.h"
#include "MessageBox.h"
#include "database/DbError.h"
#include "database/RecordSet.h"
#include "database/RecordSetDataError.h"
#include "core/DisplayFormat.h"

#include <stdexcept>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace tarvix::ui {

namespace {

constexpr double kMinWidth = 8.0;
constexpr double kMaxWidth = 80.0;

QString errorText(lxw_error error)
{
    return QString::number(int(error)) + QStringLiteral("\r\n") + QString::fromUtf8(lxw_strerror(error));
}

// Numbers and Decimal values go into number cells.
bool isNumberCell(const QVariant& value)
{
    return tarvix::isNumber(value);
}

// A date as SQLite returns it: text in the ISO form "yyyy-MM-dd" and nothing else.
QDate isoDateText(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    if (text.size() != 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return {};
    return QDate::fromString(text, Qt::ISODate);
}

// Excel's dates start in 1900.
bool inExcelRange(const QDate& date)
{
    return date.isValid() && date.year() >= 1900 && date.year() <= 9999;
}

// A text as the workbook must store it: an "_" that would start something read as a character
// escape ("_x" + four hexadecimal digits + "_") is itself written as the escape "_x005F_".
QString escapeLikeText(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    const auto isHex = [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); };
    QString stored;
    stored.reserve(text.size() + 7);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' && text.at(i + 6) == u'_'
            && std::all_of(text.cbegin() + i + 2, text.cbegin() + i + 6, isHex)) {
            stored += QLatin1String("_x005F_");
            continue;
        }
        stored += text.at(i);
    }
    return stored;
}

QString cellName(int row, int column)
{
    char name[LXW_MAX_CELL_NAME_LENGTH];
    lxw_rowcol_to_cell(name, lxw_row_t(row), lxw_col_t(column));
    return QString::fromLatin1(name);
}

lxw_datetime toLxw(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

class WorkbookWriter {
public:
    // The rows go to the file as they are written (row after row, as the writer is used), so a
    // workbook of a million rows holds no more than one row in memory.
    explicit WorkbookWriter(const QString& path) : m_path(QFile::encodeName(path))
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        m_book = workbook_new_opt(m_path.constData(), &options);
        if (m_book) {
            m_sheet = workbook_add_worksheet(m_book, nullptr);
            m_dateFormat = workbook_add_format(m_book);
            format_set_num_format(m_dateFormat, "dd.mm.yyyy");
            m_dateTimeFormat = workbook_add_format(m_book);
            format_set_num_format(m_dateTimeFormat, "dd.mm.yyyy hh:mm:ss");
            // Marks the numbers written as text, made number cells after the close.
            m_exactNumber = workbook_add_format(m_book);
            format_set_num_format(m_exactNumber, "General");
        }
    }
    ~WorkbookWriter()
    {
        if (m_book)
            workbook_close(m_book);
    }
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    bool valid() const { return m_book && m_sheet; }

    // A value of a column of a known kind takes that kind's cell: a text column's value is a text
    // cell whatever it looks like, a date column's ISO text a date, an exact number column's value
    // a number shown with the column's decimals. Without a kind the value's own type decides.
    lxw_error write(int row, int column, const QVariant& value, const db::RecordSetColumn* kind = nullptr)
    {
        const auto r = lxw_row_t(row);
        const auto c = lxw_col_t(column);
        if (!value.isValid() || value.isNull())
            return LXW_NO_ERROR;
        using Kind = db::RecordSetColumnKind;
        const Kind columnKind = kind ? kind->kind : Kind::Other;
        if (columnKind == Kind::Text)
            return writeText(row, column, value.toString());
        if (value.typeId() == QMetaType::Bool)
            return worksheet_write_boolean(m_sheet, r, c, value.toBool() ? 1 : 0, nullptr);
        if (isNumberCell(value)) {
            const double number = value.metaType() == QMetaType::fromType<Decimal>() ? value.value<Decimal>().toDouble()
                                                                                      : value.toDouble();
            // A workbook has no cell form for NaN or an infinity: the cell stays empty.
            if (!std::isfinite(number)) {
                m_nonFinite << cellName(row, column);
                return LXW_NO_ERROR;
            }
            // The writer's own text where it is the exact one, else the exact text in a marked cell
            // (which shows in the general format).
            const QString text = exactNumberText(value);
            if (text == writerNumberText(number))
                return worksheet_write_number(m_sheet, r, c, number,
                                              columnKind == Kind::Decimal ? amountFormat(kind->decimals) : nullptr);
            // An amount marked so keeps its column's format, which marks it as well.
            lxw_format* amount = columnKind == Kind::Decimal ? amountFormat(kind->decimals) : nullptr;
            if (amount)
                m_markedAmounts.insert(kind->decimals);
            else
                m_marked = true;
            return worksheet_write_string(m_sheet, r, c, text.toLatin1().constData(), amount ? amount : m_exactNumber);
        }
        // Rows that do not tell their columns' kinds (an in-memory result read from SQLite, which
        // gives dates as ISO texts) keep reading such a text as a date.
        const bool dateColumn = columnKind == Kind::Date || columnKind == Kind::DateTime;
        const QDate date = value.typeId() == QMetaType::QDate                 ? value.toDate()
            : columnKind == Kind::Date || columnKind == Kind::Other ? isoDateText(value)
                                                                    : QDate();
        if (inExcelRange(date)) {
            lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0.0};
            fit(column, 10);
            return worksheet_write_datetime(m_sheet, r, c, &when, m_dateFormat);
        }
        const QDateTime moment = value.typeId() == QMetaType::QDateTime ? value.toDateTime()
            : dateColumn                                                 ? DisplayFormat::dateOf(value)
                                                                         : QDateTime();
        if (moment.isValid() && inExcelRange(moment.date())) {
            lxw_datetime when = toLxw(moment);
            fit(column, 19);
            return worksheet_write_datetime(m_sheet, r, c, &when, m_dateTimeFormat);
        }
        return writeText(row, column,
                         value.typeId() == QMetaType::QByteArray ? QStringLiteral("Array Field") : value.toString());
    }

    lxw_error writeText(int row, int column, const QString& text)
    {
        fit(column, text.size());
        return worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), escapeLikeText(text).toUtf8().constData(),
                                      nullptr);
    }

    void fitNumber(int column, const QVariant& value)
    {
        if (isNumberCell(value))
            fit(column, value.toString().size());
    }

    // The cells left empty because their number was NaN or an infinity ("B2", ...).
    const QStringList& nonFiniteCells() const { return m_nonFinite; }

    lxw_error applyWidths()
    {
        for (auto it = m_widths.cbegin(); it != m_widths.cend(); ++it) {
            const double width = std::clamp(double(it.value()) + 2.0, kMinWidth, kMaxWidth);
            if (const lxw_error e = worksheet_set_column(m_sheet, lxw_col_t(it.key()), lxw_col_t(it.key()), width, nullptr))
                return e;
        }
        return LXW_NO_ERROR;
    }

    lxw_error close()
    {
        // The marked cells' style indexes, read while the formats still live: the close frees them.
        if (m_book && m_marked)
            m_markerStyles << int(lxw_format_get_xf_index(m_exactNumber));
        if (m_book)
            for (const int decimals : std::as_const(m_markedAmounts))
                m_markerStyles << int(lxw_format_get_xf_index(m_amountFormats.value(decimals)));
        lxw_workbook* book = m_book;
        m_book = nullptr;
        return workbook_close(book);
    }

    // After the close: the marked cells' styles, none when no number was written as text.
    const QList<int>& markerStyles() const { return m_markerStyles; }

private:
    // The format of an exact number column of that many decimals: every decimal shown
    // (NUMERIC(19,4): "0.0000", so 5563.3310 shows as 5563.3310); none for an unknown scale.
    lxw_format* amountFormat(int decimals)
    {
        if (decimals < 0)
            return nullptr;
        if (lxw_format* known = m_amountFormats.value(decimals))
            return known;
        lxw_format* format = workbook_add_format(m_book);
        const QByteArray pattern = decimals == 0 ? QByteArray("0") : "0." + QByteArray(qMin(decimals, 30), '0');
        format_set_num_format(format, pattern.constData());
        m_amountFormats.insert(decimals, format);
        return format;
    }

    void fit(int column, qsizetype length)
    {
        int& width = m_widths[column];
        width = std::max(width, int(std::min<qsizetype>(length, 1000)));
    }

    QByteArray m_path;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_dateFormat = nullptr;
    lxw_format* m_dateTimeFormat = nullptr;
    lxw_format* m_exactNumber = nullptr;
    bool m_marked = false;
    QList<int> m_markerStyles;
    QSet<int> m_markedAmounts; // the decimals of amount columns with numbers written as text
    QMap<int, int> m_widths;
    QMap<int, lxw_format*> m_amountFormats; // by decimals
    QStringList m_nonFinite;
};

// What the user is told about the cells left empty; empty when there are none.
QString nonFiniteNote(const QStringList& cells)
{
    if (cells.isEmpty())
        return {};
    constexpr int kNamed = 20;
    QString list = QStringList(cells.mid(0, kNamed)).join(QStringLiteral(", "));
    if (cells.size() > kNamed)
        list += QStringLiteral(" si inca %1").arg(cells.size() - kNamed);
    return QStringLiteral("Celulele %1 nu au un numar valid (NaN sau infinit) si au ramas goale in foaia de calcul.").arg(list);
}

// The workbook's path in the export folder: "<base>_dd.MM.yyyy.xlsx" for a named export (the
// same export twice on one day replaces its file, as the HTML and PDF exports do), a new
// "Export_XXXXXX.xlsx" otherwise; empty when the folder or file cannot be made.
QString newWorkbookPath(const QString& baseName)
{
    const QString folder = excelExportFolder();
    if (!QDir().mkpath(folder))
        return {};
    const QString base = SafeFileNamePart(baseName);
    if (!base.isEmpty())
        return QDir(folder).filePath(base + u'_' + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))
                                     + QStringLiteral(".xlsx"));
    QTemporaryFile reserved(QDir(folder).filePath(QStringLiteral("Export_XXXXXX.xlsx")));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        return {};
    return reserved.fileName();
}

} // namespace

QString writeWorkbook(const WorkbookRows& rows, const QString& path, QString* note)
{
    if (note)
        note->clear();
    WorkbookWriter writer(path);
    if (!writer.valid())
        return errorText(LXW_ERROR_MEMORY_MALLOC_FAILED);
    lxw_error error = LXW_NO_ERROR;
    for (int col = 0; col < rows.fieldNames.size() && !error; ++col)
        error = writer.writeText(0, col, rows.fieldNames.at(col));
    int row = 0;
    try {
        rows.forEach([&](const QVector<QVariant>& values) {
            ++row;
            for (int col = 0; col < values.size() && !error; ++col) {
                error = writer.write(row, col, values.at(col), col < rows.columns.size() ? &rows.columns.at(col) : nullptr);
                writer.fitNumber(col, values.at(col));
            }
            return !error;
        });
    } catch (...) { // a row that could not be read: no half-written workbook is left behind
        writer.close();
        QFile::remove(path);
        throw;
    }
    if (!error)
        error = writer.applyWidths();
    const lxw_error closeError = writer.close();
    if (!error)
        error = closeError;
    if (error) {
        QFile::remove(path);
        return errorText(error);
    }
    if (!writer.markerStyles().isEmpty()) {
        const QString failure = unmarkNumberCells(path, writer.markerStyles());
        if (!failure.isEmpty()) {
            QFile::remove(path);
            return QStringLiteral("-1\r\n") + failure;
        }
    }
    if (note)
        *note = nonFiniteNote(writer.nonFiniteCells());
    return {};
}

QString writeWorkbook(const db::ResultSet& records, const QString& path, QString* note)
{
    const WorkbookRows rows{records.fields(), [&records](const std::function<bool(const QVector<QVariant>&)>& visit) {
                                QVector<QVariant> values(records.fieldCount());
                                for (int row = 0; row < records.rowCount(); ++row) {
                                    for (int col = 0; col < values.size(); ++col)
                                        values[col] = records.value(row, col);
                                    if (!visit(values))
                                        return;
                                }
                            },
                            records.columns()};
    return writeWorkbook(rows, path, note);
}

namespace {

// The error number, CR LF and the description of a failed read, as the export shows it.
QString readFailureText(const std::exception& failure)
{
    if (const auto* e = dynamic_cast<const db::RecordSetDataError*>(&failure))
        return QString::number(e->number()) + QStringLiteral("\r\n") + e->message();
    if (const auto* e = dynamic_cast<const db::DbError*>(&failure)) {
        bool numbered = false;
        const int number = e->nativeCode().toInt(&numbered);
        return QString::number(numbered ? number : -1) + QStringLiteral("\r\n") + e->message();
    }
    return QStringLiteral("-1\r\n") + QString::fromStdString(failure.what());
}

// Writes a new workbook in the export folder with `write` and opens it; a failed read or write
// is shown under "EROARE" and gives false. A workbook no program opens is still written: the
// user is told where it is and why it did not open (DesktopService::openWrittenFile).
bool exportWith(const std::function<QString(const QString& path, QString* note)>& write, QWidget* parent,
                const QString& baseName, QString* writtenPath)
{
    const QString path = newWorkbookPath(baseName);
    QString note;
    QString failure;
    if (path.isEmpty()) {
        failure = errorText(LXW_ERROR_CREATING_XLSX_FILE);
    } else {
        try {
            failure = write(path, &note);
        } catch (const std::exception& e) {
            QFile::remove(path);
            failure = readFailureText(e);
        }
    }
    if (!failure.isEmpty()) {
        MessageBox::show(failure, MessageBox::titleError(), MessageBox::Icon::Error, MessageBox::Buttons::Ok, parent);
        return false;
    }
    if (writtenPath)
        *writtenPath = path;
    if (!note.isEmpty())
        MessageBox::show(note, MessageBox::titleMessage(), MessageBox::Icon::Warning, MessageBox::Buttons::Ok, parent);
    DesktopService::openWrittenFile(path, parent);
    return true;
}

} // namespace

QString excelExportFolder()
{
    return AppPaths::systemPath(QStringLiteral("Rapoarte/Excel"));
}

bool ExportToExcel(const db::ResultSet& records, QWidget* parent, const QString& baseName, QString* writtenPath)
{
    return exportWith([&records](const QString& path, QString* note) { return writeWorkbook(records, path, note); },
                      parent, baseName, writtenPath);
}

bool ExportToExcel(const std::function<db::ResultSet()>& readRows, QWidget* parent, const QString& baseName,
                   QString* writtenPath)
{
    return exportWith([&readRows](const QString& path, QString* note) { return writeWorkbook(readRows(), path, note); },
                      parent, baseName, writtenPath);
}

bool ExportToExcel(const db::RecordSet& records, QWidget* parent, const QString& baseName, QString* writtenPath)
{
    const WorkbookRows rows{records.fieldNames(),
                            [&records](const std::function<bool(const QVector<QVariant>&)>& visit) { records.forEachRow(visit); },
                            records.columns()};
    return exportWith([&rows](const QString& path, QString* note) { return writeWorkbook(rows, path, note); }, parent,
                      baseName, writtenPath);
}

} // namespace tarvix::ui
