/*
 * Loads one RSA private key from a PEM file and decrypts single blocks with it through OpenSSL.
 * The constructor leaves either a key or an error text. Failures clear OpenSSL's error queue, so
 * old entries do not confuse later calls on the same thread.
 */
#include "rsadecryptor.h"

#include <QFile>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace sim {

namespace {

// Lets a unique_ptr free the context on each return path of decrypt.
struct CtxDeleter
{
    void operator()(EVP_PKEY_CTX *ctx) const { EVP_PKEY_CTX_free(ctx); }
};

} // namespace

void RsaDecryptor::KeyDeleter::operator()(EVP_PKEY *key) const
{
    EVP_PKEY_free(key);
}

RsaDecryptor::RsaDecryptor(const QString &pemFile)
{
    QFile file(pemFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read the private key %1: %2").arg(pemFile, file.errorString());
        return;
    }
    const QByteArray pem = file.readAll();
    // The memory BIO reads straight from pem without copying, so pem must live until BIO_free.
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    EVP_PKEY *key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // The null test must come first because the type query needs a key. EVP_PKEY_free accepts
    // null, so one branch serves both cases.
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) {
        EVP_PKEY_free(key);
        ERR_clear_error();
        m_error = QStringLiteral("%1 holds no RSA private key in PEM form").arg(pemFile);
        return;
    }
    m_key.reset(key);
}

RsaDecryptor::~RsaDecryptor() = default;

int RsaDecryptor::blockSize() const
{
    return m_key ? EVP_PKEY_get_size(m_key.get()) : 0;
}

std::optional<QByteArray> RsaDecryptor::decrypt(const QByteArray &ciphertext) const
{
    // An RSA ciphertext is exactly as long as the modulus, 256 bytes for a 2048-bit key.
    if (!m_key || ciphertext.size() != blockSize())
        return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, CtxDeleter> ctx(EVP_PKEY_CTX_new(m_key.get(), nullptr));
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0) {
        ERR_clear_error();
        return std::nullopt;
    }
    // OpenSSL 3.2 and later answer a bad block with random bytes unless implicit rejection is off;
    // older versions do not know the setting and report the error themselves.
    EVP_PKEY_CTX_ctrl_str(ctx.get(), "rsa_pkcs1_implicit_rejection", "0");
    // A refused setting leaves an entry in the error queue; it is dropped because the refusal is
    // expected.
    ERR_clear_error();

    const auto *in = reinterpret_cast<const unsigned char *>(ciphertext.constData());
    size_t size = 0;
    // With no output buffer, this call only reports the largest size the plaintext can need.
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &size, in, size_t(ciphertext.size())) <= 0) {
        ERR_clear_error();
        return std::nullopt;
    }
    QByteArray plain(qsizetype(size), Qt::Uninitialized);
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()), &size, in,
                         size_t(ciphertext.size())) <= 0) {
        ERR_clear_error();
        return std::nullopt;
    }
    // The second call set size to the real length: a 10-byte text under a 2048-bit key shrinks the
    // buffer from 256 to 10 bytes.
    plain.truncate(qsizetype(size));
    return plain;
}

} // namespace sim
