/*
 * Turns a database failure into a Romanian sentence while keeping the engine's code and raw text
 * beside it. A driver's error enters through fromDriver(), which takes text and code out of the
 * QSqlError and has failureInWords() choose the PostgreSQL or the SQLite lookup. PostgreSQL is
 * decided by the code alone, SQLite by the code and, where that is too coarse, by the text. Both
 * lookups end in a general sentence, so an unknown code still gives a message. lockWaitRefusal()
 * starts from an error already made and carries its code and detail into a new message.
 */
#include "DbError.h"

#include <QHash>
#include <QSqlError>

namespace tarvix::db {

namespace {

// These sentences are returned by both engines' lookups, so the same kind of failure reads the
// same on PostgreSQL and SQLite, and a change of wording here reaches both.
const QString kWordsUnique = QStringLiteral("Exista deja o inregistrare cu aceeasi valoare (cheie unica).");
const QString kWordsReference = QStringLiteral("Datele sunt legate de alte inregistrari (cheie straina).");
const QString kWordsNotNull = QStringLiteral("Lipseste o valoare obligatorie.");
const QString kWordsRule = QStringLiteral("O valoare nu respecta regulile bazei de date.");
const QString kWordsIntegrity = QStringLiteral("Operatia incalca regulile de integritate ale datelor.");
const QString kWordsWrongForm = QStringLiteral("O valoare nu are forma ceruta de campul ei.");
const QString kWordsBusy = QStringLiteral("Datele sunt folosite de alt utilizator; incercati din nou.");
const QString kWordsRights = QStringLiteral("Utilizatorul nu are dreptul sa faca aceasta operatie.");
const QString kWordsMissing = QStringLiteral("Baza de date nu are un tabel, un camp sau o functie de care operatia are nevoie.");
const QString kWordsStatement = QStringLiteral("Instructiunea nu a fost acceptata de baza de date.");
const QString kWordsAnyOther = QStringLiteral("Operatia pe baza de date nu a reusit.");

// Looks the SQLSTATE up twice, from the narrow meaning to the broad one: the whole five characters
// first, then the two that name its class. 23505 is found whole; 23P01 is not, so its class 23
// gives the integrity sentence.
QString postgresWords(const QString& code)
{
    // Only codes that deserve a more precise sentence than their class need an entry here. The
    // table is built once, on the first call.
    static const QHash<QString, QString> exact = {
        {QStringLiteral("23505"), kWordsUnique},
        {QStringLiteral("23503"), kWordsReference},
        {QStringLiteral("23502"), kWordsNotNull},
        {QStringLiteral("23514"), kWordsRule},
        {QStringLiteral("22001"), QStringLiteral("Un text este prea lung pentru campul lui.")},
        {QStringLiteral("22003"), QStringLiteral("Un numar este prea mare pentru campul lui.")},
        {QStringLiteral("22007"), QStringLiteral("O data calendaristica nu este valida.")},
        {QStringLiteral("22008"), QStringLiteral("O data calendaristica nu este valida.")},
        {QStringLiteral("22021"), QStringLiteral("Un text contine un caracter pe care baza de date nu il poate pastra.")},
        {QStringLiteral("22P02"), kWordsWrongForm},
        {QStringLiteral("40001"), kWordsBusy},
        {QStringLiteral("40P01"), kWordsBusy},
        {QStringLiteral("55P03"), kWordsBusy},
        {QStringLiteral("57014"), QStringLiteral("Operatia a fost oprita: a durat prea mult sau a fost anulata.")},
        {QStringLiteral("42501"), kWordsRights},
        {QStringLiteral("42P01"), kWordsMissing},
        {QStringLiteral("42703"), kWordsMissing},
        {QStringLiteral("42883"), kWordsMissing},
        {QStringLiteral("3D000"), QStringLiteral("Baza de date nu exista pe server.")},
        {QStringLiteral("3F000"), kWordsMissing},
    };
    if (const auto it = exact.constFind(code); it != exact.constEnd())
        return it.value();
    static const QHash<QString, QString> classes = {
        {QStringLiteral("23"), kWordsIntegrity},
        {QStringLiteral("22"), QStringLiteral("O valoare nu poate fi pastrata in baza de date.")},
        {QStringLiteral("28"), QStringLiteral("Serverul nu a acceptat utilizatorul sau parola.")},
        {QStringLiteral("08"), QStringLiteral("Legatura cu serverul de baze de date nu a putut fi facuta sau s-a intrerupt.")},
        {QStringLiteral("42"), kWordsStatement},
        {QStringLiteral("53"), QStringLiteral("Serverul nu are destule resurse (disc, memorie) pentru operatie.")},
        {QStringLiteral("57"), QStringLiteral("Serverul a oprit operatia.")},
        {QStringLiteral("25"), QStringLiteral("Tranzactia nu mai poate continua; operatia a fost anulata.")},
    };
    // An empty code, or one whose class is not listed, has no entry and falls to the general
    // sentence.
    return classes.value(code.left(2), kWordsAnyOther);
}

// Works in two steps: the extended code, which names the exact constraint, then the primary code
// in its low byte. The text is consulted only for primary codes 19 and 1, which cover several
// kinds of failure.
QString sqliteWords(const QString& code, const QString& text)
{
    bool number = false;
    const int extended = code.toInt(&number);
    // A code that is not a number becomes -1, which matches no case in either switch, so it ends
    // in the general sentence.
    switch (number ? extended : -1) {
    case 1555: // SQLITE_CONSTRAINT_PRIMARYKEY
    case 2579: // SQLITE_CONSTRAINT_ROWID
    case 2067: // SQLITE_CONSTRAINT_UNIQUE
        return kWordsUnique;
    case 787: // SQLITE_CONSTRAINT_FOREIGNKEY
        return kWordsReference;
    case 1299: // SQLITE_CONSTRAINT_NOTNULL
        return kWordsNotNull;
    case 275: // SQLITE_CONSTRAINT_CHECK
        return kWordsRule;
    default:
        break;
    }
    // SQLite keeps the primary code in the low 8 bits of an extended one: 261 & 0xff is 5, so that
    // variant of busy is handled as plain busy. Constraint codes not matched above arrive here as
    // 19.
    switch (number ? (extended & 0xff) : -1) {
    // The comparisons are case-sensitive and rely on SQLite's own English wording; a text with
    // none of these phrases still gets the integrity sentence.
    case 19: // SQLITE_CONSTRAINT: a plain code names the kind in its text
        if (text.contains(QLatin1String("UNIQUE constraint failed")))
            return kWordsUnique;
        if (text.contains(QLatin1String("FOREIGN KEY constraint failed")))
            return kWordsReference;
        if (text.contains(QLatin1String("NOT NULL constraint failed")))
            return kWordsNotNull;
        if (text.contains(QLatin1String("CHECK constraint failed")))
            return kWordsRule;
        return kWordsIntegrity;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return kWordsBusy;
    case 8: // SQLITE_READONLY
        return QStringLiteral("Baza de date poate fi doar citita.");
    // PostgreSQL's 57014 has this same sentence written out in its table, so a change of wording
    // has to be made in both places.
    case 9: // SQLITE_INTERRUPT
        return QStringLiteral("Operatia a fost oprita: a durat prea mult sau a fost anulata.");
    case 10: // SQLITE_IOERR
        return QStringLiteral("Fisierul bazei de date nu a putut fi citit sau scris.");
    case 11: // SQLITE_CORRUPT
        return QStringLiteral("Fisierul bazei de date este deteriorat.");
    case 13: // SQLITE_FULL
        return QStringLiteral("Discul este plin.");
    case 14: // SQLITE_CANTOPEN
        return QStringLiteral("Fisierul bazei de date nu poate fi deschis.");
    case 18: // SQLITE_TOOBIG
        return QStringLiteral("O valoare este prea mare pentru baza de date.");
    case 20: // SQLITE_MISMATCH
        return kWordsWrongForm;
    case 23: // SQLITE_AUTH
        return kWordsRights;
    case 26: // SQLITE_NOTADB
        return QStringLiteral("Fisierul nu este o baza de date a programului sau este deteriorat.");
    // Code 1 covers a missing table as well as a syntax error, and only the text tells them apart.
    case 1: // SQLITE_ERROR: the statement itself
        if (text.contains(QLatin1String("no such table")) || text.contains(QLatin1String("no such column"))
            || text.contains(QLatin1String("no such function")))
            return kWordsMissing;
        return kWordsStatement;
    default:
        return kWordsAnyOther;
    }
}

} // namespace

// The driver's text plays no part for PostgreSQL, whose codes are specific enough on their own.
QString failureInWords(Engine engine, const QString& nativeCode, const QString& driverText)
{
    return engine == Engine::Postgres ? postgresWords(nativeCode) : sqliteWords(nativeCode, driverText);
}

// The detail is settled before the words are chosen, because the SQLite lookup may search it for
// the constraint's name. The same trimmed text then goes both into the message and into detail().
DbError DbError::fromDriver(Engine engine, const QSqlError& error)
{
    // The database's own text is preferred; the combined text of the QSqlError serves only when
    // that is blank.
    QString detail = error.databaseText().trimmed();
    if (detail.isEmpty())
        detail = error.text().trimmed();
    // An empty code alone is not enough for the connection sentence: the error type must agree. A
    // connection failure that does carry a code, such as SQLite's 14, still gets the more precise
    // sentence of its lookup.
    const QString code = error.nativeErrorCode();
    // A connection the server refused at once (PostgreSQL gives no code then) says so.
    const QString words = code.isEmpty() && error.type() == QSqlError::ConnectionError
        ? QStringLiteral("Legatura cu baza de date nu a putut fi facuta.")
        : failureInWords(engine, code, detail);
    DbError e(words + QStringLiteral("\r\nMesajul serverului: ") + detail, code);
    e.setDetail(detail);
    return e;
}

// The singular has its own wording, so 1 is answered before the rule on the last two digits, which
// would otherwise take it.
QString secondsInWords(int seconds)
{
    if (seconds == 1)
        return QStringLiteral("o secunda");
    // Romanian puts "de" between a number and its noun, but for one whose last two digits are 01 to 19.
    const int lastTwo = seconds % 100;
    // Only the last two digits count: 119 gives 19 and "119 secunde", while 120 gives 20 and "120
    // de secunde". Zero also takes "de".
    if (seconds != 0 && (lastTwo >= 1 && lastTwo <= 19))
        return QStringLiteral("%1 secunde").arg(seconds);
    return QStringLiteral("%1 de secunde").arg(seconds);
}

// Keeps the code of the last error, so a caller that tests nativeCode() sees the same value as
// before the message was replaced.
DbError lockWaitRefusal(const QString& what, int seconds, const DbError& last)
{
    // setDetail() is protected, so a free function reaches it only through a derived class. The
    // result is returned as a plain DbError, which loses nothing: Refusal adds no fields, and
    // message, code and detail all live in the base.
    class Refusal : public DbError {
    public:
        Refusal(const QString& message, const DbError& last) : DbError(message, last.nativeCode())
        {
            setDetail(last.detail());
        }
    };
    // Both placeholders are filled by one arg() call, so a "%1" inside `what` is not taken for a
    // placeholder. The server's text is appended afterwards for the same reason, and its line is
    // left out when there is none.
    return Refusal(QStringLiteral("Alt utilizator lucreaza de peste %1 la %2, asa ca operatia nu a fost facuta. "
                                  "Incercati din nou peste putin timp.")
                           .arg(secondsInWords(seconds), what)
                       + (last.detail().isEmpty() ? QString()
                                                  : QStringLiteral("\r\nMesajul serverului: ") + last.detail()),
                   last);
}

} // namespace tarvix::db
