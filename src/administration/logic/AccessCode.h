#pragma once

#include <QString>

namespace tarvix::settings {
class SettingsStore;
}

namespace tarvix::admin {

// The access code of the batch recalculation ("Calculeaza Toate"), kept in the setting
// RecalculateAllAccessCode of group Diverse as a salted PBKDF2 hash:
//   pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
// An installation that has not set its own code uses the default code, whose hash is built
// in. A value that is not in the hash form is an eight-digit code set by hand: it is compared
// as it stands and, once it has matched, rewritten as a hash.
class AccessCode {
public:
    static QString settingName() { return QStringLiteral("RecalculateAllAccessCode"); }
    static QString settingKey();

    // The salted hash of a code (a fresh random salt each time).
    static QString hash(const QString& code);
    // Exact, case-sensitive comparison of a typed code with a stored value.
    static bool matches(const QString& typed, const QString& stored);

    // True when the typed code is the installation's code.
    static bool verify(const QString& typed, const settings::SettingsStore& store);
    // Sets the installation's code (stored as its hash).
    static void store(const QString& code, const settings::SettingsStore& store);
};

} // namespace tarvix::admin
