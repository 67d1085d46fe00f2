#pragma once

#include <QByteArray>

namespace tarvix::updater {

// Ed25519 keys and detached signatures, raw as the algorithm defines them: a private key of
// 32 bytes, a public key of 32 bytes, a signature of 64 bytes.
struct SigningKeyPair {
    QByteArray privateKey;
    QByteArray publicKey;
};

// A new key pair (the release's, or a test's).
SigningKeyPair generateSigningKeyPair();
// The detached signature of `data` (throws std::runtime_error on a key that is no Ed25519 key).
QByteArray signData(const QByteArray& privateKey, const QByteArray& data);
// Whether `signature` is the signature of `data` by the holder of `publicKey`. A key or a
// signature of the wrong length is no match.
bool verifySignature(const QByteArray& publicKey, const QByteArray& data, const QByteArray& signature);

// The release public key this updater was built with (the build's TARVIX_RELEASE_PUBLIC_KEY,
// 64 hexadecimal digits); empty when the build was given none, and then no package passes.
QByteArray releasePublicKey();

} // namespace tarvix::updater
