#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvix::db {

// The password preparation of SCRAM logins (SASLprep): the bytes from which the server and
// its clients derive a password's keys. A plain ASCII password is used as it is; any other is
// mapped and normalised (NFKC, Unicode 3.2); one holding a character that SASLprep forbids is
// used as its raw UTF-8 bytes, as the server's own client library does.
class SaslPrep {
public:
    static QByteArray prepare(const QString& password);
    // The SASLprep form of a text: spaces mapped to a blank, the characters mapped to nothing
    // dropped, NFKC (Unicode 3.2); nothing when the result holds a forbidden or unassigned
    // character or mixes writing directions the way SASLprep refuses.
    static std::optional<QString> normalise(const QString& text);
};

} // namespace tarvix::db
