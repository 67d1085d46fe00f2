#include "ScramVerifier.h"

#include "Pbkdf2.h"
#include "SaslPrep.h"

#include "database/DbError.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace tarvix::db {

QString ScramVerifier::build(const QString& password)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return build(password, salt);
}

QString ScramVerifier::build(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray salted = Pbkdf2::sha256(SaslPrep::prepare(password), salt, iterations, 32);
    const QByteArray clientKey =
        QMessageAuthenticationCode::hash(QByteArrayLiteral("Client Key"), salted, QCryptographicHash::Sha256);
    const QByteArray storedKey = QCryptographicHash::hash(clientKey, QCryptographicHash::Sha256);
    const QByteArray serverKey =
        QMessageAuthenticationCode::hash(QByteArrayLiteral("Server Key"), salted, QCryptographicHash::Sha256);
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(storedKey.toBase64()),
             QString::fromLatin1(serverKey.toBase64()));
}

QString ScramVerifier::sqlLiteral(const QString& password)
{
    static const QRegularExpression form(
        QStringLiteral("^SCRAM-SHA-256\\$[0-9]+:[A-Za-z0-9+/=]+\\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$"));
    const QString verifier = build(password);
    if (!form.match(verifier).hasMatch())
        throw DbError(QStringLiteral("Parola nu a putut fi pregatita pentru server."));
    return QLatin1Char('\'') + verifier + QLatin1Char('\'');
}

} // namespace tarvix::db
