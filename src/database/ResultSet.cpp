#include "ResultSet.h"

#include "DriverValues.h"
#include "IdentifierSpelling.h"
#include "QueryColumns.h"
#include "core/Decimal.h"

#include <QDate>
#include <QHash>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <bit>
#include <stdexcept>

namespace tarvix::db {

// One field's values: those of the column's type (the type of its first value) each in its own
// vector, one entry per row; the others as QVariants beside them.
struct ResultSet::Column {
    enum Tag : quint8 { Typed, TypedNull, Invalid, Other, Alternate };
    enum class Store : quint8 { None, Ints, Reals, Decimals, Texts, Variants };

    int type = QMetaType::UnknownType;
    Store store = Store::None;
    QVector<quint8> tags;
    QVector<qint64> ints; // integers, flags, dates as their Julian day
    QVector<double> reals;
    QVector<Decimal> decimals;
    QByteArray text; // the texts in UTF-8, one after another
    QVector<qint64> textEnds;
    QVector<QVariant> variants;
    QHash<int, QVariant> others;
    // An integer in a column of reals, a real in a column of integers (SQLite's NUMERIC keeps
    // 1.0 as 1 and 0.25 as a real): the row and the value's bits, in row order.
    struct AlternateValue {
        int row;
        qint64 bits;
    };
    QVector<AlternateValue> alternates;

    bool isAlternate(int typeId) const
    {
        return (type == QMetaType::LongLong && typeId == QMetaType::Double)
            || (type == QMetaType::Double && typeId == QMetaType::LongLong);
    }
    void appendAlternate(qint64 bits)
    {
        alternates.append({int(tags.size()), bits});
        tags.append(Alternate);
        placeholder();
    }
    QVariant alternateAt(int row) const
    {
        const auto it = std::lower_bound(alternates.cbegin(), alternates.cend(), row,
                                         [](const AlternateValue& a, int r) { return a.row < r; });
        if (type == QMetaType::LongLong)
            return QVariant(std::bit_cast<double>(it->bits));
        return QVariant(qlonglong(it->bits));
    }

    static int decimalType() { return QMetaType::fromType<Decimal>().id(); }

    void take(int typeId)
    {
        type = typeId;
        switch (typeId) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
        case QMetaType::QDate:
            store = Store::Ints;
            ints.resize(tags.size());
            break;
        case QMetaType::Double:
            store = Store::Reals;
            reals.resize(tags.size());
            break;
        case QMetaType::QString:
            store = Store::Texts;
            textEnds.resize(tags.size());
            break;
        default:
            if (typeId == decimalType()) {
                store = Store::Decimals;
                decimals.resize(tags.size());
            } else {
                store = Store::Variants;
                variants.resize(tags.size());
            }
            break;
        }
    }

    // A place in the typed vector for a row whose value is kept elsewhere.
    void placeholder()
    {
        switch (store) {
        case Store::Ints:
            ints.append(0);
            break;
        case Store::Reals:
            reals.append(0);
            break;
        case Store::Decimals:
            decimals.append(Decimal());
            break;
        case Store::Texts:
            textEnds.append(text.size());
            break;
        case Store::Variants:
            variants.append(QVariant());
            break;
        case Store::None:
            break;
        }
    }

    // Appends a value already known to be of the column's type.
    void appendTyped(int typeId, qint64 n, double r, const Decimal* d, QByteArrayView utf8, const QVariant* v)
    {
        if (type == QMetaType::UnknownType)
            take(typeId);
        tags.append(Typed);
        switch (store) {
        case Store::Ints:
            ints.append(n);
            break;
        case Store::Reals:
            reals.append(r);
            break;
        case Store::Decimals:
            decimals.append(*d);
            break;
        case Store::Texts:
            text.append(utf8.data(), utf8.size());
            textEnds.append(text.size());
            break;
        case Store::Variants:
            variants.append(*v);
            break;
        case Store::None:
            break;
        }
    }

    void appendOther(const QVariant& value)
    {
        const int row = int(tags.size());
        if (!value.isValid()) {
            tags.append(Invalid);
        } else if (value.typeId() == type && value.isNull()) {
            tags.append(TypedNull);
        } else {
            tags.append(Other);
            others.insert(row, value);
        }
        placeholder();
    }

    void append(const QVariant& value)
    {
        if (!value.isValid()) {
            appendOther(value);
            return;
        }
        const int typeId = value.typeId();
        if (type == QMetaType::UnknownType)
            take(typeId);
        if (!value.isNull() && isAlternate(typeId)) {
            appendAlternate(typeId == QMetaType::Double ? std::bit_cast<qint64>(value.toDouble()) : value.toLongLong());
            return;
        }
        if (typeId != type || value.isNull()) {
            appendOther(value);
            return;
        }
        switch (store) {
        case Store::Ints:
            appendTyped(typeId, typeId == QMetaType::QDate ? value.toDate().toJulianDay() : value.toLongLong(), 0,
                        nullptr, {}, nullptr);
            break;
        case Store::Reals:
            appendTyped(typeId, 0, value.toDouble(), nullptr, {}, nullptr);
            break;
        case Store::Decimals: {
            const Decimal d = value.value<Decimal>();
            appendTyped(typeId, 0, 0, &d, {}, nullptr);
            break;
        }
        case Store::Texts: {
            const QString s = value.toString();
            appendTyped(typeId, 0, 0, nullptr, s.toUtf8(), nullptr);
            break;
        }
        default:
            appendTyped(typeId, 0, 0, nullptr, {}, &value);
            break;
        }
    }

    QVariant at(int row) const
    {
        switch (tags.at(row)) {
        case Invalid:
            return QVariant();
        case TypedNull:
            return QVariant(QMetaType(type));
        case Other:
            return others.value(row);
        case Alternate:
            return alternateAt(row);
        default:
            break;
        }
        switch (store) {
        case Store::Ints:
            switch (type) {
            case QMetaType::Int:
                return QVariant(int(ints.at(row)));
            case QMetaType::Bool:
                return QVariant(ints.at(row) != 0);
            case QMetaType::QDate:
                return QVariant(QDate::fromJulianDay(ints.at(row)));
            default:
                return QVariant(qlonglong(ints.at(row)));
            }
        case Store::Reals:
            return QVariant(reals.at(row));
        case Store::Decimals:
            return decimals.at(row).toVariant();
        case Store::Texts: {
            const qint64 begin = row > 0 ? textEnds.at(row - 1) : 0;
            const qint64 end = textEnds.at(row);
            if (begin == end)
                return QVariant(QStringLiteral(""));
            return QVariant(QString::fromUtf8(text.constData() + begin, end - begin));
        }
        default:
            return variants.at(row);
        }
    }

    void set(int row, const QVariant& value)
    {
        if (value.isValid() && !value.isNull() && value.typeId() == type && store != Store::Texts) {
            tags[row] = Typed;
            others.remove(row);
            switch (store) {
            case Store::Ints:
                ints[row] = type == QMetaType::QDate ? value.toDate().toJulianDay() : value.toLongLong();
                return;
            case Store::Reals:
                reals[row] = value.toDouble();
                return;
            case Store::Decimals:
                decimals[row] = value.value<Decimal>();
                return;
            default:
                variants[row] = value;
                return;
            }
        }
        // A text cannot change in place: its new value is kept beside the others.
        others.remove(row);
        if (!value.isValid())
            tags[row] = Invalid;
        else if (value.typeId() == type && value.isNull())
            tags[row] = TypedNull;
        else {
            tags[row] = Other;
            others.insert(row, value);
        }
    }
};

ResultSet::ResultSet() = default;
ResultSet::ResultSet(QStringList fields) : m_fields(std::move(fields)), m_columns(m_fields.size()) {}
ResultSet::ResultSet(const ResultSet& other) = default;
ResultSet::ResultSet(ResultSet&& other) noexcept = default;
ResultSet& ResultSet::operator=(const ResultSet& other) = default;
ResultSet& ResultSet::operator=(ResultSet&& other) noexcept = default;
ResultSet::~ResultSet() = default;

ResultSet ResultSet::fromQuery(QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    QStringList fields;
    fields.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        fields << IdentifierSpelling::canonical(record.fieldName(i));
    ResultSet result(fields);
    const bool sqlite = query.driver() && query.driver()->dbmsType() == QSqlDriver::SQLite;
    QVector<RecordSetColumn> columns = describeColumns(query, sqlite ? Engine::Sqlite : Engine::Postgres);
    for (int i = 0; i < columns.size(); ++i)
        columns[i].name = fields.at(i);
    result.m_declared = std::move(columns);
    const DriverValues driver(query);
    while (query.next()) {
        for (int i = 0; i < fields.size(); ++i)
            result.addValue(driver.value(query, i));
        result.endRow();
    }
    return result;
}

void ResultSet::setFieldNames(const QStringList& names)
{
    if (names.size() != m_fields.size())
        throw std::invalid_argument("a result's new field names must be as many as its fields");
    m_fields = names;
    for (int i = 0; i < m_declared.size(); ++i)
        m_declared[i].name = names.at(i);
}

void ResultSet::setColumns(QVector<RecordSetColumn> columns)
{
    if (!columns.isEmpty() && columns.size() != m_fields.size())
        throw std::invalid_argument("a result's columns must be as many as its fields");
    m_declared = std::move(columns);
}

int ResultSet::indexOf(const QString& field) const
{
    // Letters fold one to one without regard to case, so only names of the same length compare.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).size() == field.size() && m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ResultSet::value(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_fields.size())
        return {};
    return m_columns.at(column).at(row);
}

QVariant ResultSet::value(int row, const QString& field) const
{
    const int column = indexOf(field);
    if (column < 0)
        throw std::out_of_range("unknown field " + field.toStdString());
    return value(row, column);
}

QVector<QVariant> ResultSet::row(int row) const
{
    if (row < 0 || row >= m_rowCount)
        throw std::out_of_range("no row " + std::to_string(row));
    QVector<QVariant> values(m_fields.size());
    for (int c = 0; c < values.size(); ++c)
        values[c] = m_columns.at(c).at(row);
    return values;
}

void ResultSet::appendRow(const QVector<QVariant>& values)
{
    for (int c = 0; c < m_fields.size(); ++c)
        addValue(values.value(c));
    endRow();
}

void ResultSet::reserve(int rows)
{
    for (Column& c : m_columns)
        c.tags.reserve(rows);
}

void ResultSet::setValue(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_fields.size())
        throw std::out_of_range("no value at row " + std::to_string(row) + ", column " + std::to_string(column));
    m_columns[column].set(row, value);
}

ResultSet::Column& ResultSet::filling()
{
    if (m_filling >= m_columns.size())
        throw std::logic_error("a row of a result has more values than fields");
    return m_columns[m_filling++];
}

void ResultSet::addValue(const QVariant& value)
{
    filling().append(value);
}

void ResultSet::addInteger(qint64 value, bool wide)
{
    Column& c = filling();
    const int type = wide ? QMetaType::LongLong : QMetaType::Int;
    if (c.type == QMetaType::UnknownType || c.type == type)
        c.appendTyped(type, value, 0, nullptr, {}, nullptr);
    else if (c.isAlternate(type))
        c.appendAlternate(value);
    else
        c.appendOther(wide ? QVariant(qlonglong(value)) : QVariant(int(value)));
}

void ResultSet::addReal(double value)
{
    Column& c = filling();
    if (c.type == QMetaType::UnknownType || c.type == QMetaType::Double)
        c.appendTyped(QMetaType::Double, 0, value, nullptr, {}, nullptr);
    else if (c.isAlternate(QMetaType::Double))
        c.appendAlternate(std::bit_cast<qint64>(value));
    else
        c.appendOther(QVariant(value));
}

void ResultSet::addDecimal(const Decimal& value)
{
    Column& c = filling();
    const int type = Column::decimalType();
    if (c.type == QMetaType::UnknownType || c.type == type)
        c.appendTyped(type, 0, 0, &value, {}, nullptr);
    else
        c.appendOther(value.toVariant());
}

void ResultSet::addDate(int julianDay)
{
    Column& c = filling();
    if (c.type == QMetaType::UnknownType || c.type == QMetaType::QDate)
        c.appendTyped(QMetaType::QDate, julianDay, 0, nullptr, {}, nullptr);
    else
        c.appendOther(QVariant(QDate::fromJulianDay(julianDay)));
}

void ResultSet::addFlag(bool value)
{
    Column& c = filling();
    if (c.type == QMetaType::UnknownType || c.type == QMetaType::Bool)
        c.appendTyped(QMetaType::Bool, value ? 1 : 0, 0, nullptr, {}, nullptr);
    else
        c.appendOther(QVariant(value));
}

void ResultSet::addText(QByteArrayView utf8)
{
    Column& c = filling();
    if (c.type == QMetaType::UnknownType || c.type == QMetaType::QString)
        c.appendTyped(QMetaType::QString, 0, 0, nullptr, utf8, nullptr);
    else
        c.appendOther(QVariant(QString::fromUtf8(utf8)));
}

void ResultSet::endRow()
{
    while (m_filling < m_columns.size())
        filling().append(QVariant());
    m_filling = 0;
    ++m_rowCount;
}

} // namespace tarvix::db
