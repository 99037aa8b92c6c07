/*
 * Encrypts one short text into a single RSA block and returns it as Base64. rsaEncode supplies the
 * built-in key; encodeWith turns the text into bytes with encodeUnits, checks the length, loads
 * the key and encrypts. Failures return no value instead of throwing, and the OpenSSL objects sit
 * in owning pointers, so early returns release them too.
 */
#include "rsaencode.h"

#include <QLoggingCategory>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

Q_LOGGING_CATEGORY(lcRsa, "mattress.rsa")

namespace {

// OpenSSL objects must go back through their own free functions, not delete, so each owning
// pointer gets a matching deleter.
struct PkeyFree
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct CtxFree
{
    void operator()(EVP_PKEY_CTX *ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct BioFree
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};

std::unique_ptr<EVP_PKEY, PkeyFree> readPublicKey(const QByteArray &pem)
{
    // The memory BIO reads the bytes in place without copying them, so pem has to outlive it.
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio)
        return nullptr;
    return std::unique_ptr<EVP_PKEY, PkeyFree>(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
}

} // namespace

QByteArray RsaEncode::builtInKey()
{
    static const QByteArray pem = QByteArray(
#include "rsapublickey.inc"
    );
    return pem;
}

QByteArray RsaEncode::encodeUnits(const QString &text)
{
    QByteArray out;
    // Three bytes is the most that one unit can produce.
    out.reserve(text.size() * 3);
    for (const QChar unit : text) {
        const char16_t c = unit.unicode();
        // U+00E9 takes the two-byte form C3 A9, and U+4E2D the three-byte form E4 B8 AD.
        if (c < 0x80) {
            out.append(static_cast<char>(c));
        } else if (c < 0x800) {
            out.append(static_cast<char>(0xC0 | (c >> 6)));
            out.append(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.append(static_cast<char>(0xE0 | (c >> 12)));
            out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.append(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::optional<QString> RsaEncode::rsaEncode(const QString &text)
{
    return encodeWith(text, builtInKey());
}

std::optional<QString> RsaEncode::encodeWith(const QString &text, const QByteArray &publicKeyPem)
{
    const QByteArray plain = encodeUnits(text);
    // The limit counts encoded bytes, not characters: 245 ASCII letters fit, but only 81
    // characters of three bytes each.
    if (plain.size() > MaxPlainBytes)
        return std::nullopt;

    const auto key = readPublicKey(publicKeyPem);
    if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA ||
        EVP_PKEY_get_size(key.get()) != BlockBytes) {
        qCWarning(lcRsa) << "the service public key is not a 2048-bit RSA key";
        return std::nullopt;
    }
    std::unique_ptr<EVP_PKEY_CTX, CtxFree> ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    // The order is fixed: padding can be set only on a context already initialised for encryption.
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0) {
        qCWarning(lcRsa) << "could not prepare the encryption";
        return std::nullopt;
    }
    // The padding bytes come from OpenSSL's own generator (seeded from the system), so two
    // encryptions of the same text differ.
    QByteArray cipher(BlockBytes, '\0');
    // Goes in as the buffer's capacity and comes back as the number of bytes written, which must
    // be one full block.
    size_t length = static_cast<size_t>(cipher.size());
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char *>(cipher.data()), &length,
                         reinterpret_cast<const unsigned char *>(plain.constData()),
                         static_cast<size_t>(plain.size())) <= 0 ||
        length != static_cast<size_t>(BlockBytes)) {
        qCWarning(lcRsa) << "encryption failed";
        return std::nullopt;
    }
    return QString::fromLatin1(cipher.toBase64());
}
