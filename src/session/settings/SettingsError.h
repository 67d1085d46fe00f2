#pragma once

#include <QString>
#include <stdexcept>

namespace tarvix::settings {

// A settings write that did not land, raised by the checked write so that a caller saving
// what the user typed can tell the user.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace tarvix::settings
