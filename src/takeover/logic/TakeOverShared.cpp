/*
 * Carries the steps that take-overs share: reading the typed dates, checking the model, mapping
 * file columns to line cells, and writing a document in one transaction. checkBeforeWriting comes
 * first and yields the dates and mapped columns, or a refusal. runDocument then checks for an
 * existing document, writes the header and walks the buffer, leaving the content of header and
 * rows to the callbacks in DocumentRun. readLine and LineInserter are the two ends of a row: one
 * collects the file's values, the other stores them.
 */
#include "takeover/logic/TakeOverShared.h"

#include "takeover/logic/TakeOverModelCheck.h"
#include "takeover/logic/TakeOverRules.h"

#include "core/KillPoint.h"
#include "core/TypedDate.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "database/EngineDialect.h"
#include "database/TransactionGuard.h"
#include "core/Decimal.h"

namespace tarvix::takeover::shared {

// Only a text of length zero becomes Null; blanks alone are kept as text.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant flag(bool on)
{
    return on ? 1 : 0;
}

QVariant decimalOrNull(const std::optional<Decimal>& value)
{
    return value ? value->toVariant() : QVariant();
}

// A blank text gives Null without a refusal, while an unreadable one gives Null and a refusal.
// Only the first refusal is kept, so after several calls the message names the first bad field.
QVariant TypedDates::parse(const QString& field, const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    const QDate date = dateAsTyped(text.trimmed());
    if (!date.isValid()) {
        if (refusal.isEmpty())
            refusal = QStringLiteral("%1 nu este o data: %2").arg(field, text);
        return {};
    }
    return date;
}

QVariant TypedDates::required(const QString& field, const QString& text)
{
    const QVariant date = parse(field, text);
    // Reached with no refusal yet when the text was blank, which parse lets pass; here that
    // becomes a refusal.
    if (db::DbValue::isNull(date) && refusal.isEmpty())
        refusal = QStringLiteral("%1 nu este o data: %2").arg(field, text);
    return date;
}

// Turns the model's column numbers into field indexes from 0, so column 3 reads field 2. A
// destination matching no cell name keeps cell -1, and readLine then carries its value under its
// name.
QVector<MappedColumn> mapColumns(const QVector<ImportModelColumn>& lineColumns, const QStringList& cellNames)
{
    QVector<MappedColumn> columns;
    for (const ImportModelColumn& c : lineColumns) {
        const QString name = c.Dest_ColumnName.trimmed();
        int cell = -1;
        for (int i = 0; i < cellNames.size() && cell < 0; ++i) {
            if (cellNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
                cell = i;
        }
        columns.append({c.Numar_Coloana - 1, cell, name, c.Format, c.Marime_Maxima});
    }
    return columns;
}

int firstColumnNamed(const QVector<MappedColumn>& columns, const QString& destination)
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).destination.compare(destination, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant valueOf(const db::RecordSet& buffer, int row, const MappedColumn& column)
{
    return TakeOverRules::cutToSize(buffer.value(row, column.field), column.format, column.maxLength);
}

// When two columns share a destination, the later one wins, even with a Null. This holds for the
// named values as well, so the INSERT does not list a column twice.
LineValues readLine(const db::RecordSet& buffer, int row, const QVector<MappedColumn>& columns, int cellCount)
{
    LineValues line;
    line.cells.resize(cellCount);
    for (const MappedColumn& c : columns) {
        const QVariant value = valueOf(buffer, row, c);
        if (c.cell >= 0) {
            line.cells[c.cell] = value;
            continue;
        }
        auto same = std::find_if(line.others.begin(), line.others.end(), [&](const auto& o) {
            return o.first.compare(c.destination, Qt::CaseInsensitive) == 0;
        });
        if (same != line.others.end())
            same->second = value;
        else
            line.others.append({c.destination, value});
    }
    return line;
}

// Keeps two cases apart: no value at all means the model lacks the column, while a Null inside the
// result means the column is there but the row leaves it empty.
std::optional<QVariant> fileValue(const db::RecordSet& buffer, int row, const QVector<MappedColumn>& columns,
                                  int column)
{
    if (column < 0)
        return std::nullopt;
    return valueOf(buffer, row, columns.at(column));
}

// The cell names must stand in the order of the cells in LineValues, since insert pairs them by
// index.
LineInserter::LineInserter(db::Database firm, QString table, QStringList cellNames)
    : m_firm(std::move(firm)),
      m_table(std::move(table)),
      m_cellNames(std::move(cellNames))
{
}

// Stores one line through a prepared statement shared by lines of the same shape. With three
// cells, the second Null, and another destination "X", the shape is "101,X". Null cells are left
// out of the INSERT, so the table's own defaults apply to them; the other destinations are named
// even when Null.
void LineInserter::insert(const LineValues& line)
{
    // The statement's key: which cells are given, then the other destinations' names.
    QByteArray shape(line.cells.size(), '0');
    QVariantList values;
    for (int cell = 0; cell < line.cells.size(); ++cell) {
        if (!db::DbValue::isNull(line.cells.at(cell))) {
            shape[cell] = '1';
            values << line.cells.at(cell);
        }
    }
    for (const auto& [name, value] : line.others) {
        shape += ',' + name.toUtf8();
        values << value;
    }
    auto statement = m_statements.find(shape);
    if (statement == m_statements.end()) {
        // Names are gathered in the same order as the values above, cells first and then the
        // others, because the placeholders bind by position.
        QStringList names;
        for (int cell = 0; cell < line.cells.size(); ++cell) {
            if (shape.at(cell) == '1')
                names << m_cellNames.at(cell);
        }
        for (const auto& other : line.others)
            names << other.first;
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(m_table, names.join(QStringLiteral(", ")),
                                     QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        statement = m_statements.emplace(shape, m_firm.prepare(sql)).first;
    }
    statement->second.exec(values);
}

namespace {

QString rowFailure(int position, const QString& code, const std::exception& error)
{
    return QStringLiteral("EROARE : randul %1 (%2) - %3").arg(position).arg(code, failureText(error));
}

} // namespace

// Chooses what the user gets to read: a fixed text for an exception that is no DbError, the whole
// message for a DbError without detail and native code, and only the first line otherwise.
QString failureText(const std::exception& error)
{
    const auto* dbError = dynamic_cast<const db::DbError*>(&error);
    if (!dbError)
        return QStringLiteral("eroare neasteptata la scrierea documentului");
    if (dbError->detail().isEmpty() && dbError->nativeCode().isEmpty())
        return dbError->message();
    return dbError->message().section(QStringLiteral("\r\n"), 0, 0).section(QLatin1Char('\n'), 0, 0);
}

// Finds the column whose value readLine keeps when a destination is mapped more than once, where
// firstColumnNamed would find an overwritten one.
int lastColumnNamed(const QVector<MappedColumn>& columns, const QString& destination)
{
    for (int i = int(columns.size()) - 1; i >= 0; --i) {
        if (columns.at(i).destination.compare(destination, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Runs a whole document and reports refusals in the outcome. codeColumn must be a valid index into
// columns, because it is used unchecked for each row; the model check sees to it that a code
// column exists.
TakeOverOutcome runDocument(const db::Database& firm, const db::RecordSet& buffer, int codeColumn,
                            const QVector<MappedColumn>& columns, const DocumentRun& run,
                            const TakeOverProgress& progress)
{
    TakeOverOutcome out;
    auto say = [&](const QString& text) {
        if (progress)
            progress(text);
    };
    say(QStringLiteral("Se salveza datele din antet ...... "));
    // Opened before the check for an existing document, so check, header and rows belong to one
    // transaction. The early returns below leave without a commit.
    db::TransactionGuard transaction(firm);
    const QString exists = documentExistsText(run.number, run.date);
    if (firm.scalar(run.existsQuery, run.key).toInt() > 0) {
        out.documentExists = true;
        out.message = exists;
        return out;
    }
    try {
        run.writeHeader();
    } catch (const db::DbError& e) {
        // Another workstation may have made the document since the check; any other refusal
        // (a warehouse that does not exist, a missing value) is told in words.
        out.documentExists = firm.engineDialect().isDuplicateKey(e);
        out.message = out.documentExists ? exists : QStringLiteral("EROARE : ") + failureText(e);
        return out;
    }
    say(QStringLiteral("Datele din antet - OK"));
    say(QStringLiteral("Se salveza datele din continut ...... "));
    for (int row = 0; row < buffer.rowCount(); ++row) {
        const int position = row + 1;
        // Read through valueOf, so the code is cut to the column's size just as readLine cuts it.
        const QString code = valueOf(buffer, row, columns.at(codeColumn)).toString();
        say(QStringLiteral("Se preia ...... ") + code);
        try {
            run.writeRow(row, position, code);
        } catch (const std::exception& e) {
            // Any standard exception ends the run here, not only a DbError as for the header, so
            // the message can name the row. The count in lines then still holds the rows that went
            // through before it.
            out.failedRow = position;
            out.message = rowFailure(position, code, e);
            return out;
        }
        ++out.lines;
        // A test stops the process here, after the row, to prove the run all-or-nothing.
        KillPoint::reach(QByteArray("takeover-row-" + QByteArray::number(position)).constData());
        say(code + QStringLiteral(" - OK"));
    }
    transaction.commit();
    // Set only after the commit has returned; an exception from the commit leaves the function
    // instead of becoming an outcome.
    out.written = true;
    out.message = takeOverDoneText(run.number, run.date);
    say(out.message);
    return out;
}

} // namespace tarvix::takeover::shared

namespace tarvix::takeover {

QString takeOverDoneText(const QString& number, const QString& date)
{
    return QStringLiteral("OK :  ") + number + QStringLiteral(" din : ") + date;
}

QString documentExistsText(const QString& number, const QString& date)
{
    return QStringLiteral("Exista Documentul : ") + number + QStringLiteral(" din : ") + date;
}


// Reads all five dates even after a bad one. Only the document's date is required, and since it is
// read first, its refusal goes before the others.
shared::HeaderDates shared::readHeaderDates(const QString& document, const QString& dv, const QString& term,
                            const QString& authorisation, const QString& letter)
{
    TypedDates dates;
    HeaderDates out;
    // A refusal names the box by the label the take-over windows show for it.
    out.document = dates.required(QStringLiteral("Document Data"), document);
    out.dv = dates.parse(QStringLiteral("D.V. Data"), dv);
    out.term = dates.parse(QStringLiteral("Termen"), term);
    out.authorisation = dates.parse(QStringLiteral("Autorizatia Data"), authorisation);
    out.letter = dates.parse(QStringLiteral("S.G. Data"), letter);
    out.refusal = dates.refusal;
    return out;
}

shared::TakeOverStart shared::checkBeforeWriting(const db::Database& firm, HeaderDates dates, const ImportModel& model,
                                                 int bufferFieldCount, const QString& table,
                                                 const QStringList& refusedColumns, const QStringList& cellNames)
{
    TakeOverStart out;
    out.refusal = dates.refusal;
    // Moved only after the refusal has been copied out, as the move may leave the source's text
    // empty.
    out.dates = std::move(dates);
    // A bad date ends the check before the database is asked for the table's columns.
    if (!out.refusal.isEmpty())
        return out;
    const QVector<ImportModelColumn> lineColumns = model.lineColumns();
    out.refusal = takeOverModelRefusal(lineColumns, bufferFieldCount, destinationColumns(firm, table), refusedColumns);
    // On a refusal the columns stay empty, so a caller must look at refusal before it uses them.
    if (out.refusal.isEmpty())
        out.columns = mapColumns(lineColumns, cellNames);
    return out;
}

} // namespace tarvix::takeover
