#include "IdentifierSpelling.h"

#include "SchemaScripts.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>

namespace tarvix::db {

namespace {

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

QHash<QString, QString> buildSpellings()
{
    QHash<QString, QString> map;
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    // Only the SQL itself counts: comments (dropped by the splitter) and text literals hold
    // data words, not names.
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    for (const SchemaStep& step : SchemaScripts::allSteps()) {
        QString code = SchemaScripts::splitStatements(step.script).join(QLatin1Char('\n'));
        code.replace(literal, QStringLiteral("''"));
        auto it = word.globalMatch(code);
        while (it.hasNext()) {
            const QString w = it.next().captured();
            if (w == w.toLower() || isKeyword(w))
                continue; // nothing to restore
            const QString key = w.toLower();
            if (!map.contains(key))
                map.insert(key, w);
        }
    }
    return map;
}

} // namespace

QString IdentifierSpelling::canonical(const QString& name)
{
    static const QHash<QString, QString> spellings = buildSpellings();
    return spellings.value(name.toLower(), name);
}

} // namespace tarvix::db
