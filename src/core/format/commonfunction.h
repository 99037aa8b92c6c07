#pragma once

#include <QDateTime>
#include <QFuture>
#include <QString>
#include <QVariant>
#include <optional>

class Notifier;
class QClipboard;

/**
 * @brief Table-cell formatters, number scaling and the copy-to-clipboard action shared by the
 * screens. Formatters take (row, column, value) in the order a table's cell formatter gets them.
 */
class CommonFunction
{
  public:
    CommonFunction() = delete;

    /// True for what a cell shows as "-": no value, null, "", 0, NaN or false.
    static bool isBlank(const QVariant &value);
    /// A number or a date text read as a point in time: numbers are milliseconds since the epoch.
    static QDateTime toDateTime(const QVariant &value);

    static QString percentFormat(const QVariant &row, const QVariant &column, const QVariant &value);
    static QString dateFormatYMD(const QVariant &row, const QVariant &column, const QVariant &value);
    static QString dateFormatYMDHMS(const QVariant &row, const QVariant &column, const QVariant &value);
    /// Seconds since the epoch (the value, else a numeric row) as the local time of day "HH:MM:SS".
    static QString dateFormatHMS(const QVariant &row, const QVariant &column, const QVariant &value);

    /// The longest leading decimal number of @p text with exactly @p digits decimals, or "NaN".
    static QString scaleFormat(const QString &text = QStringLiteral("0"), int digits = 4);
    static QString scale2Format(const QString &text = QStringLiteral("0"));

    /**
     * Puts @p text on the system clipboard and shows exactly one toast through @p notifier.
     * The future carries @p text, or fails with a ClipboardFailure when the clipboard is missing
     * or did not take the text.
     */
    static QFuture<QString> copyText(const QString &text, Notifier *notifier);
    /// Base64 of the RSA (PKCS #1 v1.5) encryption of @p text under the service key; no value when
    /// the text does not fit one block.
    static std::optional<QString> rsaEncode(const QString &text);
    /// Same, against a given clipboard (none means no clipboard is available).
    static QFuture<QString> copyTextTo(QClipboard *clipboard, const QString &text, Notifier *notifier);
};
