#include "TrailingOrderBy.h"

#include "database/Dialect.h"

namespace tarvix::lookup {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The keyword `word` stands at `at` as a whole word.
bool wordAt(const QString& sql, qsizetype at, QLatin1String word)
{
    if (at > 0 && isWordChar(sql.at(at - 1)))
        return false;
    if (QStringView(sql).mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype end = at + word.size();
    return end >= sql.size() || !isWordChar(sql.at(end));
}

// Past a quoted text, quoted name, bracketed name or comment that starts at `at`; `at` itself
// when none starts there. A quote left open runs to the end.
qsizetype skipQuoted(const QString& sql, qsizetype at)
{
    const QChar c = sql.at(at);
    auto until = [&](QStringView close, qsizetype from) {
        const qsizetype end = sql.indexOf(close, from);
        return end < 0 ? sql.size() : end + close.size();
    };
    if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
        return until(QStringView(&c, 1), at + 1); // a doubled quote is two quoted runs in a row
    if (c == QLatin1Char('['))
        return until(u"]", at + 1);
    if (QStringView(sql).mid(at, 2) == u"--")
        return until(u"\n", at + 2);
    if (QStringView(sql).mid(at, 2) == u"/*")
        return until(u"*/", at + 2);
    return at;
}

// The tokens of a clause's terms: names, "quoted names", numbers and commas. Nothing when the
// text holds anything else.
std::optional<QStringList> tokens(const QString& text)
{
    QStringList result;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char(',')) {
            result << QStringLiteral(",");
            ++i;
        } else if (c == QLatin1Char('"')) {
            const qsizetype end = text.indexOf(QLatin1Char('"'), i + 1);
            if (end <= i + 1)
                return std::nullopt;
            result << text.mid(i, end - i + 1);
            i = end + 1;
        } else if (isWordChar(c)) {
            const qsizetype start = i;
            while (i < text.size() && isWordChar(text.at(i)))
                ++i;
            result << text.mid(start, i - start);
        } else {
            return std::nullopt;
        }
    }
    return result;
}

bool is(const QString& token, QLatin1String word)
{
    return token.compare(word, Qt::CaseInsensitive) == 0;
}

std::optional<TrailingOrderBy::Term> term(const QStringList& words)
{
    if (words.isEmpty())
        return std::nullopt;
    TrailingOrderBy::Term t;
    const QString& first = words.first();
    if (first.startsWith(QLatin1Char('"'))) {
        t.quoted = true;
        t.name = first.mid(1, first.size() - 2);
    } else if (first.at(0).isDigit()) {
        bool number = false;
        t.position = first.toInt(&number);
        if (!number || t.position < 1)
            return std::nullopt;
    } else if (first.at(0).isLetter() || first.at(0) == QLatin1Char('_')) {
        t.name = first;
    } else {
        return std::nullopt;
    }
    qsizetype i = 1;
    if (i < words.size() && (is(words.at(i), QLatin1String("ASC")) || is(words.at(i), QLatin1String("DESC"))))
        t.modifiers += QLatin1Char(' ') + words.at(i++).toUpper();
    if (i + 1 < words.size() && is(words.at(i), QLatin1String("NULLS"))
        && (is(words.at(i + 1), QLatin1String("FIRST")) || is(words.at(i + 1), QLatin1String("LAST")))) {
        t.modifiers += QStringLiteral(" NULLS ") + words.at(i + 1).toUpper();
        i += 2;
    }
    if (i != words.size())
        return std::nullopt;
    return t;
}

// The result column a name stands for, as the engine resolves an output name: an unquoted
// name folded as the engine stores it, then matched as the engine matches names.
int columnOf(const TrailingOrderBy::Term& t, const QVector<db::RecordSetColumn>& columns, const db::Dialect& dialect)
{
    const QString wanted = t.quoted ? t.name : dialect.foldIdentifier(t.name);
    int found = -1;
    for (int i = 0; i < columns.size(); ++i) {
        if (!dialect.sameIdentifier(columns.at(i).sqlName, wanted))
            continue;
        if (found >= 0)
            return -1; // ambiguous
        found = i;
    }
    return found;
}

} // namespace

std::optional<TrailingOrderBy> TrailingOrderBy::split(const QString& sql)
{
    // The last ORDER BY outside brackets, quotes and comments.
    qsizetype orderAt = -1, termsAt = -1;
    int depth = 0;
    for (qsizetype i = 0; i < sql.size();) {
        const qsizetype past = skipQuoted(sql, i);
        if (past != i) {
            i = past;
            continue;
        }
        const QChar c = sql.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && wordAt(sql, i, QLatin1String("ORDER"))) {
            qsizetype by = i + 5;
            while (by < sql.size() && sql.at(by).isSpace())
                ++by;
            if (by > i + 5 && wordAt(sql, by, QLatin1String("BY"))) {
                orderAt = i;
                termsAt = by + 2;
                i = termsAt;
                continue;
            }
        }
        ++i;
    }
    if (orderAt < 0)
        return std::nullopt;

    const auto words = tokens(sql.mid(termsAt));
    if (!words)
        return std::nullopt;
    TrailingOrderBy clause;
    QStringList current;
    for (qsizetype i = 0; i <= words->size(); ++i) {
        if (i < words->size() && words->at(i) != QLatin1String(",")) {
            current << words->at(i);
            continue;
        }
        const auto t = term(current);
        if (!t)
            return std::nullopt;
        clause.m_terms << *t;
        current.clear();
    }
    clause.m_head = sql.left(orderAt).trimmed();
    return clause;
}

std::optional<QString> TrailingOrderBy::around(const QVector<db::RecordSetColumn>& columns,
                                               const db::Dialect& dialect) const
{
    QStringList parts;
    for (const Term& t : m_terms) {
        QString column;
        if (t.position > 0) {
            if (t.position > columns.size())
                return std::nullopt;
            column = QString::number(t.position);
        } else {
            const int index = columnOf(t, columns, dialect);
            if (index < 0)
                return std::nullopt;
            column = dialect.quoteIdentifier(columns.at(index).sqlName);
            if (columns.at(index).kind == db::RecordSetColumnKind::Text)
                column = dialect.caseInsensitiveText(column); // as the record sets sort texts
        }
        parts << column + t.modifiers;
    }
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

} // namespace tarvix::lookup
