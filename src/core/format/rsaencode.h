#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

/**
 * @brief Encrypts short texts (new passwords) for the service with its RSA public key, so they never
 * travel in clear. PKCS #1 v1.5 encryption padding with random non-zero bytes from OpenSSL's
 * generator; the result is the ciphertext block in standard Base64.
 */
class RsaEncode
{
  public:
    RsaEncode() = delete;

    /// Longest encoded text a 2048-bit block takes (256 bytes less 11 bytes of padding).
    static constexpr int MaxPlainBytes = 245;
    static constexpr int BlockBytes = 256;

    /// @p text encrypted with the built-in service key, in Base64; nothing when it does not fit one
    /// block or the key cannot be used.
    static std::optional<QString> rsaEncode(const QString &text);
    /// The same with the public key given as PEM text (SubjectPublicKeyInfo).
    static std::optional<QString> encodeWith(const QString &text, const QByteArray &publicKeyPem);

    /**
     * @p text as UTF-8 where every UTF-16 unit is encoded on its own: a character outside the basic
     * plane becomes its two surrogate halves of three bytes each. The service decodes the text the
     * same way, so this must not be "corrected" to standard UTF-8.
     */
    static QByteArray encodeUnits(const QString &text);
    /// The built-in service key as PEM text.
    static QByteArray builtInKey();
};
