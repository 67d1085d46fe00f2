/*
 * Adapts result sets to the rows a report reads, and matches sub-report rows to main rows.
 * parseLinkCondition turns the link text into pairs of column names; LinkIndex takes column
 * positions, which indexOf can supply. The index is filled once from the sub-report's rows and
 * then asked per main row. Both sides build their keys with linkKey, so a change to its format
 * must serve both.
 */
#include "ReportRows.h"

#include "core/Decimal.h"
#include "core/DisplayFormat.h"

#include <QDateTime>
#include <QRegularExpression>

#include <numeric>

namespace tarvix::reports {

namespace {

// Holds a share of the result set, so the rows live as long as the adapter. The pointer must not
// be null, as each method dereferences it.
class ResultSetRows : public ReportRows {
public:
    explicit ResultSetRows(std::shared_ptr<const db::ResultSet> rows) : m_rows(std::move(rows)) { }
    int rowCount() const override { return m_rows->rowCount(); }
    int columnCount() const override { return m_rows->fieldCount(); }
    QString columnName(int column) const override { return m_rows->fieldName(column); }
    QVariant value(int row, int column) const override { return m_rows->row(row).value(column); }

private:
    std::shared_ptr<const db::ResultSet> m_rows;
};

// Ends each part of a key made of several columns. Without it the texts "a", "sb" and "as", "b"
// would both give "sassb".
const QChar kKeySeparator(0x1f);

// A number's key: its digits without the zeros its scale adds (1.50 and 1.5 are one key).
QString numberKey(const Decimal& number)
{
    // Zeros are cut only after a decimal point, so 100 stays "100" while 2.00 becomes "2." and
    // then "2". A result of "-0" is turned into "0", so both zeros match.
    QString text = number.toString();
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == u"-0")
        text = QStringLiteral("0");
    return QLatin1Char('n') + text;
}

} // namespace

// Compares the names one by one, and the first of several equal names wins.
int ReportRows::indexOf(const QString& column) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (columnName(c).compare(column, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

std::shared_ptr<const ReportRows> rowsOf(std::shared_ptr<const db::ResultSet> rows)
{
    return std::make_shared<ResultSetRows>(std::move(rows));
}

std::shared_ptr<const ReportRows> rowsOf(db::ResultSet rows)
{
    return rowsOf(std::make_shared<const db::ResultSet>(std::move(rows)));
}

std::optional<QList<LinkPair>> parseLinkCondition(const QString& text)
{
    QList<LinkPair> pairs;
    if (text.trimmed().isEmpty())
        return pairs;
    static const QRegularExpression separator(QStringLiteral("\\s+AND\\s+|;"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression equality(QStringLiteral(
        "^\\s*(?:\\[([^\\]]+)\\]|([A-Za-z_][A-Za-z0-9_]*))\\s*=\\s*(?:\\[([^\\]]+)\\]|([A-Za-z_][A-Za-z0-9_]*))\\s*$"));
    // The text is split before names are read, so a separator inside square brackets also splits
    // and the condition is refused. Empty terms are skipped, which allows a trailing ";".
    for (const QString& term : text.split(separator)) {
        if (term.trimmed().isEmpty())
            continue;
        const auto match = equality.match(term);
        if (!match.hasMatch())
            return std::nullopt;
        // Each name has two capture groups, bracketed or plain, and the one that did not match is
        // empty, so joining them gives the name.
        pairs.append({match.captured(1) + match.captured(2), match.captured(3) + match.captured(4)});
    }
    // Text made of separators alone is refused; it does not count as the empty condition that
    // links everything.
    if (pairs.isEmpty())
        return std::nullopt;
    return pairs;
}

std::optional<QString> linkKey(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const int type = value.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        const QDateTime when = DisplayFormat::dateOf(value);
        return when.time() == QTime(0, 0) ? QLatin1Char('d') + when.date().toString(Qt::ISODate)
                                          : QLatin1Char('t') + when.toString(Qt::ISODateWithMs);
    }
    if (type == QMetaType::QString) {
        const QString text = value.toString();
        // Numbers are tried before dates, so text that reads as a number gets a number's key. Text
        // such as "2024-03-05" goes on to the date test and ends as "d2024-03-05".
        if (const auto number = Decimal::fromString(text))
            return numberKey(*number);
        if (text.size() >= 10 && text.at(4) == u'-') {
            const QDateTime when = DisplayFormat::dateOf(value);
            if (when.isValid())
                return linkKey(QVariant(when));
        }
        return QLatin1Char('s') + text;
    }
    // True is keyed as -1, so it matches a numeric column holding -1, not 1.
    if (type == QMetaType::Bool)
        return QLatin1Char('n') + QString::number(value.toBool() ? -1 : 0);
    if (const auto number = Decimal::fromVariant(value))
        return numberKey(*number);
    return QLatin1Char('s') + value.toString();
}

// Both column lists must have the same length and order, because the keys are joined by position.
// Only row positions are kept, so the sub-report's rows must not change afterwards.
LinkIndex::LinkIndex(const ReportRows& sub, QVector<int> subColumns, QVector<int> mainColumns)
    : m_mainColumns(std::move(mainColumns))
{
    const int count = sub.rowCount();
    if (subColumns.isEmpty()) {
        m_all.resize(count);
        std::iota(m_all.begin(), m_all.end(), 0);
        return;
    }
    m_rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        QString key;
        bool complete = true;
        for (int column : subColumns) {
            const auto part = linkKey(sub.value(row, column));
            if (!part) {
                complete = false;
                break;
            }
            key += *part;
            key += kKeySeparator;
        }
        // A row with a Null in any link column is left out of the index, so no main row finds it.
        if (complete)
            m_rows[key].append(row);
    }
}

// The reference returned points into the index and is valid only as long as the index is. No match
// and a Null link value both give the empty list.
const QVector<int>& LinkIndex::rowsFor(const ReportRows& main, int row) const
{
    if (m_mainColumns.isEmpty())
        return m_all;
    QString key;
    for (int column : m_mainColumns) {
        const auto part = linkKey(main.value(row, column));
        if (!part)
            return m_none;
        key += *part;
        key += kKeySeparator;
    }
    const auto found = m_rows.constFind(key);
    return found == m_rows.cend() ? m_none : *found;
}

} // namespace tarvix::reports
