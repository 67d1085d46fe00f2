#include "RegisterView.h"

#include "core/Decimal.h"
#include "core/TextFold.h"
#include "database/DbValue.h"

#include <algorithm>
#include <numeric>

namespace tarvix::discharge {

using db::DbValue;
using Kind = db::RecordSetColumnKind;

namespace {

Kind kindOfValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return Kind::Date;
    if (v.typeId() == QMetaType::QDateTime)
        return Kind::DateTime;
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool)
        return Kind::Integer;
    if (v.typeId() == QMetaType::Double)
        return Kind::Real;
    if (v.typeId() == qMetaTypeId<Decimal>())
        return Kind::Decimal;
    return Kind::Text;
}

// Nulls first; numbers as exact decimals, dates as dates, texts without regard to case.
int compareValues(const QVariant& a, const QVariant& b, Kind kind)
{
    const bool an = DbValue::isNull(a);
    const bool bn = DbValue::isNull(b);
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    switch (kind) {
    case Kind::Integer:
    case Kind::Decimal:
    case Kind::Real: {
        const Decimal x = Decimal::fromVariant(a).value_or(Decimal());
        const Decimal y = Decimal::fromVariant(b).value_or(Decimal());
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case Kind::Date:
    case Kind::DateTime: {
        const QDate x = DbValue::toDate(a);
        const QDate y = DbValue::toDate(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    default:
        return TextFold::fold(a.toString()).compare(TextFold::fold(b.toString()));
    }
}

} // namespace

RegisterView::RegisterView(db::ResultSet rows) : m_all(std::move(rows))
{
    for (int c = 0; c < m_all.fieldCount(); ++c) {
        db::RecordSetColumn column;
        column.name = column.sqlName = m_all.fieldName(c);
        column.kind = Kind::Text;
        for (int r = 0; r < m_all.rowCount(); ++r)
            if (!DbValue::isNull(m_all.value(r, c))) {
                column.kind = kindOfValue(m_all.value(r, c));
                break;
            }
        m_columns << column;
    }
    // An export of the rows types its cells by the columns the procedure's query declares, else
    // by the types the procedure gave its values.
    if (m_all.columns().isEmpty())
        m_all.setColumns(m_columns);
    rebuild();
}

void RegisterView::setFilter(const db::RecordSetCondition& condition, const QString& criterion)
{
    condition.check(m_columns);
    m_filter = condition;
    m_criterion = criterion;
    rebuild();
}

void RegisterView::sortBy(const QString& field, bool descending)
{
    db::columnOf(m_columns, field);
    m_sortField = field;
    m_descending = descending;
    rebuild();
}

void RegisterView::reset()
{
    m_filter = {};
    m_criterion.clear();
    m_sortField.clear();
    m_descending = false;
    rebuild();
}

std::optional<int> RegisterView::find(const db::RecordSetCondition& condition, int from) const
{
    condition.check(m_columns);
    for (int r = std::max(0, from); r < m_shown.rowCount(); ++r)
        if (condition.matches(m_columns, m_shown.row(r)))
            return r;
    return std::nullopt;
}

QStringList RegisterView::quickFilterTexts()
{
    return {QStringLiteral("DVOT Nelichidate"), QStringLiteral("DVOT Expirate"),
            QStringLiteral("DVOT cu termen mai mic de 30 zile"), QStringLiteral("DVOT cu termen mai mic de 15 zile")};
}

db::RecordSetCondition RegisterView::quickFilter(int item)
{
    using Op = db::RecordSetCondition::Op;
    const QVariant zero = Decimal().toVariant();
    switch (item) {
    case 0:
        return db::RecordSetCondition(QStringLiteral("CantitateRamasa"), Op::Greater, zero);
    case 1:
        return db::RecordSetCondition(QStringLiteral("Expirat"), Op::Equal, 1);
    case 2:
    case 3:
        return db::RecordSetCondition(QStringLiteral("ZileRamase"), Op::LessOrEqual, item == 2 ? 30 : 15)
            .andWhere(QStringLiteral("CantitateRamasa"), Op::Greater, zero);
    default:
        return {};
    }
}

QString RegisterView::quickFilterCriterion(int item)
{
    switch (item) {
    case 0:
        return QStringLiteral("[CantitateRamasa]>0");
    case 1:
        return QStringLiteral("[Expirat]=1");
    case 2:
        return QStringLiteral("[ZileRamase]<=30 AND [CantitateRamasa]>0");
    case 3:
        return QStringLiteral("[ZileRamase]<=15 AND [CantitateRamasa]>0");
    default:
        return {};
    }
}

QString RegisterView::columnCriterion(const QString& field, Kind kind, const QString& typed)
{
    const QString name = field.startsWith(QLatin1Char('[')) ? field : QLatin1Char('[') + field + QLatin1Char(']');
    QString quoted = typed;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    switch (kind) {
    case Kind::Integer:
    case Kind::Decimal:
    case Kind::Real:
    case Kind::Bool:
        return name + QLatin1Char('=') + typed;
    case Kind::Date:
    case Kind::DateTime:
        return name + QStringLiteral("='") + quoted + QLatin1Char('\'');
    default:
        return name + QStringLiteral(" LIKE '") + quoted + QStringLiteral("%'");
    }
}

void RegisterView::rebuild()
{
    QVector<int> order;
    for (int r = 0; r < m_all.rowCount(); ++r)
        if (m_filter.isEmpty() || m_filter.matches(m_columns, m_all.row(r)))
            order << r;
    if (!m_sortField.isEmpty()) {
        const int c = db::columnOf(m_columns, m_sortField);
        const Kind kind = m_columns.at(c).kind;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int cmp = compareValues(m_all.value(a, c), m_all.value(b, c), kind);
            return m_descending ? cmp > 0 : cmp < 0;
        });
    }
    m_shown = db::ResultSet(m_all.fields());
    m_shown.setColumns(m_all.columns());
    m_shown.reserve(int(order.size()));
    for (int r : order)
        m_shown.appendRow(m_all.row(r));
}

} // namespace tarvix::discharge
