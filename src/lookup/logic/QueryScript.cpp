#include "QueryScript.h"

#include "core/Decimal.h"
#include "core/ValueHelpers.h"
#include "database/Database.h"
#include "database/Dialect.h"
#include "database/ResultSet.h"

#include <QRegularExpression>

namespace tarvix::lookup {

namespace {

const char* const kForbidden[] = {"UPDATE", "INSERT", "DELETE", "EXEC",  "EXECUTE", "ALTER", "DROP",    "DATABASE",
                                  "BACKUP", "CREATE", "OPEN",   "CLOSE", "SET",     "GRANT", "RESTORE", "REVOKE"};

const QString kValueWord = QStringLiteral("Valoare");

QString name(const db::Dialect& dialect, const QString& identifier)
{
    return dialect.quoteIdentifier(dialect.foldIdentifier(identifier));
}

// The column as its condition compares it.
QString conditionColumn(const db::Dialect& dialect, const QueryField& field)
{
    const QString column = name(dialect, field.fieldName);
    if (field.dataType == QLatin1String("T"))
        return dialect.caseInsensitiveText(column);
    if (field.dataType == QLatin1String("D"))
        return dialect.comparableDate(column);
    return column;
}

QString stopMessage(const QString& field, const QString& what)
{
    return QStringLiteral("Pentru coloana: ") + field + QStringLiteral("\r\n") + what;
}

} // namespace

QueryScriptResult QueryScript::generate(const QList<QueryField>& fields, const db::Dialect& dialect,
                                        const QLocale& locale)
{
    QueryScriptResult result;
    if (fields.isEmpty())
        return result;
    QString select = QStringLiteral("SELECT ");
    QString where = QStringLiteral("WHERE ");
    for (int row = 0; row < fields.size(); ++row) {
        QueryField field = fields.at(row);
        if (field.shown)
            select += name(dialect, field.tableName) + QLatin1Char('.') + name(dialect, field.fieldName)
                + QStringLiteral(", ");
        if (isMissing(field.condition))
            continue;

        QDate date;
        if (field.dataType == QLatin1String("D")) {
            date = parseDate(field.value, locale);
            if (date.isValid() && dateForm(date) != field.value) {
                field.value = dateForm(date);
                result.rewrittenValues << qMakePair(row, field.value);
            }
        }
        QString condition = field.condition;
        if (condition.contains(kValueWord, Qt::CaseInsensitive)) {
            if (isMissing(field.value)) {
                result.error = stopMessage(field.fieldName, QStringLiteral(" NU ESTE SETATA VALOAREA DE CAUTARE"));
                return result;
            }
            QString literal;
            if (field.dataType == QLatin1String("N") || field.dataType == QLatin1String("B")) {
                const auto number = numberLiteral(field.value);
                if (!number) {
                    result.error = stopMessage(field.fieldName, QStringLiteral(" VALOAREA CAUTATA NU ESTE UN NUMAR"));
                    return result;
                }
                literal = *number;
            } else if (field.dataType == QLatin1String("D")) {
                if (!date.isValid()) {
                    result.error = stopMessage(field.fieldName, QStringLiteral(" VALOAREA CAUTATA NU ESTE O DATA"));
                    return result;
                }
                literal = dialect.dateLiteral(date);
            } else if (field.value.contains(QChar(0))) {
                result.error = stopMessage(field.fieldName, QStringLiteral(" VALOAREA CAUTATA CONTINE UN CARACTER NEPERMIS (NUL)"));
                return result;
            } else {
                literal = dialect.textLiteral(field.value);
            }
            condition.replace(kValueWord, literal, Qt::CaseSensitive);
        }
        where += conditionColumn(dialect, field) + QLatin1Char(' ') + condition + QStringLiteral(" AND ");
    }

    if (select == QLatin1String("SELECT "))
        select.clear();
    else
        select = select.left(select.size() - 2) + QStringLiteral(" FROM ") + name(dialect, fields.first().tableName);
    if (where == QLatin1String("WHERE "))
        where.clear();
    else
        where.chop(4); // keeps the blank before the last " AND "
    result.sql = select + QLatin1Char(' ') + where;
    return result;
}

QString QueryScript::forbiddenKeyword(const QString& text)
{
    const QString upper = text.toUpper();
    for (const char* keyword : kForbidden)
        if (upper.contains(QLatin1String(keyword)))
            return QString::fromLatin1(keyword);
    return QString();
}

QString QueryScript::forbiddenMessage(const QString& keyword)
{
    return QStringLiteral("Nu este permis sa rulati comanda :") + keyword;
}

QString QueryScript::savedForm(const QString& text)
{
    QString saved = text;
    return saved.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString QueryScript::fromSavedForm(const QString& saved)
{
    QString text = saved;
    return text.replace(QStringLiteral("''"), QStringLiteral("'"));
}

QString QueryScript::savedName(const QString& name)
{
    return name.left(50);
}

std::optional<QString> QueryScript::numberLiteral(const QString& typed)
{
    QString text = typed;
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
    const qsizetype point = text.lastIndexOf(QLatin1Char('.'));
    if (comma >= 0 && point >= 0) {
        const QChar group = comma > point ? QLatin1Char('.') : QLatin1Char(',');
        text.remove(group);
    }
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const auto number = Decimal::fromString(text);
    if (!number)
        return std::nullopt;
    return number->toString();
}

QDate QueryScript::parseDate(const QString& typed, const QLocale& locale)
{
    const QString text = typed.trimmed();
    static const QRegularExpression ownForm(QStringLiteral("^\\d{2}-\\d{2}-\\d{4}$"));
    if (ownForm.match(text).hasMatch())
        return QDate::fromString(text, QStringLiteral("MM-dd-yyyy"));
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd"), QStringLiteral("d.M.yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return locale.toDate(text, QLocale::ShortFormat);
}

QString QueryScript::dateForm(const QDate& date)
{
    return date.toString(QStringLiteral("MM-dd-yyyy"));
}

db::ResultSet QueryScript::operators(const db::Database& common, const QString& typeLetter)
{
    QString sql = QStringLiteral("SELECT DescSemn, Semn, SeAplicaLa FROM Semne_Cautare_Selectie");
    QVariantList params;
    if (!isMissing(typeLetter)) {
        sql += QStringLiteral(" WHERE SeAplicaLa = ?");
        params << typeLetter;
    }
    return common.query(sql, params);
}

db::ResultSet QueryScript::savedScripts(const db::Database& common)
{
    return common.query(QStringLiteral("SELECT Script_Name, Script_SQL FROM Scripts"));
}

void QueryScript::save(const db::Database& common, const QString& name, const QString& text)
{
    common.exec(QStringLiteral("INSERT INTO Scripts (Script_Name, Script_SQL) VALUES (?, ?)"),
                {savedName(name), savedForm(text)});
}

} // namespace tarvix::lookup
