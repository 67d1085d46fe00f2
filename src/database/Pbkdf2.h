#pragma once

#include <QByteArray>

namespace tarvix::db {

// PBKDF2 with HMAC-SHA-256: a key stretched from a secret and a salt by many hash rounds.
// Used for the access code kept in the settings and for the server's password verifiers.
class Pbkdf2 {
public:
    static QByteArray sha256(const QByteArray& secret, const QByteArray& salt, int iterations, int length = 32);
};

} // namespace tarvix::db
