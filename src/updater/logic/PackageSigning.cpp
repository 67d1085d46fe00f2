/*
 * Makes Ed25519 key pairs, signs bytes and checks signatures through OpenSSL's EVP functions. Keys
 * and signatures go in and out as raw bytes, while the OpenSSL objects stay inside each call.
 * Making keys and signing throw when a step fails; verifySignature answers false instead, so its
 * caller has one outcome to refuse.
 */
#include "PackageSigning.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#ifndef TARVIX_RELEASE_PUBLIC_KEY
#define TARVIX_RELEASE_PUBLIC_KEY ""
#endif

namespace tarvix::updater {

namespace {

constexpr int keySize = 32;
constexpr int signatureSize = 64;

// These deleters let the smart pointers release OpenSSL's objects on each way out, throws
// included.
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct KeyContextFree {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

const unsigned char* bytes(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

} // namespace

SigningKeyPair generateSigningKeyPair()
{
    std::unique_ptr<EVP_PKEY_CTX, KeyContextFree> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY* raw = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1)
        throw std::runtime_error("Ed25519 key generation failed");
    // Key generation hands over a raw pointer that the caller must free, so it is given an owner
    // before the exports below can throw.
    const Key key(raw);
    SigningKeyPair pair;
    // Goes in as the room in the buffer and comes back as the bytes written. Both keys take 32, so
    // it still fits the second call.
    size_t length = keySize;
    pair.privateKey.resize(keySize);
    pair.publicKey.resize(keySize);
    if (EVP_PKEY_get_raw_private_key(key.get(), reinterpret_cast<unsigned char*>(pair.privateKey.data()), &length) != 1
        || EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(pair.publicKey.data()), &length) != 1)
        throw std::runtime_error("Ed25519 key export failed");
    return pair;
}

QByteArray signData(const QByteArray& privateKey, const QByteArray& data)
{
    const Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytes(privateKey), size_t(privateKey.size())));
    const Context ctx(EVP_MD_CTX_new());
    QByteArray signature(signatureSize, '\0');
    size_t length = signatureSize;
    // The null tests come first, so OpenSSL is not handed a missing key or context. No digest is
    // named because Ed25519 does its own hashing, and for the same reason the data is signed in a
    // single call.
    if (!key || !ctx || privateKey.size() != keySize
        || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1
        || EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length, bytes(data),
                          size_t(data.size())) != 1)
        throw std::runtime_error("Ed25519 signing failed");
    return signature;
}

bool verifySignature(const QByteArray& publicKey, const QByteArray& data, const QByteArray& signature)
{
    // Checked first because the calls below pass the fixed sizes, and a shorter array would be
    // read past its end.
    if (publicKey.size() != keySize || signature.size() != signatureSize)
        return false;
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(publicKey), keySize));
    const Context ctx(EVP_MD_CTX_new());
    // OpenSSL can return a negative value on an error, which would count as true by itself; only 1
    // means a match.
    return key && ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1
           && EVP_DigestVerify(ctx.get(), bytes(signature), signatureSize, bytes(data), size_t(data.size())) == 1;
}

QByteArray releasePublicKey()
{
    const QByteArray key = QByteArray::fromHex(QByteArrayLiteral(TARVIX_RELEASE_PUBLIC_KEY));
    // A key that does not decode to 32 bytes is treated as none at all, and verifyAndStage then
    // says that the updater has no key.
    return key.size() == keySize ? key : QByteArray();
}

} // namespace tarvix::updater
