/*
 * Gives a database name back the capitals it has in the schema scripts. On the first lookup all
 * script steps are scanned and words with a capital are stored under their lower-case form, with
 * comments, text literals and upper-case SQL keywords left out; later lookups only read that
 * table, which lasts for the life of the process. Names it does not hold come back as they were
 * given.
 */
#include "IdentifierSpelling.h"

#include "SchemaScripts.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace tarvix::db {

namespace {

// Only a word written wholly in capitals is a keyword: "DATE" is one, "Date" is not, so a column
// spelt that way can still be stored.
bool isKeyword(const QString& word)
{
    static const QSet<QString> keywords = [] {
        QSet<QString> set;
        for (const char* k : {"CREATE", "TABLE", "VIEW", "INDEX", "UNIQUE", "PRIMARY", "KEY", "FOREIGN", "NOT", "NULL",
                              "DEFAULT", "REFERENCES", "ON", "DELETE", "UPDATE", "CASCADE", "RESTRICT", "SET",
                              "INTEGER", "INT", "SMALLINT", "BIGINT", "TEXT", "VARCHAR", "NUMERIC", "DECIMAL", "DATE",
                              "TIMESTAMP", "BLOB", "BYTEA", "CITEXT", "COLLATE", "NOCASE", "REAL", "DOUBLE", "PRECISION",
                              "SELECT", "FROM", "WHERE", "AS", "AND", "OR", "IN", "IS", "INSERT", "INTO", "VALUES",
                              "CHECK", "CONSTRAINT", "IF", "EXISTS", "EXTENSION", "SCHEMA", "JOIN", "LEFT", "INNER",
                              "OUTER", "GROUP", "BY", "ORDER", "HAVING", "UNION", "ALL", "CASE", "WHEN", "THEN", "ELSE",
                              "END", "BEGIN", "TRIGGER", "FOR", "EACH", "ROW", "AFTER", "BEFORE", "INSTEAD", "OF",
                              "COALESCE", "SUM", "COUNT", "MIN", "MAX", "CAST", "DISTINCT", "LIKE", "BETWEEN", "TEMP",
                              "ALTER", "ADD", "COLUMN", "DROP", "GENERATED", "IDENTITY", "AUTOINCREMENT", "ID_KEY",
                              "CI_TEXT", "BLOB_DATA", "TIMESTAMP_DATA", "TRUE", "FALSE"})
            set.insert(QString::fromLatin1(k));
        return set;
    }();
    return keywords.contains(word.toUpper()) && word == word.toUpper();
}

bool startsWord(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool continuesWord(QChar c)
{
    return startsWord(c) || (c >= u'0' && c <= u'9');
}

QHash<QString, QString> buildSpellings()
{
    QHash<QString, QString> map;
    // Only the SQL itself counts: comments (dropped by the splitter) and text literals hold
    // data words, not names.
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    for (const SchemaStep& step : SchemaScripts::allSteps()) {
        // The line break keeps the last word of one statement apart from the first of the next.
        QString code = SchemaScripts::splitStatements(step.script).join(QLatin1Char('\n'));
        // An emptied literal keeps its quotes, so the words on both sides do not run together.
        code.replace(literal, QStringLiteral("''"));
        // The words [A-Za-z_][A-Za-z0-9_]*, left to right.
        const qsizetype n = code.size();
        for (qsizetype i = 0; i < n;) {
            if (!startsWord(code.at(i))) {
                ++i;
                continue;
            }
            const qsizetype start = i;
            while (i < n && continuesWord(code.at(i)))
                ++i;
            const QStringView w = QStringView(code).mid(start, i - start);
            // The words are ASCII: a word without a capital has nothing to restore.
            if (std::none_of(w.begin(), w.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; }))
                continue;
            QString key(w.size(), Qt::Uninitialized);
            std::transform(w.begin(), w.end(), key.begin(), [](QChar c) {
                return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
            });
            // The first spelling met wins, so the order of the steps decides between, say,
            // "ItemCode" and "Itemcode".
            if (map.contains(key))
                continue; // spelt already
            const QString spelt = w.toString();
            // A skipped keyword takes no key: after "DATE" a later "Date" is still stored under
            // "date".
            if (isKeyword(spelt))
                continue;
            map.insert(std::move(key), spelt);
        }
    }
    return map;
}

} // namespace

QString IdentifierSpelling::canonical(const QString& name)
{
    // Built on the first call only; C++ makes other threads that arrive meanwhile wait until it is
    // done.
    static const QHash<QString, QString> spellings = buildSpellings();
    return spellings.value(name.toLower(), name);
}

} // namespace tarvix::db
