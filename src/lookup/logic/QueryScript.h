#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace tarvix::db {
class Database;
class Dialect;
class ResultSet;
}

namespace tarvix::lookup {

// One row of the query builder's field list, as the user left it.
struct QueryField {
    QString fieldName;
    QString dataType; // "T", "N", "D" or "B"
    QString tableName;
    QString condition; // the chosen operator's template; empty: no condition
    QString value;     // the value typed for the condition
    bool shown = false;
};

// What the generation gives: the query text, or the message that stopped it; and the values
// of date rows rewritten in the builder's date form (the field list shows them so).
struct QueryScriptResult {
    QString sql;
    QString error;
    QList<QPair<int, QString>> rewrittenValues; // row, new value
    bool ok() const { return error.isEmpty(); }
};

// The query builder's SQL, without a window.
class QueryScript {
public:
    // The SELECT of the ticked columns of the first row's table with the conditions of the
    // rows that have one, joined by AND, in the order of the rows:
    //   SELECT "table"."field", ... FROM "table" WHERE <column> <condition> AND ...
    // Names are written as the database stores them (folded, quoted). A condition is its
    // template with the word "Valoare" (exactly so) replaced by the typed value written as a
    // literal of the column's type: a quoted text, a number with a decimal point, a date; a
    // template without the word (any case) needs no value. Texts compare without regard to
    // case, dates by their day. No ticked column gives no SELECT part and no condition no WHERE
    // part: the text is then the parts joined by one blank (a single blank when both are missing).
    // Stops with a message ("Pentru coloana: " ...) when a value is missing, or is no number or
    // no date for a column of that type.
    static QueryScriptResult generate(const QList<QueryField>& fields, const db::Dialect& dialect,
                                      const QLocale& locale = QLocale());

    // The first keyword of the guard's list found in the text in capitals (anywhere, also
    // inside a longer word, a name or a quoted text), or the empty text; the list's order
    // decides, not the text's.
    static QString forbiddenKeyword(const QString& text);
    // "Nu este permis sa rulati comanda :" followed by the keyword.
    static QString forbiddenMessage(const QString& keyword);

    // A query as the saved-query table keeps it (every apostrophe doubled) and back (every
    // pair of apostrophes one).
    static QString savedForm(const QString& text);
    static QString fromSavedForm(const QString& saved);
    // A saved query's name: its first 50 characters.
    static QString savedName(const QString& name);

    // The operators the field list offers for a column of the type letter `typeLetter` (every
    // operator when it has none): DescSemn, Semn, SeAplicaLa of Semne_Cautare_Selectie.
    static db::ResultSet operators(const db::Database& common, const QString& typeLetter);

    // The scripts saved in the common database: Script_Name, Script_SQL (in its saved form).
    static db::ResultSet savedScripts(const db::Database& common);
    // Saves `text` under `name`, both in their saved forms.
    static void save(const db::Database& common, const QString& name, const QString& text);

    // A typed number: blanks dropped, "," or "." as the decimal point (with both, the last one
    // is the point and the other groups digits). Nothing when it is no number.
    static std::optional<QString> numberLiteral(const QString& typed);
    // A typed date: the builder's own form mm-dd-yyyy, ISO, the day first with dots or
    // slashes, or the locale's short form. An invalid date when it is none of these.
    static QDate parseDate(const QString& typed, const QLocale& locale = QLocale());
    // The form in which the field list shows a date: mm-dd-yyyy.
    static QString dateForm(const QDate& date);
};

} // namespace tarvix::lookup
