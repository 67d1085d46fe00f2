/*
 * Prepares the values and the INSERT for rows written to a destination table. The table's columns
 * are read first, and their kinds decide how a file value is converted or refused. A row is then
 * built cell by cell, from file fields and from values the caller sets, and a cell never set stays
 * out of the INSERT. The insert step reads the finished row's columns and values and reuses a
 * prepared statement when the same set of columns comes again.
 */
#include "takeover/logic/PackageRow.h"

#include "takeover/logic/ImportModelStore.h"

#include "core/Decimal.h"
#include "core/TypedDate.h"
#include "database/DbValue.h"

#include <QDateTime>

namespace tarvix::takeover::package {

TableColumns TableColumns::of(const db::Database& firm, const QString& table)
{
    const db::ResultSet fields = ImportModelStore::destinationFields(firm, table);
    TableColumns out;
    out.table = table;
    // The result row number is also the column index shared by names, kinds and the folded map, so
    // each pass must add one entry to each. A column without a kind letter counts as text.
    for (int r = 0; r < fields.rowCount(); ++r) {
        out.names << fields.value(r, 0).toString();
        out.m_byFoldedName.insert(out.names.last().toCaseFolded(), r);
        const QString letter = fields.value(r, 1).toString();
        out.kinds += letter.isEmpty() ? QChar(u'T') : letter.at(0);
    }
    return out;
}

int TableColumns::indexOf(const QString& name) const
{
    return m_byFoldedName.value(name.trimmed().toCaseFolded(), -1);
}

bool isEmpty(const QVariant& value)
{
    return db::DbValue::isNull(value) || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

// Only one blank counts: " " is blank, two blanks are not.
bool isBlank(const QVariant& value)
{
    return isEmpty(value) || (value.typeId() == QMetaType::QString && value.toString() == QStringLiteral(" "));
}

namespace {

bool onlyBlanks(const QVariant& value)
{
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

std::optional<Decimal> numberOf(const QVariant& value)
{
    if (auto n = Decimal::fromVariant(value))
        return n;
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    // A text in comma notation (the workstation's, as the reader may leave it).
    QString text = value.toString().trimmed();
    // "1,5" becomes "1.5". With a point also present, as in "1.234,5", or with two commas, the
    // text is passed on unchanged.
    if (text.count(QLatin1Char(',')) == 1 && !text.contains(QLatin1Char('.')))
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::fromString(text);
}

QString textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        if (const auto n = Decimal::fromVariant(value))
            return n->toShortString();
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return value.toString();
}

} // namespace

FittedValue fitValue(const QVariant& value, QChar kind, const QString& column)
{
    if (db::DbValue::isNull(value))
        return {QVariant(), {}};
    const auto unfit = [&] {
        return FittedValue{QVariant(), QStringLiteral("Valoarea \"%1\" nu se potriveste coloanei %2").arg(textOf(value), column)};
    };
    switch (kind.unicode()) {
    case u'N':
    case u'B':
        if (onlyBlanks(value))
            return {QVariant(), {}};
        // A flag is turned into 1 or 0 before the number reading is tried, for number and flag
        // columns alike.
        if (value.typeId() == QMetaType::Bool)
            return {value.toBool() ? 1 : 0, {}};
        if (const auto n = numberOf(value))
            return {n->toVariant(), {}};
        return unfit();
    case u'D': {
        if (onlyBlanks(value))
            return {QVariant(), {}};
        if (value.typeId() == QMetaType::QDate)
            return {value, {}};
        if (value.typeId() == QMetaType::QDateTime)
            return {value.toDateTime().date(), {}};
        const QDate date = dateAsTyped(value.toString().trimmed());
        if (date.isValid())
            return {date, {}};
        return unfit();
    }
    default:
        return {value.typeId() == QMetaType::QString ? value : QVariant(textOf(value)), {}};
    }
}

// The builder keeps a reference to the table's columns, so these must outlive it. Each cell starts
// unset, which differs from a cell set to Null.
RowBuilder::RowBuilder(const TableColumns& table)
    : m_table(table),
      m_cells(table.names.size())
{
}

int RowBuilder::index(const QString& column) const
{
    return m_table.indexOf(column);
}

void RowBuilder::takeFields(const db::ResultSet& rows, int row, const QVector<int>& columnOfField, bool skipBlank,
                            bool emptyTextAsBlank, const QStringList& blankless)
{
    // Field f goes to column columnOfField[f], which must be a valid index because it is not
    // checked here. If two fields name one column, the later one wins.
    for (int f = 0; f < columnOfField.size(); ++f) {
        const int c = columnOfField.at(f);
        const QVariant raw = rows.value(row, f);
        // A skipped field leaves its cell as it was, so a default may still fill it; without
        // skipBlank an empty number is written as Null.
        if (skipBlank && isBlank(raw))
            continue;
        const QChar kind = m_table.kinds.at(c);
        FittedValue fitted = fitValue(raw, kind, m_table.names.at(c));
        // A value that does not fit still sets the cell, to Null, so the caller must look at
        // refusal() before using the row.
        if (!fitted.refusal.isEmpty() && m_refusal.isEmpty())
            m_refusal = fitted.refusal;
        if (emptyTextAsBlank && kind == u'T' && isEmpty(fitted.value)
            && !blankless.contains(m_table.names.at(c), Qt::CaseInsensitive))
            fitted.value = QStringLiteral(" ");
        m_cells[c] = fitted.value;
    }
}

QVariant RowBuilder::value(const QString& column) const
{
    const int c = index(column);
    // An unset cell and an unknown column both read as Null; has() tells a cell set to Null from
    // an unset one.
    return c >= 0 && m_cells.at(c) ? *m_cells.at(c) : QVariant();
}

bool RowBuilder::has(const QString& column) const
{
    const int c = index(column);
    return c >= 0 && m_cells.at(c).has_value();
}

void RowBuilder::always(const QString& column, const QVariant& value)
{
    const int c = index(column);
    if (c >= 0)
        m_cells[c] = value;
}

void RowBuilder::whenEmpty(const QString& column, const QVariant& value)
{
    if (isEmpty(this->value(column)))
        always(column, value);
}

void RowBuilder::whenBlank(const QString& column, const QVariant& value)
{
    if (isBlank(this->value(column)))
        always(column, value);
}

QStringList RowBuilder::columns() const
{
    QStringList names;
    for (int c = 0; c < m_cells.size(); ++c) {
        if (m_cells.at(c))
            names << m_table.names.at(c);
    }
    return names;
}

QVariantList RowBuilder::values() const
{
    QVariantList values;
    for (const auto& cell : m_cells) {
        if (cell)
            values << *cell;
    }
    return values;
}

db::ResultSet Inserts::insert(const RowBuilder& row)
{
    // The same columns in table order give the same signature, such as "A,B", which needs one
    // statement with two placeholders. columns() and values() walk the cells in the same order, so
    // each value meets its own placeholder.
    const QStringList names = row.columns();
    const QString signature = names.join(QLatin1Char(','));
    auto found = m_prepared.find(signature);
    if (found == m_prepared.end()) {
        // The names are the table's own (checked against its columns before the run).
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(m_table, signature, QStringList(names.size(), QStringLiteral("?")).join(u','));
        if (m_returning)
            sql += QStringLiteral(" RETURNING *");
        found = m_prepared.emplace(signature, m_firm.prepare(sql)).first;
    }
    if (m_returning)
        return found->second.query(row.values());
    found->second.exec(row.values());
    return {};
}

} // namespace tarvix::takeover::package
