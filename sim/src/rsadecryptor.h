#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

typedef struct evp_pkey_st EVP_PKEY;

namespace sim {

/// @brief RSA decryption with PKCS #1 v1.5 padding (OpenSSL 3 EVP) under one private key.
class RsaDecryptor
{
  public:
    /// Reads a PEM private key; on failure isValid() is false and errorString() says why.
    explicit RsaDecryptor(const QString &pemFile);
    ~RsaDecryptor();
    RsaDecryptor(const RsaDecryptor &) = delete;
    RsaDecryptor &operator=(const RsaDecryptor &) = delete;

    bool isValid() const { return m_key != nullptr; }
    QString errorString() const { return m_error; }
    /// Size of a ciphertext in bytes (256 for a 2048-bit key).
    int blockSize() const;

    /// The plaintext, or nothing when @p ciphertext is not a valid encryption under this key.
    std::optional<QByteArray> decrypt(const QByteArray &ciphertext) const;

  private:
    struct KeyDeleter
    {
        void operator()(EVP_PKEY *key) const;
    };
    std::unique_ptr<EVP_PKEY, KeyDeleter> m_key;
    QString m_error;
};

} // namespace sim
