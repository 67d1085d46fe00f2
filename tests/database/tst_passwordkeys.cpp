#include "database/Pbkdf2.h"
#include "database/SaslPrep.h"
#include "database/ScramVerifier.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QTest>

using namespace tarvix;
using db::Pbkdf2;
using db::SaslPrep;
using db::ScramVerifier;

namespace {

QByteArray hmac(const QByteArray& key, const QByteArray& message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

QByteArray exclusiveOr(QByteArray a, const QByteArray& b)
{
    for (qsizetype i = 0; i < a.size(); ++i)
        a[i] = char(a.at(i) ^ b.at(i));
    return a;
}

} // namespace

// The password keys checked against the published examples of their standards: PBKDF2 with
// HMAC-SHA-256 (RFC 7914), the SCRAM-SHA-256 exchange (RFC 7677) and SASLprep (RFC 4013).
class TestPasswordKeys : public QObject {
    Q_OBJECT

private slots:
    void pbkdf2_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("one round") << QByteArray("passwd") << QByteArray("salt") << 1
                                   << QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                                          "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
        QTest::newRow("80000 rounds") << QByteArray("Password") << QByteArray("NaCl") << 80000
                                      << QByteArray::fromHex("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                                                             "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    }

    void pbkdf2()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, key);
        QCOMPARE(Pbkdf2::sha256(password, salt, iterations, int(key.size())).toHex(), key.toHex());
    }

    // The verifier stored for a password answers the published exchange as the server does: the
    // client's proof, undone with the stored key, gives a client key that hashes to it, and the
    // server key signs the exchange with the published signature.
    void scramExchange_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("storedKey");
        QTest::addColumn<QByteArray>("serverKey");
        QTest::addColumn<QByteArray>("authMessage");
        QTest::addColumn<QByteArray>("clientProof");
        QTest::addColumn<QByteArray>("serverSignature");
        QTest::newRow("user pencil")
            << QStringLiteral("pencil") << QByteArray("W22ZaJ0SNY7soEsUEjb6gQ==") << 4096
            << QByteArray("WG5d8oPm3OtcPnkdi4Uo7BkeZkBFzpcXkuLmtbsT4qY=")
            << QByteArray("wfPLwcE6nTWhTAmQ7tl2KeoiWGPlZqQxSrmfPwDl2dU=")
            << QByteArray("n=user,r=rOprNGfwEbeRWgbNEkqO,"
                          "r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0,s=W22ZaJ0SNY7soEsUEjb6gQ==,i=4096,"
                          "c=biws,r=rOprNGfwEbeRWgbNEkqO%hvYDpWUa2RaTCAfuxFIlj)hNlF$k0")
            << QByteArray("dHzbZapWIk4jUhN+Ute9ytag9zjfMHgsqmmiz7AndVQ=")
            << QByteArray("6rriTRBi23WpRR/wtup+mMhUZUn/dB5nLTJRsjl95G4=");
    }

    void scramExchange()
    {
        QFETCH(QString, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, storedKey);
        QFETCH(QByteArray, serverKey);
        QFETCH(QByteArray, authMessage);
        QFETCH(QByteArray, clientProof);
        QFETCH(QByteArray, serverSignature);

        const QString verifier = ScramVerifier::build(password, QByteArray::fromBase64(salt), iterations);
        QCOMPARE(verifier, QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
                               .arg(iterations)
                               .arg(QString::fromLatin1(salt), QString::fromLatin1(storedKey),
                                    QString::fromLatin1(serverKey)));

        const QByteArray stored = QByteArray::fromBase64(storedKey);
        const QByteArray clientKey = exclusiveOr(QByteArray::fromBase64(clientProof), hmac(stored, authMessage));
        QCOMPARE(QCryptographicHash::hash(clientKey, QCryptographicHash::Sha256).toBase64(), storedKey);
        QCOMPARE(hmac(QByteArray::fromBase64(serverKey), authMessage).toBase64(), serverSignature);
    }

    void saslPrep_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("prepared");
        QTest::newRow("soft hyphen mapped to nothing") << QStringLiteral("I\u00ADX") << false << QStringLiteral("IX");
        QTest::newRow("no transformation") << QStringLiteral("user") << false << QStringLiteral("user");
        QTest::newRow("case preserved") << QStringLiteral("USER") << false << QStringLiteral("USER");
        QTest::newRow("ordinal indicator to a") << QStringLiteral("\u00AA") << false << QStringLiteral("a");
        QTest::newRow("roman numeral nine to IX") << QStringLiteral("\u2168") << false << QStringLiteral("IX");
        QTest::newRow("non-ASCII space to a blank") << QStringLiteral("a\u3000b") << false << QStringLiteral("a b");
        QTest::newRow("control character refused") << QStringLiteral("\u0007") << true << QString();
        QTest::newRow("right-to-left not at the end refused") << QStringLiteral("\u0627\u0031") << true << QString();
        QTest::newRow("right-to-left at both ends") << QStringLiteral("\u0627\u0031\u0628") << false
                                                    << QStringLiteral("\u0627\u0031\u0628");
    }

    // A refused password is used as its own UTF-8 bytes; an ASCII one always is.
    void saslPrep()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QFETCH(QString, prepared);
        const std::optional<QString> normalised = SaslPrep::normalise(text);
        QCOMPARE(!normalised.has_value(), refused);
        if (refused) {
            QCOMPARE(SaslPrep::prepare(text), text.toUtf8());
            return;
        }
        QCOMPARE(*normalised, prepared);
        QCOMPARE(SaslPrep::prepare(text), prepared.toUtf8());
        QCOMPARE(ScramVerifier::build(text, QByteArray("salt"), 1), ScramVerifier::build(prepared, QByteArray("salt"), 1));
    }
};

QTEST_GUILESS_MAIN(TestPasswordKeys)
#include "tst_passwordkeys.moc"
