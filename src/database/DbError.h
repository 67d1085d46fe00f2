#pragma once

#include <QString>
#include <stdexcept>

namespace tarvix::db {

// A failed database operation: the statement's error as the driver reported it.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& nativeCode = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_nativeCode(nativeCode) {}

    const QString& message() const { return m_message; }
    // The server's own error code (SQLSTATE on PostgreSQL, the result code on SQLite).
    const QString& nativeCode() const { return m_nativeCode; }

private:
    QString m_message;
    QString m_nativeCode;
};

} // namespace tarvix::db
