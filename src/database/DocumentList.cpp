/*
 * Holds the screen-independent logic of the document lists: sort order, search criterion, and the
 * filter by year and goods kind. The functions stand alone except that goodsKindFromText() reads
 * positions in goodsKindTexts(). Only documentYears() queries the database; the others just build
 * values for a caller to use.
 */
#include "DocumentList.h"

#include "database/Dialect.h"
#include "database/ResultSet.h"

#include <QDate>

namespace tarvix::db {

QList<RecordSetSortKey> headingOrder(const QString& field, const QList<RecordSetSortKey>& base)
{
    QList<RecordSetSortKey> order{{field, false}};
    // Drops the clicked column from the base order whatever its letter case, so it is not sorted
    // twice. Clicking Document_Data over a base of Cod_Vama, document_data gives Document_Data,
    // Cod_Vama.
    for (const RecordSetSortKey& key : base)
        if (key.column.compare(field, Qt::CaseInsensitive) != 0)
            order << key;
    return order;
}

std::optional<RecordSetCondition> listSearchCondition(const QString& field, RecordSetColumnKind kind,
                                                      const QVariant& typed)
{
    using Kind = RecordSetColumnKind;
    using Op = RecordSetCondition::Op;
    switch (kind) {
    case Kind::Integer:
    case Kind::Decimal:
    case Kind::Real:
    case Kind::Bool: {
        // Only the unsuitable types are refused; any other value is passed on unconverted.
        if (typed.typeId() == QMetaType::QString || typed.typeId() == QMetaType::QDate || !typed.isValid()
            || typed.isNull())
            return std::nullopt;
        return RecordSetCondition(field, Op::Equal, typed);
    }
    case Kind::Date:
    case Kind::DateTime:
        // The type must be exactly QDate: a date-and-time value or a date written as text is
        // refused.
        if (typed.typeId() != QMetaType::QDate || !typed.toDate().isValid())
            return std::nullopt;
        return RecordSetCondition(field, Op::Equal, typed);
    default:
        // The remaining kinds are searched as text and always give a condition, even for a missing
        // value, which becomes an empty text.
        return RecordSetCondition(field, Op::StartsWith, typed.toString());
    }
}

QStringList goodsKindTexts()
{
    return {QStringLiteral("MA"), QStringLiteral("PF"), QStringLiteral("ALTELE")};
}

std::optional<GoodsKind> goodsKindFromText(const QString& text)
{
    // The case numbers are positions in goodsKindTexts(), so both must change together. The match
    // is exact: "ma" gives -1 and ends in the default.
    switch (goodsKindTexts().indexOf(text)) {
    case 0:
        return GoodsKind::Materials;
    case 1:
        return GoodsKind::FinishedProducts;
    case 2:
        return GoodsKind::Others;
    default:
        return std::nullopt;
    }
}

SqlCondition DocumentListFilter::condition(const Dialect& dialect, const QString& dateColumn,
                                           const QString& kindColumn) const
{
    QStringList terms;
    SqlCondition c;
    if (year) {
        // Each term is added together with its value to keep the binding order. Year 2024 with
        // Others gives three placeholders bound to 2024, MA and PF.
        terms << dialect.yearOf(dateColumn) + QStringLiteral(" = ?");
        c.params << *year;
    }
    // An unset selection never equals Others, so it passes both branches and adds no term.
    if (goods == GoodsKind::Others) {
        terms << kindColumn + QStringLiteral(" <> ?") << kindColumn + QStringLiteral(" <> ?");
        c.params << QStringLiteral("MA") << QStringLiteral("PF");
    } else if (goods) {
        terms << kindColumn + QStringLiteral(" = ?");
        c.params << (*goods == GoodsKind::Materials ? QStringLiteral("MA") : QStringLiteral("PF"));
    }
    // With nothing chosen this is empty, and where() would then yield a WHERE with nothing after
    // it; callers must test sql first.
    c.sql = terms.join(QStringLiteral(" AND "));
    return c;
}

QList<int> documentYears(const Database& firm, const QString& table, const QString& dateColumn, int currentYear)
{
    const QString year = firm.dialect().yearOf(dateColumn);
    // Grouping by the year expression returns each year once. Names cannot be bound as parameters,
    // so table and column become part of the statement text.
    const ResultSet rows =
        firm.query(QStringLiteral("SELECT %1 AS An FROM %2 GROUP BY %1 ORDER BY An DESC").arg(year, table));
    QList<int> years;
    if (rows.rowCount() <= 0)
        years << currentYear;
    for (int row = 0; row < rows.rowCount(); ++row)
        years << rows.value(row, 0).toInt();
    return years;
}

} // namespace tarvix::db
