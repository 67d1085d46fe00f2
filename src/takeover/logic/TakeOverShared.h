#pragma once

#include "takeover/logic/ImportModel.h"
#include "takeover/logic/TakeOverOutcome.h"

#include "core/DecimalFwd.h"
#include "database/Database.h"
#include "database/RecordSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <exception>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

// What the entry and the delivery take-over share: the typed dates of a header, the model's
// columns located once per run, a line read from the buffer and written with bound values.
namespace tarvix::takeover::shared {

QVariant textOrNull(const QString& text);
QVariant flag(bool on);
QVariant decimalOrNull(const std::optional<Decimal>& value);

// A typed date of the header: Null when the box is empty; the first text that is not a date
// leaves a refusal naming its field.
struct TypedDates {
    QString refusal;
    QVariant parse(const QString& field, const QString& text);
    // The document date, which must be given.
    QVariant required(const QString& field, const QString& text);
};

// A model line column located for the run: the buffer field it reads and the line cell it
// fills (-1 for another column of the lines table).
struct MappedColumn {
    int field = 0;
    int cell = -1;
    QString destination;
    QString format;
    std::optional<int> maxLength;
};
QVector<MappedColumn> mapColumns(const QVector<ImportModelColumn>& lineColumns, const QStringList& cellNames);
// The first column of that destination, -1 when the model has none.
int firstColumnNamed(const QVector<MappedColumn>& columns, const QString& destination);

// The dates every take-over header carries, each read strictly (TypedDates); `refusal` names
// the first that is not a date (the document date must be given).
struct HeaderDates {
    QVariant document, dv, term, authorisation, letter;
    QString refusal;
};
HeaderDates readHeaderDates(const QString& document, const QString& dv, const QString& term,
                            const QString& authorisation, const QString& letter);

// What a take-over checks before anything is written: the header's typed dates, then the
// model's line columns against the lines table (takeOverModelRefusal: the buffer's fields, the
// table's real columns, the refused ones), mapped to its cells. `refusal` names the first fault;
// then nothing is mapped.
struct TakeOverStart {
    HeaderDates dates;
    QVector<MappedColumn> columns;
    QString refusal;
};
TakeOverStart checkBeforeWriting(const db::Database& firm, HeaderDates dates, const ImportModel& model,
                                 int bufferFieldCount, const QString& table, const QStringList& refusedColumns,
                                 const QStringList& cellNames);

// One line being built: the cells of the lines table's known fields and the other
// destinations the model names (a later column of the same destination wins).
struct LineValues {
    QVector<QVariant> cells;
    QList<std::pair<QString, QVariant>> others;
};
// The value of a column in a buffer row, cut to size as the model says.
QVariant valueOf(const db::RecordSet& buffer, int row, const MappedColumn& column);
// The row's values through the model's columns.
LineValues readLine(const db::RecordSet& buffer, int row, const QVector<MappedColumn>& columns, int cellCount);
// A column's value as a new article takes it, nothing when the model has no such column.
std::optional<QVariant> fileValue(const db::RecordSet& buffer, int row, const QVector<MappedColumn>& columns,
                                  int column);

// The INSERT of a run's lines: each line's given values (Null cells are left to the table's
// defaults), the names being the table's checked columns. A run's lines mostly give the same
// fields: each set of fields is prepared once per run and run again for the later lines.
class LineInserter {
public:
    LineInserter(db::Database firm, QString table, QStringList cellNames);
    void insert(const LineValues& line);

private:
    db::Database m_firm;
    QString m_table;
    QStringList m_cellNames;
    std::unordered_map<QByteArray, db::PreparedStatement> m_statements; // by the fields given
};

// The run of one document, common to both take-overs, in one transaction: refused when a
// header with the key exists (also when another workstation makes it before the insert), then
// the header, then each buffer row (a row that throws undoes everything and is named), then the
// commit. Progress: the header texts, "Se preia ...... <code>", "<code> - OK", the final text.
struct DocumentRun {
    QString number, date; // as typed, for the texts
    QString existsQuery;  // SELECT COUNT(*) … under the key
    QVariantList key;
    std::function<void()> writeHeader;                                        // throws DbError
    std::function<void(int row, int position, const QString& code)> writeRow; // throws
};
TakeOverOutcome runDocument(const db::Database& firm, const db::RecordSet& buffer, int codeColumn,
                            const QVector<MappedColumn>& columns, const DocumentRun& run,
                            const TakeOverProgress& progress);
// What the user is told of a take-over's failure: the program's own refusal as written; of one
// the engine reported, only what failed in words (the first line), never the server's own text.
QString failureText(const std::exception& error);

// The last column of that destination (the one whose value a line keeps), -1 when none.
int lastColumnNamed(const QVector<MappedColumn>& columns, const QString& destination);

} // namespace tarvix::takeover::shared
