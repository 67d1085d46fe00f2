#include "ExcelExport.h"
#include "core/Decimal.h"
#include "core/ValueHelpers.h"

#include "DesktopService.h"
#include "MessageBox.h"
#include "database/RecordSet.h"
#include "database/RecordSetDataError.h"

#include <stdexcept>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>

namespace tarvix::ui {

namespace {

constexpr double kMinWidth = 8.0;
constexpr double kMaxWidth = 80.0;

QString errorText(lxw_error error)
{
    return QString::number(int(error)) + QStringLiteral("\r\n") + QString::fromUtf8(lxw_strerror(error));
}

// Numbers, Decimal values and flags go into number cells.
bool isNumberCell(const QVariant& value)
{
    return tarvix::isNumber(value) || value.typeId() == QMetaType::Bool;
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

lxw_datetime toLxw(const QDateTime& when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return lxw_datetime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

class WorkbookWriter {
public:
    explicit WorkbookWriter(const QString& path)
        : m_path(QFile::encodeName(path)), m_book(workbook_new(m_path.constData()))
    {
        if (m_book) {
            m_sheet = workbook_add_worksheet(m_book, nullptr);
            m_dateFormat = workbook_add_format(m_book);
            format_set_num_format(m_dateFormat, "dd.mm.yyyy");
            m_dateTimeFormat = workbook_add_format(m_book);
            format_set_num_format(m_dateTimeFormat, "dd.mm.yyyy hh:mm:ss");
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

    lxw_error write(int row, int column, const QVariant& value)
    {
        const auto r = lxw_row_t(row);
        const auto c = lxw_col_t(column);
        if (!value.isValid() || value.isNull())
            return LXW_NO_ERROR;
        if (isNumberCell(value)) {
            const double number = value.metaType() == QMetaType::fromType<Decimal>() ? value.value<Decimal>().toDouble()
                                                                                      : value.toDouble();
            return worksheet_write_number(m_sheet, r, c, number, nullptr);
        }
        const QDate date = value.typeId() == QMetaType::QDate ? value.toDate() : isoDateText(value);
        if (inExcelRange(date)) {
            lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0.0};
            fit(column, 10);
            return worksheet_write_datetime(m_sheet, r, c, &when, m_dateFormat);
        }
        if (value.typeId() == QMetaType::QDateTime && inExcelRange(value.toDateTime().date())) {
            lxw_datetime when = toLxw(value.toDateTime());
            fit(column, 19);
            return worksheet_write_datetime(m_sheet, r, c, &when, m_dateTimeFormat);
        }
        return writeText(row, column,
                         value.typeId() == QMetaType::QByteArray ? QStringLiteral("Array Field") : value.toString());
    }

    lxw_error writeText(int row, int column, const QString& text)
    {
        fit(column, text.size());
        return worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), nullptr);
    }

    void fitNumber(int column, const QVariant& value)
    {
        if (isNumberCell(value))
            fit(column, value.toString().size());
    }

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
        lxw_workbook* book = m_book;
        m_book = nullptr;
        return workbook_close(book);
    }

private:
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
    QMap<int, int> m_widths;
};

// A new, unique .xlsx path in the program's temporary folder; empty when none can be made.
QString newWorkbookPath()
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(QStringLiteral("Tarvix"));
    if (!QDir().mkpath(folder))
        return {};
    QTemporaryFile reserved(QDir(folder).filePath(QStringLiteral("Export_XXXXXX.xlsx")));
    reserved.setAutoRemove(false);
    if (!reserved.open())
        return {};
    return reserved.fileName();
}

} // namespace

QString writeWorkbook(const db::ResultSet& records, const QString& path)
{
    WorkbookWriter writer(path);
    if (!writer.valid())
        return errorText(LXW_ERROR_MEMORY_MALLOC_FAILED);
    lxw_error error = LXW_NO_ERROR;
    for (int col = 0; col < records.fieldCount() && !error; ++col)
        error = writer.writeText(0, col, records.fieldName(col));
    for (int row = 0; row < records.rowCount() && !error; ++row) {
        for (int col = 0; col < records.fieldCount() && !error; ++col) {
            const QVariant value = records.value(row, col);
            error = writer.write(row + 1, col, value);
            writer.fitNumber(col, value);
        }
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
    return {};
}

bool ExportToExcel(const db::ResultSet& records, QWidget* parent)
{
    const QString path = newWorkbookPath();
    const QString failure = path.isEmpty() ? errorText(LXW_ERROR_CREATING_XLSX_FILE) : writeWorkbook(records, path);
    if (!failure.isEmpty()) {
        MessageBox::show(failure, MessageBox::titleError(), MessageBox::Icon::Error, MessageBox::Buttons::Ok, parent);
        return false;
    }
    if (!DesktopService::openFile(path)) {
        // The desktop gives no error number: -1, as for the other errors without one.
        MessageBox::show(QStringLiteral("-1\r\nFisierul %1 nu poate fi deschis.").arg(QDir::toNativeSeparators(path)),
                         MessageBox::titleError(), MessageBox::Icon::Error, MessageBox::Buttons::Ok, parent);
        return false;
    }
    return true;
}

bool ExportToExcel(const std::function<db::ResultSet()>& readRows, QWidget* parent)
{
    QString failure;
    try {
        return ExportToExcel(readRows(), parent);
    } catch (const db::RecordSetDataError& e) {
        failure = QString::number(e.number()) + QStringLiteral("\r\n") + e.message();
    } catch (const db::DbError& e) {
        bool numbered = false;
        const int number = e.nativeCode().toInt(&numbered);
        failure = QString::number(numbered ? number : -1) + QStringLiteral("\r\n") + e.message();
    } catch (const std::exception& e) {
        failure = QStringLiteral("-1\r\n") + QString::fromStdString(e.what());
    }
    MessageBox::show(failure, MessageBox::titleError(), MessageBox::Icon::Error, MessageBox::Buttons::Ok, parent);
    return false;
}

bool ExportToExcel(const db::RecordSet& records, QWidget* parent)
{
    return ExportToExcel(std::function<db::ResultSet()>([&records] { return records.rows(); }), parent);
}

} // namespace tarvix::ui
