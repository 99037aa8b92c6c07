/*
 * Reads a reply object into an Envelope and builds the failure values a request's future can end
 * with. ServiceClient settles its promises with what these factories return, and failureOf() turns
 * a caught exception back into the same type, so one kind of failure reaches the caller.
 */
#include "envelope.h"

#include "servicefuture.h"

bool Envelope::codeIs(int value) const
{
    if (code.isDouble())
        return code.toDouble() == value;
    // The text must be the plain decimal form: "401" matches 401, while "0401" and "401.0" do not.
    if (code.isString())
        return code.toString() == QString::number(value);
    return false;
}

bool Envelope::codeIs(const QString &value) const
{
    if (code.isString())
        return code.toString() == value;
    if (code.isDouble()) {
        bool ok = false;
        // Text that is no number clears ok, so "ok" cannot match a numeric code 0 through the
        // failed conversion.
        const double wanted = value.toDouble(&ok);
        return ok && code.toDouble() == wanted;
    }
    return false;
}

Envelope Envelope::fromJson(const QJsonObject &object)
{
    Envelope e;
    e.code = object.value(QStringLiteral("code"));
    e.message = object.value(QStringLiteral("message")).toString();
    e.data = object.value(QStringLiteral("data"));
    e.raw = object;
    return e;
}

ServiceFailure ServiceFailure::fromEnvelope(const Envelope &envelope)
{
    ServiceFailure f;
    f.m_kind = EnvelopeFailure;
    f.m_envelope = envelope;
    return f;
}

ServiceFailure ServiceFailure::transport(const QString &text, int httpStatus, const QJsonObject &body)
{
    ServiceFailure f;
    f.m_kind = TransportFailure;
    f.m_text = text;
    f.m_httpStatus = httpStatus;
    f.m_body = body;
    return f;
}

ServiceFailure ServiceFailure::canceled()
{
    ServiceFailure f = transport(QStringLiteral("canceled"));
    f.m_canceled = true;
    return f;
}

ServiceFailure ServiceFuture::failureOf(const std::exception_ptr &error)
{
    // A null pointer throws nothing and falls through to the last return. ServiceFailure is caught
    // before std::exception, its base through QException; the other order would lose the kind,
    // status and canceled flag.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ServiceFailure &failure) {
        return failure;
    } catch (const std::exception &other) {
        return ServiceFailure::transport(QString::fromLocal8Bit(other.what()));
    } catch (...) {
    }
    return ServiceFailure::transport(QStringLiteral("unknown failure"));
}
