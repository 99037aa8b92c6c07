/*
 * Loads one account record into a form, lets its fields be changed by name, and sends the whole
 * record back. Loading and saving share one busy flag, so while either runs, a further load or
 * save is turned away rather than queued. A finished load replaces the form, clears the error
 * texts and permits saving again; a finished save forbids another until the next load. The field
 * checks run as part of saving and leave their texts in the error properties for the view.
 */
#include "profileeditor.h"

#include "accountservice.h"
#include "notifier.h"
#include "serviceclient.h"
#include "servicefuture.h"
#include "sessionstore.h"
#include "userapi.h"
#include "userareatexts.h"

#include <QJsonValue>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcProfile, "mattress.profile", QtInfoMsg)

namespace {

/// The form before a record has arrived: every field an empty text.
QJsonObject emptyForm()
{
    QJsonObject form;
    // The keys exist from the start, so a view reading the form before the first load gets an
    // empty text rather than an undefined value.
    for (const char *field : {"id", "username", "nickname", "realname", "phone", "email", "sex", "password",
                              "birthday", "remark"})
        form.insert(QLatin1String(field), QString());
    return form;
}

} // namespace

ProfileEditor::ProfileEditor(QObject *parent) : ProfileEditor(Inputs{}, parent) {}

ProfileEditor::ProfileEditor(const Inputs &inputs, QObject *parent)
    : QObject(parent), m_session(inputs.session), m_client(inputs.client), m_notifier(inputs.notifier),
      m_form(emptyForm())
{
}

void ProfileEditor::classBegin() {}

void ProfileEditor::openForSignedInUser()
{
    if (!m_session)
        return;
    const auto info = m_session->get(QLatin1String(AccountService::UserInfoKey));
    // The id stays a JSON value because it may be a number or a text: 42 reaches open() and
    // becomes "42" there. A missing record or a missing userId gives a null value, which ends at
    // the empty-key check in open().
    const QJsonValue id = info ? info->toObject().value(QStringLiteral("userId")) : QJsonValue();
    open(id.toVariant());
}

void ProfileEditor::open(const QVariant &id)
{
    if (!m_client || m_busy)
        return;
    const QString key = id.toString();
    if (key.isEmpty()) {
        qCWarning(lcProfile) << "no account to edit";
        return;
    }
    setBusy(true);
    ServiceFuture::settle(
        UserApi(m_client).getById(key), this,
        [this](const Envelope &envelope) {
            // Busy is cleared before loaded() is emitted, so a handler of that signal can already
            // save or open again.
            setBusy(false);
            m_saved = false;
            // The record is kept whole, keys unknown to the form included, because save() sends
            // m_form as it stands.
            m_form = envelope.data.isObject() ? envelope.data.toObject() : emptyForm();
            // One signal serves all three error texts, so it is emitted once, after the last of
            // them is cleared, and not at all when none was set.
            if (!m_usernameError.isEmpty() || !m_phoneError.isEmpty() || !m_emailError.isEmpty()) {
                m_usernameError.clear();
                m_phoneError.clear();
                m_emailError.clear();
                emit usernameErrorChanged();
            }
            emit formChanged();
            emit loaded();
        },
        // The service client has reported it; the dialog stays closed.
        [this] { setBusy(false); });
}

void ProfileEditor::setField(const QString &name, const QVariant &value)
{
    QJsonValue next = QJsonValue::fromVariant(value);
    // The limit counts UTF-16 units: a remark of 160 keeps its first 150. It is applied before the
    // comparison below, which must see the value that would be stored.
    if (name == QLatin1String("remark") && next.isString())
        next = next.toString().left(RemarkLimit);
    if (!next.isString() && (next.isNull() || next.isUndefined()))
        next = QString(); // the clear buttons empty a field
    // An absent key reads as undefined and so differs from what is stored here: a new name is
    // added to the record. Setting the value already held emits nothing.
    if (m_form.value(name) == next)
        return;
    m_form.insert(name, next);
    emit formChanged();
}

bool ProfileEditor::isPhone(const QString &text)
{
    // An optional plus, one digit, then 2 to 19 digits, blanks or hyphens: "110" and "+86 10-555"
    // pass, "12" is too short. The expression is static so that it is built once.
    static const QRegularExpression form(QStringLiteral("^\\+?[0-9][0-9 \\-]{2,19}$"));
    const QString t = text.trimmed();
    return t.isEmpty() || form.match(t).hasMatch();
}

bool ProfileEditor::isEmail(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
    const QString t = text.trimmed();
    return t.isEmpty() || form.match(t).hasMatch();
}

bool ProfileEditor::validate()
{
    // The user name need not be a text: a number from the service counts as given. A text of
    // blanks alone counts as missing, as do null and an absent key.
    const QJsonValue name = m_form.value(QStringLiteral("username"));
    const bool ok =
        name.isString() ? !name.toString().trimmed().isEmpty() : !(name.isNull() || name.isUndefined());
    const QString error = ok ? QString() : UserAreaTexts::usernameRequired();
    // toString() gives an empty text for a null or absent value, and an empty text passes, so a
    // record without a phone or an e-mail address is accepted.
    const QString phone =
        isPhone(m_form.value(QStringLiteral("phone")).toString()) ? QString() : UserAreaTexts::phoneInvalid();
    const QString email =
        isEmail(m_form.value(QStringLiteral("email")).toString()) ? QString() : UserAreaTexts::emailInvalid();
    if (error != m_usernameError || phone != m_phoneError || email != m_emailError) {
        m_usernameError = error;
        m_phoneError = phone;
        m_emailError = email;
        emit usernameErrorChanged();
    }
    return ok && phone.isEmpty() && email.isEmpty();
}

bool ProfileEditor::save()
{
    // validate() stands last, so the error texts stay as they are when a save could not go out
    // anyway.
    if (!m_client || !m_notifier || m_busy || m_saved || !validate())
        return false;
    setBusy(true);
    // The saved record is announced even when the dialog has gone meanwhile: the toast belongs to
    // the load, not to the editor.
    QPointer<ProfileEditor> self(this);
    // Copied out of the member because the callback may run after the editor is gone, when
    // m_notifier can no longer be read.
    Notifier *notifier = m_notifier;
    ServiceFuture::settle(
        UserApi(m_client).save(m_form, QStringLiteral("PUT")), notifier,
        [self, notifier] {
            notifier->success(UserAreaTexts::saved());
            if (!self)
                return;
            // Set before busy is cleared: handlers of busyChanged() run inside setBusy(), and a
            // save() called from one of them must still be refused.
            self->m_saved = true;
            self->setBusy(false);
            emit self->saved();
        },
        // Reported by the service client; the operator's input stays.
        [self] {
            if (self)
                self->setBusy(false);
        });
    return true;
}

void ProfileEditor::setBusy(bool value)
{
    if (m_busy == value)
        return;
    m_busy = value;
    emit busyChanged();
}

SessionStore *ProfileEditor::session() const
{
    return m_session;
}

void ProfileEditor::setSession(SessionStore *session)
{
    if (session == m_session)
        return;
    m_session = session;
    emit inputsChanged();
}

ServiceClient *ProfileEditor::client() const
{
    return m_client;
}

void ProfileEditor::setClient(ServiceClient *client)
{
    if (client == m_client)
        return;
    m_client = client;
    emit inputsChanged();
}

Notifier *ProfileEditor::notifier() const
{
    return m_notifier;
}

void ProfileEditor::setNotifier(Notifier *notifier)
{
    // A save already under way keeps the notifier it captured; a new one serves the next save.
    if (notifier == m_notifier)
        return;
    m_notifier = notifier;
    emit inputsChanged();
}
