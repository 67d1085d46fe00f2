/*
 * Holds a query's result in memory by column, in compact typed vectors instead of one QVariant per
 * value, and rebuilds the QVariants on reading. The first valid value of a column fixes its type
 * and store; values that do not fit are kept beside it and found through a tag per row. Rows are
 * filled from left to right: each add call takes the next column and endRow() closes the row,
 * which only then becomes visible to the readers. fromQuery() drives this from an executed query,
 * and changes through setValue() go to the same columns.
 */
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
#include <cstdlib>
#include <new>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif
#include <stdexcept>

namespace tarvix::db {

namespace columnstore { // named: the result's columns, a type of the header, hold these

// The allocator of a result's column vectors. A vector of a million values takes megabytes,
// whose first touch costs a page fault per 4 KiB page; one of 2 MiB or more is laid out on
// whole 2 MiB pages and offered to the kernel's huge pages, a fault per 2 MiB.
template <typename T>
struct ColumnAllocator {
    using value_type = T;
    static constexpr size_t hugePage = size_t(2) << 20;

    ColumnAllocator() = default;
    template <typename U>
    ColumnAllocator(const ColumnAllocator<U>&) noexcept {}

    // The size to allocate on huge pages, or 0 for the ordinary allocator. 300,000 doubles are
    // 2,400,000 bytes, above 2 MiB, and round up to two pages, 4,194,304 bytes. aligned_alloc
    // needs such a multiple of the alignment.
    static size_t hugeBytes(size_t n) { return n * sizeof(T) >= hugePage ? (n * sizeof(T) + hugePage - 1) / hugePage * hugePage : 0; }

    T* allocate(size_t n)
    {
        if (const size_t bytes = hugeBytes(n)) {
            void* p = std::aligned_alloc(hugePage, bytes);
            if (!p)
                throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
            // Only advice to the kernel: if it is declined, the memory works the same on ordinary
            // pages, so the result is not checked.
            madvise(p, bytes, MADV_HUGEPAGE);
#endif
            return static_cast<T*>(p);
        }
        return std::allocator<T>().allocate(n);
    }
    // The element count alone tells which allocator the block came from, so this must apply the
    // same test as allocate().
    void deallocate(T* p, size_t n) noexcept
    {
        if (hugeBytes(n))
            std::free(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    // The allocator has no state, so a block from one can be released by another, and vectors can
    // hand over their buffers when moved.
    friend bool operator==(const ColumnAllocator&, const ColumnAllocator&) { return true; }
};

template <typename T>
using ColumnVector = std::vector<T, ColumnAllocator<T>>;

} // namespace columnstore

using columnstore::ColumnVector;

// One field's values: those of the column's type (the type of its first value) each in its own
// vector, one entry per row; the others as QVariants beside them.
struct ResultSet::Column {
    // Typed values are in the typed vector. TypedNull is a Null of the column's type and Invalid a
    // variant without a type; neither needs more than its tag. Other points to `others` and
    // Alternate to `alternates`.
    enum Tag : quint8 { Typed, TypedNull, Invalid, Other, Alternate };
    // Chosen once by take(), together with the type, and not changed afterwards.
    enum class Store : quint8 { None, Ints, Reals, Decimals, Texts, Variants };

    int type = QMetaType::UnknownType;
    Store store = Store::None;
    int reserved = 0; // the rows the result expects: the typed vector's room once it is chosen
    // While a value is being appended this is also its row index, until tag() raises it.
    int count = 0; // the values appended
    ColumnVector<quint8> tags; // each value's tag; empty while every value is Typed
    ColumnVector<qint64> ints; // integers, flags, dates as their Julian day
    ColumnVector<double> reals;
    ColumnVector<Decimal> decimals;
    ColumnVector<char> text; // the texts in UTF-8, one after another
    // Where each row's text ends in `text`; it begins where the row before ends. "ab", a Null and
    // "c" give the ends 2, 2 and 3, so row 2 is the bytes from 2 up to 3.
    ColumnVector<qint64> textEnds;
    QVector<QVariant> variants;
    // Values of a foreign type, and texts replaced after loading, by row.
    QHash<int, QVariant> others;
    // An integer in a column of reals, a real in a column of integers (SQLite's NUMERIC keeps
    // 1.0 as 1 and 0.25 as a real): the row and the value's bits, in row order.
    struct AlternateValue {
        int row;
        qint64 bits;
    };
    std::vector<AlternateValue> alternates;

    bool isAlternate(int typeId) const
    {
        // Only the 64-bit integer pairs with a double. An Int in a column of reals goes to
        // `others`, so that it comes back as an Int.
        return (type == QMetaType::LongLong && typeId == QMetaType::Double)
            || (type == QMetaType::Double && typeId == QMetaType::LongLong);
    }
    void appendAlternate(qint64 bits)
    {
        // The entry is added before tag() raises `count`, so `count` is still this value's row.
        // Rows are appended in ascending order, which keeps the list sorted for alternateAt().
        alternates.push_back({count, bits});
        tag(Alternate);
        placeholder();
    }
    QVariant alternateAt(int row) const
    {
        // The row's tag says that it has an entry, so the first entry not below `row` is the one
        // sought.
        const auto it = std::lower_bound(alternates.cbegin(), alternates.cend(), row,
                                         [](const AlternateValue& a, int r) { return a.row < r; });
        // The value has the type the column does not: in a column of integers the bits are those
        // of a double, otherwise they are the integer itself.
        if (type == QMetaType::LongLong)
            return QVariant(std::bit_cast<double>(it->bits));
        return QVariant(qlonglong(it->bits));
    }

    // The id of a type registered by the program is known only at run time, so it cannot be a case
    // label; take() tests it under default.
    static int decimalType() { return QMetaType::fromType<Decimal>().id(); }

    // Room for `rows` values in the tags and the typed vector.
    void reserve(int rows)
    {
        // Remembered because the store may not be chosen yet: take() calls back with this number
        // once it is. For texts only the ends get room here, as the length of the texts is
        // unknown; appendTyped() estimates it.
        reserved = rows;
        if (!tags.empty())
            tags.reserve(size_t(rows));
        switch (store) {
        case Store::Ints:
            ints.reserve(size_t(rows));
            break;
        case Store::Reals:
            reals.reserve(size_t(rows));
            break;
        case Store::Decimals:
            decimals.reserve(size_t(rows));
            break;
        case Store::Texts:
            textEnds.reserve(size_t(rows));
            break;
        case Store::Variants:
            variants.reserve(rows);
            break;
        case Store::None:
            break;
        }
    }

    void take(int typeId)
    {
        // Fixes the column's type. Rows may already have been appended as Invalid while it was
        // unknown, so the new vector is first resized to `count`; from then on the index in the
        // vector is the row. After two Invalid values and a double, `reals` holds 0, 0 and the
        // double.
        type = typeId;
        switch (typeId) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
        case QMetaType::QDate:
            store = Store::Ints;
            ints.resize(size_t(count));
            break;
        case QMetaType::Double:
            store = Store::Reals;
            reals.resize(size_t(count));
            break;
        case QMetaType::QString:
            store = Store::Texts;
            textEnds.resize(size_t(count));
            break;
        default:
            if (typeId == decimalType()) {
                store = Store::Decimals;
                decimals.resize(size_t(count));
            } else {
                store = Store::Variants;
                variants.resize(count);
            }
            break;
        }
        if (reserved > count)
            reserve(reserved);
    }

    // Tags the next value. A column of values all of its type keeps no tags; the first other
    // value gives every value before it its tag.
    void tag(quint8 t)
    {
        ++count;
        if (t == Typed && tags.empty())
            return;
        // `count` already includes the new value, so the rows before it are count - 1. When the
        // fourth value is the first that is not Typed, three Typed tags are written and its own
        // follows.
        tagsOf(count - 1).push_back(t);
    }
    // The tags, those of the first `size` values given theirs when none were kept.
    ColumnVector<quint8>& tagsOf(int size)
    {
        // An empty vector means that every value is Typed, so writing a single tag requires the
        // tags of all earlier rows to be spelled out first.
        if (tags.empty() && size > 0) {
            tags.reserve(size_t(std::max(reserved, count)));
            tags.assign(size_t(size), Typed);
        }
        return tags;
    }
    quint8 tagAt(int row) const { return tags.empty() ? quint8(Typed) : tags[size_t(row)]; }

    // A place in the typed vector for a row whose value is kept elsewhere.
    void placeholder()
    {
        // Keeps the typed vector as long as the column, so that later rows are still found by
        // their index. A text's place repeats the current end, which makes it an empty stretch.
        // With no store chosen there is nothing to pad; take() does it later.
        switch (store) {
        case Store::Ints:
            ints.push_back(0);
            break;
        case Store::Reals:
            reals.push_back(0);
            break;
        case Store::Decimals:
            decimals.push_back(Decimal());
            break;
        case Store::Texts:
            textEnds.push_back(qint64(text.size()));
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
        // Only the argument that belongs to the store is read, and the callers pass zeros or nulls
        // for the rest: `d` must be set for Decimals and `v` for Variants. take() has to run
        // before tag(), since it pads up to the rows already there.
        if (type == QMetaType::UnknownType)
            take(typeId);
        tag(Typed);
        switch (store) {
        case Store::Ints:
            ints.push_back(n);
            break;
        case Store::Reals:
            reals.push_back(r);
            break;
        case Store::Decimals:
            decimals.push_back(*d);
            break;
        case Store::Texts:
            // With 1000 rows expected and a first text of 10 bytes, this asks for 10 / 1 * 1000 *
            // 1.25 + 256 = 12756 bytes. tag() has already raised `count`, so the division is never
            // by zero. Once the expected rows are reached, the vector grows by its own rule.
            if (text.size() + size_t(utf8.size()) > text.capacity() && reserved > count)
                // Room for the rows expected at the texts' mean length so far and a quarter more,
                // at least twice the room there was: a column grows in a move or two.
                text.reserve(std::max(size_t(double(text.size() + size_t(utf8.size())) / count * reserved * 1.25) + 256,
                                      2 * text.capacity()));
            text.insert(text.end(), utf8.data(), utf8.data() + utf8.size());
            textEnds.push_back(qint64(text.size()));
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
        // Taken before tag() raises `count`, so it is the row of this value.
        const int row = count;
        if (!value.isValid()) {
            tag(Invalid);
        } else if (value.typeId() == type && value.isNull()) {
            tag(TypedNull);
        } else {
            tag(Other);
            others.insert(row, value);
        }
        placeholder();
    }

    void append(const QVariant& value)
    {
        // An invalid value has no type to offer, so it leaves the column's type open for the next
        // one.
        if (!value.isValid()) {
            appendOther(value);
            return;
        }
        const int typeId = value.typeId();
        // A typed Null is enough to fix the type: a column that begins with a null QDate becomes a
        // column of dates.
        if (type == QMetaType::UnknownType)
            take(typeId);
        // A null double in a column of integers is not an alternate, since its bits could not say
        // that it is Null; it goes on to appendOther().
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
        // The tag decides where the value is. Only a Typed row may be read from the typed vector,
        // because the others have just a placeholder there.
        switch (tagAt(row)) {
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
            // Four types share this vector as 64-bit integers, so the column's type restores the
            // one that was put in.
            switch (type) {
            case QMetaType::Int:
                return QVariant(int(ints[size_t(row)]));
            case QMetaType::Bool:
                return QVariant(ints[size_t(row)] != 0);
            case QMetaType::QDate:
                return QVariant(QDate::fromJulianDay(ints[size_t(row)]));
            default:
                return QVariant(qlonglong(ints[size_t(row)]));
            }
        case Store::Reals:
            return QVariant(reals[size_t(row)]);
        case Store::Decimals:
            return decimals[size_t(row)].toVariant();
        case Store::Texts: {
            const qint64 begin = row > 0 ? textEnds[size_t(row - 1)] : 0;
            const qint64 end = textEnds[size_t(row)];
            // An empty text must come back as a QString that is not null, so that it stays
            // distinct from a Null.
            if (begin == end)
                return QVariant(QStringLiteral(""));
            return QVariant(QString::fromUtf8(text.data() + begin, end - begin));
        }
        default:
            return variants.at(row);
        }
    }

    void set(int row, const QVariant& value)
    {
        // A value of the column's type overwrites its place, and whatever was kept beside it for
        // the row is dropped. An old alternate may stay in its list, as it is read only through
        // the tag.
        if (value.isValid() && !value.isNull() && value.typeId() == type && store != Store::Texts) {
            tagsOf(count)[size_t(row)] = Typed;
            others.remove(row);
            switch (store) {
            case Store::Ints:
                ints[size_t(row)] = type == QMetaType::QDate ? value.toDate().toJulianDay() : value.toLongLong();
                return;
            case Store::Reals:
                reals[size_t(row)] = value.toDouble();
                return;
            case Store::Decimals:
                decimals[size_t(row)] = value.value<Decimal>();
                return;
            default:
                variants[row] = value;
                return;
            }
        }
        // A text cannot change in place: its new value is kept beside the others.
        others.remove(row);
        if (!value.isValid())
            tagsOf(count)[size_t(row)] = Invalid;
        else if (value.typeId() == type && value.isNull())
            tagsOf(count)[size_t(row)] = TypedNull;
        else {
            // A real set in a column of integers is kept here and not as an alternate: an entry
            // added for an earlier row would break the order of that list.
            tagsOf(count)[size_t(row)] = Other;
            others.insert(row, value);
        }
    }
};

// The special members are defined here because Column is complete only in this file, and creating,
// copying or destroying the vector of columns needs the whole type.
ResultSet::ResultSet() = default;
// The columns are sized from m_fields, not from the parameter, which has been moved from. This
// relies on m_fields being declared before m_columns.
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
    // A driver other than SQLite's is taken as PostgreSQL when the columns are described.
    const bool sqlite = query.driver() && query.driver()->dbmsType() == QSqlDriver::SQLite;
    QVector<RecordSetColumn> columns = describeColumns(query, sqlite ? Engine::Sqlite : Engine::Postgres);
    // The descriptions take the canonical spelling too, so that a column has one name in both
    // lists.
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

// Renames the fields and their descriptions together. The count must match, because values are
// found by position.
void ResultSet::setFieldNames(const QStringList& names)
{
    if (names.size() != m_fields.size())
        throw std::invalid_argument("a result's new field names must be as many as its fields");
    m_fields = names;
    for (int i = 0; i < m_declared.size(); ++i)
        m_declared[i].name = names.at(i);
}

// An empty list is accepted and leaves the result without descriptions; otherwise there must be
// one for each field.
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

// A place outside the result gives an invalid variant. The overload by name throws for an unknown
// field but still answers a row out of range this way, while row() and setValue() throw.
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
    // A short list is completed with invalid variants, and values beyond the last field are
    // ignored.
    for (int c = 0; c < m_fields.size(); ++c)
        addValue(values.value(c));
    endRow();
}

void ResultSet::reserve(int rows)
{
    for (Column& c : m_columns)
        c.reserve(rows);
}

void ResultSet::setValue(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_fields.size())
        throw std::out_of_range("no value at row " + std::to_string(row) + ", column " + std::to_string(column));
    m_columns[column].set(row, value);
}

ResultSet::Column& ResultSet::filling()
{
    // Gives the next column of the row being filled and moves on, so each add call must come here
    // exactly once per value. Going past the last field throws; endRow() starts again from the
    // first.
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
    // The width is part of the type: a narrow integer in a column of 64-bit ones is stored as
    // Other and comes back as an int.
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
    // Decimal has no alternate form, so in a column of another type, reals included, it is kept as
    // a variant.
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
    // In a column of texts the UTF-8 bytes are appended as they come, without a QString in
    // between; a QString is built only for a column of another type.
    if (c.type == QMetaType::UnknownType || c.type == QMetaType::QString)
        c.appendTyped(QMetaType::QString, 0, 0, nullptr, utf8, nullptr);
    else
        c.appendOther(QVariant(QString::fromUtf8(utf8)));
}

void ResultSet::endRow()
{
    // Fields not given a value become invalid variants, so all columns have the same number of
    // rows before the row is counted.
    while (m_filling < m_columns.size())
        filling().append(QVariant());
    m_filling = 0;
    ++m_rowCount;
}

} // namespace tarvix::db
