/*
 * Offers FormatTime and CommonFunction to QML as one object. Its methods forward their arguments
 * unchanged, except that the two parse methods choose the picker form and copyText turns a future
 * into a plain bool. The notifier is the only state, and copyText is its only user; the guarded
 * pointer becomes null when the notifier is deleted, and copying then goes on without a toast.
 */
#include "formatsingleton.h"

#include "appcontext.h"
#include "commonfunction.h"
#include "formattime.h"
#include "notifier.h"

#include <QJSEngine>

FormatSingleton::FormatSingleton(Notifier *notifier, QObject *parent) : QObject(parent), m_notifier(notifier)
{
}

FormatSingleton *FormatSingleton::create(QQmlEngine *, QJSEngine *engine)
{
    // An engine without a load (a bare test engine) gets helpers of its own, owned by the engine.
    if (auto *helpers = AppContext::handOut(engine, &AppContext::format))
        return helpers;
    // With no notifier, copyText still copies and returns its outcome but shows no toast.
    return new FormatSingleton(nullptr);
}

QDateTime FormatSingleton::parseDate(const QString &text) const
{
    // The flag selects the day-only form, so a text that also carries a time gives an invalid date
    // here.
    return FormatTime::parsePickerText(text, false);
}

QDateTime FormatSingleton::parseDateTime(const QString &text) const
{
    return FormatTime::parsePickerText(text, true);
}

QString FormatSingleton::formatPattern(const QDateTime &date, const QString &pattern) const
{
    return FormatTime::formatPattern(date, pattern);
}

int FormatSingleton::weekOfYear(const QDateTime &date) const
{
    return FormatTime::weekOfYear(date);
}

QString FormatSingleton::greeting(const QDateTime &date) const
{
    return FormatTime::greetingForHour(date);
}

QString FormatSingleton::percentFormat(const QVariant &row, const QVariant &column,
                                       const QVariant &value) const
{
    return CommonFunction::percentFormat(row, column, value);
}

QString FormatSingleton::dateFormatYMD(const QVariant &row, const QVariant &column,
                                       const QVariant &value) const
{
    return CommonFunction::dateFormatYMD(row, column, value);
}

QString FormatSingleton::dateFormatYMDHMS(const QVariant &row, const QVariant &column,
                                          const QVariant &value) const
{
    return CommonFunction::dateFormatYMDHMS(row, column, value);
}

QString FormatSingleton::dateFormatHMS(const QVariant &row, const QVariant &column,
                                       const QVariant &value) const
{
    return CommonFunction::dateFormatHMS(row, column, value);
}

QString FormatSingleton::scaleFormat(const QString &text, int digits) const
{
    return CommonFunction::scaleFormat(text, digits);
}

QString FormatSingleton::scale2Format(const QString &text) const
{
    return CommonFunction::scale2Format(text);
}

bool FormatSingleton::copyText(const QString &text)
{
    QFuture<QString> copied = CommonFunction::copyText(text, m_notifier);
    // The copy completes before copyText returns; only its outcome is left to read.
    try {
        // waitForFinished rethrows an exception stored in the future, so a failed copy leaves the
        // try block at this point.
        copied.waitForFinished();
        return copied.resultCount() > 0;
    } catch (const QException &) {
        // ClipboardFailure derives from QException, so a missing clipboard and a refused text both
        // end here. Any error toast has already been shown by copyTextTo.
        return false;
    }
}
