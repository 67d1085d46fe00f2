#include "Pbkdf2.h"

#include <QMessageAuthenticationCode>

namespace tarvix::db {

QByteArray Pbkdf2::sha256(const QByteArray& secret, const QByteArray& salt, int iterations, int length)
{
    QByteArray key;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, secret);
    for (quint32 block = 1; key.size() < length; ++block) {
        QByteArray first = salt;
        first.append(char((block >> 24) & 0xFF)).append(char((block >> 16) & 0xFF));
        first.append(char((block >> 8) & 0xFF)).append(char(block & 0xFF));
        mac.reset();
        mac.addData(first);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int j = 0; j < t.size(); ++j)
                t[j] = char(t.at(j) ^ u.at(j));
        }
        key.append(t);
    }
    return key.left(length);
}

} // namespace tarvix::db
