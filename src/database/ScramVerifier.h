#pragma once

#include <QByteArray>
#include <QString>

namespace tarvix::db {

// The SCRAM-SHA-256 verifier of a password, in the form the PostgreSQL server stores
// ("SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>"). A login's password is sent
// to the server only as this verifier: the password itself never appears in SQL text or in
// the server's statement log, and the verifier holds only base64 letters, digits and "$:+/=".
class ScramVerifier {
public:
    static constexpr int Iterations = 4096;

    static QString build(const QString& password);
    // With a given salt: the same password and salt always give the same verifier.
    static QString build(const QString& password, const QByteArray& salt, int iterations = Iterations);
    // A fresh verifier as an SQL string literal, for the PASSWORD clause of a role statement
    // (which takes no bound parameters). Its form is checked first; throws db::DbError if it
    // were ever anything else.
    static QString sqlLiteral(const QString& password);
};

} // namespace tarvix::db
