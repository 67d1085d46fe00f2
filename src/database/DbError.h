#pragma once

#include "Engine.h"

#include <QString>
#include <stdexcept>

class QSqlError;

namespace tarvix::db {

// A failed database operation. The program's own refusals carry their message as written; a
// failure the engine reported (fromDriver) says in Romanian what failed, with the driver's own
// text on the line below.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& nativeCode = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_nativeCode(nativeCode) {}

    // The one wrapper around the driver's errors (a statement, a connection, a commit):
    // "<what failed, in words>" CR LF "Mesajul serverului: <the driver's text>".
    static DbError fromDriver(Engine engine, const QSqlError& error);

    const QString& message() const { return m_message; }
    // The server's own error code (SQLSTATE on PostgreSQL, the result code on SQLite).
    const QString& nativeCode() const { return m_nativeCode; }
    // The driver's own text of a failure it reported; empty for the program's own refusals.
    const QString& detail() const { return m_detail; }

protected:
    // For an error made from another one that the driver reported.
    void setDetail(const QString& detail) { m_detail = detail; }

private:
    QString m_message;
    QString m_nativeCode;
    QString m_detail;
};

// A number of seconds as a message says it: "o secunda", "5 secunde", "30 de secunde".
QString secondsInWords(int seconds);

// The refusal of a statement that waited `seconds` (the connection's lock wait) for a lock that
// another user holds on `what` (a noun phrase: "numarul declaratiei vamale 10 din 05.02.2024"),
// with the server's own text of `last` below; its code is the one of `last`.
DbError lockWaitRefusal(const QString& what, int seconds, const DbError& last);

// What failed, in words, for an error code of the engine (and, for SQLite's plain codes, the
// driver's text, which names the constraint kind).
QString failureInWords(Engine engine, const QString& nativeCode, const QString& driverText);

} // namespace tarvix::db
