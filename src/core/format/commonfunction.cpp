/*
 * Turns loosely typed table values into cell text, scales number texts and copies text to the
 * clipboard. The date and percent formatters send blank values to "-" first; the two calendar
 * formatters then read the rest through toDateTime and leave the layout to FormatTime. copyText
 * only picks the clipboard, while copyTextTo does the copy, shows the toast and completes the
 * future before it returns.
 */
#include "commonfunction.h"

#include "clipboardfailure.h"
#include "formattexts.h"
#include "formattime.h"
#include "notifier.h"
#include "rsaencode.h"
#include "variantnumber.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QPromise>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

/// Numbers as a script engine writes them: shortest round-trip form, no trailing ".0".
QString numberText(double number)
{
    // QString::number would write "nan" and "inf", so the script spellings are given by hand.
    if (std::isnan(number))
        return QStringLiteral("NaN");
    if (std::isinf(number))
        return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// Numbers go through numberText, so 12.0 reads "12"; other types use the variant's own text
// conversion.
QString valueText(const QVariant &value)
{
    if (isNumericVariant(value))
        return numberText(value.toDouble());
    return value.toString();
}

QString dateCell(const QVariant &value, const QString &pattern)
{
    // Without this check the number 0 would be shown as the date of the epoch.
    if (CommonFunction::isBlank(value))
        return QStringLiteral("-");
    return FormatTime::formatPattern(CommonFunction::toDateTime(value), pattern);
}

} // namespace

bool CommonFunction::isBlank(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (isNumericVariant(value)) {
        const double number = value.toDouble();
        return number == 0.0 || std::isnan(number);
    }
    if (value.typeId() == QMetaType::Bool)
        return !value.toBool();
    // A text that gets here is blank only when it has no characters; a single space already makes
    // it a value.
    if (value.typeId() == QMetaType::QString)
        return value.toString().isEmpty();
    return false;
}

QDateTime CommonFunction::toDateTime(const QVariant &value)
{
    // The cast to whole milliseconds drops any fraction.
    if (isNumericVariant(value))
        return QDateTime::fromMSecsSinceEpoch(qint64(value.toDouble())).toLocalTime();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toLocalTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));

    const QString text = value.toString().trimmed();
    // ISO texts with an offset name their instant; without one they are local time.
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        const QString forms[] = {
            QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy/MM/dd HH:mm:ss"),
            QStringLiteral("yyyy-MM-dd HH:mm"),    QStringLiteral("yyyy/MM/dd HH:mm"),
            QStringLiteral("yyyy/MM/dd"),          QStringLiteral("yyyy-MM-dd"),
        };
        // Each form has to match the whole text, so a text without seconds fails the first two and
        // can only match a later one.
        for (const QString &form : forms) {
            parsed = QDateTime::fromString(text, form);
            if (parsed.isValid())
                break;
        }
    }
    return parsed.isValid() ? parsed.toLocalTime() : QDateTime();
}

// Appends the sign without scaling: 12.5 gives "12.5%", while 0 counts as blank and gives "-".
QString CommonFunction::percentFormat(const QVariant &, const QVariant &, const QVariant &value)
{
    return isBlank(value) ? QStringLiteral("-") : valueText(value) + QLatin1Char('%');
}

QString CommonFunction::dateFormatYMD(const QVariant &, const QVariant &, const QVariant &value)
{
    return dateCell(value, QStringLiteral("YYYY-mm-dd"));
}

QString CommonFunction::dateFormatYMDHMS(const QVariant &, const QVariant &, const QVariant &value)
{
    return dateCell(value, QStringLiteral("YYYY-mm-dd HH:MM:SS"));
}

QString CommonFunction::dateFormatHMS(const QVariant &row, const QVariant &, const QVariant &value)
{
    if (isBlank(value))
        return QStringLiteral("-");
    double seconds = 0;
    // A numeric value wins over the row. If neither is numeric, seconds stays 0 and the cell shows
    // the epoch's local time of day.
    if (isNumericVariant(value))
        seconds = value.toDouble();
    else if (isNumericVariant(row))
        seconds = row.toDouble();
    // Unlike toDateTime, this takes seconds, hence the factor of 1000. The moment is built in UTC
    // and formatPattern moves it to local time: 3661 is 01:01:01 in UTC and reads "09:01:01" at
    // UTC+8.
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), Qt::UTC);
    return FormatTime::formatPattern(moment, QStringLiteral("HH:MM:SS"));
}

QString CommonFunction::scaleFormat(const QString &text, int digits)
{
    // Takes the number at the start and ignores what follows: "12.5 kg" with two digits gives
    // "12.50", ".5" gives "0.50", and "abc" has no match and gives "NaN".
    static const QRegularExpression leadingNumber(
        QStringLiteral(R"(^\s*[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    if (!match.hasMatch())
        return QStringLiteral("NaN");
    // strtod, not QString::toDouble: out-of-range numbers must become infinities, not failures.
    const QByteArray number = match.captured(0).trimmed().toLatin1();
    const double value = std::strtod(number.constData(), nullptr);
    if (std::isinf(value))
        return numberText(value);
    // Digit counts below 0 act as 0 and counts above 100 act as 100.
    return QString::number(value, 'f', std::clamp(digits, 0, 100));
}

QString CommonFunction::scale2Format(const QString &text)
{
    return scaleFormat(text, 2);
}

QFuture<QString> CommonFunction::copyText(const QString &text, Notifier *notifier)
{
    // The clipboard belongs to QGuiApplication, so with no application object, or one without a
    // GUI, a null clipboard is passed on and copyTextTo reports the failure.
    return copyTextTo(qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                          ? QGuiApplication::clipboard()
                          : nullptr,
                      text, notifier);
}

QFuture<QString> CommonFunction::copyTextTo(QClipboard *clipboard, const QString &text, Notifier *notifier)
{
    QPromise<QString> promise;
    QFuture<QString> future = promise.future();
    promise.start();
    QString failure;
    if (!clipboard) {
        failure = QStringLiteral("no clipboard available");
    } else {
        clipboard->setText(text, QClipboard::Clipboard);
        // The platform gives no status for setText; reading back is the only way to know.
        if (clipboard->text(QClipboard::Clipboard) != text)
            failure = QStringLiteral("the clipboard did not take the text");
    }
    // An empty failure text means the copy was taken. Each branch shows at most one toast, and
    // none without a notifier, then stores either the result or the exception.
    if (failure.isEmpty()) {
        if (notifier)
            notifier->success(FormatTexts::copySucceeded());
        promise.addResult(text);
    } else {
        if (notifier)
            notifier->error(FormatTexts::copyFailed());
        promise.setException(ClipboardFailure(failure));
    }
    // A QPromise destroyed before it is finished cancels its future, so this has to come before
    // the return.
    promise.finish();
    return future;
}

std::optional<QString> CommonFunction::rsaEncode(const QString &text)
{
    return RsaEncode::rsaEncode(text);
}
