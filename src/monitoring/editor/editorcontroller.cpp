/*
 * Holds the record behind the resident form from opening to saving. openDialog() fills it with
 * defaults or with a fetched record, setValue() writes one checked input at a time, and onSubmit()
 * validates the whole and sends it. The record stays JSON throughout, with limit pairs as nested
 * objects addressed by dotted keys; form() turns it into plain values for display. Messages come
 * from messageFor() and are kept in m_errors, while m_badNumbers remembers refused inputs that the
 * record itself does not hold. Replies arrive later, so each opening has a number that they are
 * checked against.
 */
#include "editorcontroller.h"

#include "birthdayage.h"
#include "customer.h"
#include "editorfield.h"
#include "editortexts.h"
#include "notifier.h"
#include "operatetype.h"
#include "serviceclient.h"
#include "servicefuture.h"

#include <QJsonDocument>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <cmath>

Q_LOGGING_CATEGORY(lcEditor, "mattress.editor")

namespace {

// The upper limit comes first: bounds(130, 50) gives max 130 and min 50.
QJsonObject bounds(int max, int min)
{
    return {{QStringLiteral("max"), max}, {QStringLiteral("min"), min}};
}

/// Every key the form shows, both ends of the time ranges included.
QStringList formKeys()
{
    QStringList keys;
    for (const EditorField &field : EditorField::all()) {
        keys.append(field.key);
        if (!field.endKey.isEmpty())
            keys.append(field.endKey);
    }
    return keys;
}

} // namespace

// The parts can be set later through setClient() and setNotifier(), so the methods test for them
// before use.
EditorController::EditorController(QObject *parent) : EditorController(Inputs{}, parent) {}

EditorController::EditorController(const Inputs &inputs, QObject *parent)
    : QObject(parent), m_client(inputs.client), m_notifier(inputs.notifier),
      m_clock([] { return QDateTime::currentDateTime(); }), m_record(defaultRecord())
{
}

EditorController::~EditorController() = default;

void EditorController::classBegin() {}

// The four limits are nested objects, which is the shape valueAt() and setValueAt() expect behind
// a key such as "heartRateLimit.max". The night range runs past midnight, so its end is the
// smaller time of day.
QJsonObject EditorController::defaultRecord()
{
    return {{QStringLiteral("id"), QString()},
            {QStringLiteral("name"), QString()},
            {QStringLiteral("mobile"), QString()},
            {QStringLiteral("deviceCode"), QString()},
            {QStringLiteral("roomCode"), QString()},
            {QStringLiteral("bedCode"), QString()},
            {QStringLiteral("birthday"), QString()},
            {QStringLiteral("sex"), 0},
            {QStringLiteral("status"), QStringLiteral("zc")},
            {QStringLiteral("age"), 0},
            {QStringLiteral("noonSleepBeginTime"), QStringLiteral("12:00")},
            {QStringLiteral("noonSleepEndTime"), QStringLiteral("14:00")},
            {QStringLiteral("nightSleepBeginTime"), QStringLiteral("22:00")},
            {QStringLiteral("nightSleepEndTime"), QStringLiteral("07:00")},
            {QStringLiteral("breathInterval"), 30},
            {QStringLiteral("heartInterval"), 30},
            {QStringLiteral("heartRateLimit"), bounds(130, 50)},
            {QStringLiteral("breathLimit"), bounds(40, 12)},
            {QStringLiteral("leaveBedLimit"), bounds(30, 15)},
            {QStringLiteral("leaveBedInterval"), bounds(15, 8)}};
}

// "22:30" gives 22 * 60 + 30 = 1350. Text that is not a time in this format gives -1, which
// callers must test for, since 0 is midnight.
int EditorController::minuteOfDay(const QString &time)
{
    const QTime t = QTime::fromString(time, QStringLiteral("HH:mm"));
    return t.isValid() ? t.hour() * 60 + t.minute() : -1;
}

// Undefined stands for "not a number" and lets setValue() tell a refused input from a real 0.
// Fractions are rounded, halves away from zero: "12.5" becomes 13.
QJsonValue EditorController::wholeNumber(const QVariant &input)
{
    double number = 0;
    if (input.typeId() == QMetaType::QString || input.typeId() == QMetaType::QByteArray) {
        const QString text = input.toString().trimmed();
        bool ok = false;
        number = text.toDouble(&ok);
        if (!ok)
            return QJsonValue(QJsonValue::Undefined);
    } else {
        bool ok = false;
        number = input.toDouble(&ok);
        // A null variant can still convert to 0, so it is ruled out explicitly; otherwise an
        // emptied box would count as a typed zero.
        if (!ok || !input.isValid() || input.isNull())
            return QJsonValue(QJsonValue::Undefined);
    }
    if (!std::isfinite(number))
        return QJsonValue(QJsonValue::Undefined);
    // Beyond what a double holds exactly the number is kept as it is (no field takes it anyway):
    // turned into a 64-bit integer it would wrap or change sign.
    if (std::abs(number) >= 9007199254740992.0)
        return QJsonValue(std::round(number));
    return QJsonValue(static_cast<qint64>(std::round(number)));
}

// A key with a dot reaches into a pair: "breathLimit.min" reads "min" from the object under
// "breathLimit". If that object is missing, the result is undefined, just as for a missing plain
// key.
QJsonValue EditorController::valueAt(const QString &key) const
{
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return m_record.value(key);
    const QJsonValue pair = m_record.value(key.left(dot));
    return pair.isObject() ? pair.toObject().value(key.mid(dot + 1)) : QJsonValue(QJsonValue::Undefined);
}

// An undefined value removes the key instead of storing null. Nothing is signalled here;
// setValue() emits formChanged once the write is done.
void EditorController::setValueAt(const QString &key, const QJsonValue &value)
{
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        if (value.isUndefined())
            m_record.remove(key);
        else
            m_record.insert(key, value);
        return;
    }
    const QString pairKey = key.left(dot);
    // This is a copy, since JSON objects are values, so it has to be inserted again below or the
    // change is lost. A missing pair starts as an empty object and is created that way.
    QJsonObject pair = m_record.value(pairKey).toObject();
    if (value.isUndefined())
        pair.remove(key.mid(dot + 1));
    else
        pair.insert(key.mid(dot + 1), value);
    m_record.insert(pairKey, pair);
}

// Decides what counts as filled in for required fields: 0 does, while null, a missing key and text
// of blanks only do not.
bool EditorController::hasValue(const QString &key) const
{
    const QJsonValue v = valueAt(key);
    if (v.isUndefined() || v.isNull())
        return false;
    if (v.isString())
        return !v.toString().trimmed().isEmpty();
    return true;
}

QString EditorController::title() const
{
    return m_type == OperateType::UPDATE ? EditorTexts::TitleUpdate : EditorTexts::TitleInsert;
}

void EditorController::setShowDialog(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit isShowDialogChanged();
}

// The flags are stored together before the one signal, so a listener never sees half of a change
// such as saving ended but saved not yet set.
void EditorController::setState(bool ready, bool loadFailed, bool saving, bool saved)
{
    if (ready == m_ready && loadFailed == m_loadFailed && saving == m_saving && saved == m_saved)
        return;
    m_ready = ready;
    m_loadFailed = loadFailed;
    m_saving = saving;
    m_saved = saved;
    emit stateChanged();
}

// Takes away the shown messages only. The marks in m_badNumbers stay, so a later check brings
// their messages back unless the caller clears them too, as openDialog() does.
void EditorController::clearValidate()
{
    if (m_errors.isEmpty())
        return;
    m_errors.clear();
    emit errorsChanged();
}

void EditorController::replaceRecord(const QJsonObject &record)
{
    m_record = record;
    emit formChanged();
}

// Any type other than UPDATE opens an empty form for a new resident, ready at once. UPDATE shows
// the dialog first and becomes ready when the record arrives.
void EditorController::openDialog(int type, const QVariantMap &record)
{
    // Replies compare the number they captured with the current one. If resident A is opened as 1
    // and B as 2, a late reply for A finds 1 against 2 and is dropped instead of filling B's form.
    const quint64 opening = ++m_opening;
    if (m_type != type) {
        m_type = type;
        emit typeChanged();
    }
    // Marks left from an earlier opening say nothing about the record shown now.
    m_badNumbers.clear();
    clearValidate();

    if (type != OperateType::UPDATE) {
        replaceRecord(defaultRecord());
        setState(true, false, false);
        setShowDialog(true);
        return;
    }

    // Until the record arrives the form is empty and cannot be saved, so nothing of the previously
    // edited resident can be sent under this resident's opening.
    replaceRecord(QJsonObject());
    setState(false, false, false);
    setShowDialog(true);
    if (!m_client)
        return;
    // Only the id is taken from the record passed in; the form's values come from the reply.
    const QJsonValue id = QJsonValue::fromVariant(record.value(QStringLiteral("id")));
    ServiceFuture::settle(
        CustomerApi(m_client).getById(id), this,
        [this, opening](const Envelope &envelope) {
            if (opening != m_opening)
                return;
            replaceRecord(envelope.data.toObject());
            setState(true, false, false);
            // A record with a birth date gets its age from it, as if the date had just been chosen.
            const QJsonValue birthday = m_record.value(QStringLiteral("birthday"));
            if (birthday.isString() && !birthday.toString().isEmpty())
                applyBirthday(birthday);
        },
        [this, opening] {
            // A late failure must not put the load error over a newer opening either.
            if (opening != m_opening)
                return;
            qCInfo(lcEditor) << "the record to edit could not be fetched";
            setState(false, true, false);
        });
}

// Writes birthday and age together on every path, so an age never outlasts the date it was worked
// out from. An empty string stays an empty string, while any other value without text is stored as
// null.
void EditorController::applyBirthday(const QJsonValue &birthday)
{
    const QString text = birthday.isString() ? birthday.toString() : QString();
    if (text.isEmpty()) {
        m_record.insert(QStringLiteral("birthday"),
                        birthday.isString() ? birthday : QJsonValue(QJsonValue::Null));
        m_record.insert(QStringLiteral("age"), QString());
        return;
    }
    const std::optional<int> age = BirthdayAge::ageOn(BirthdayAge::parse(text), now().date());
    if (!age) {
        // With a valid current date, ageOn() refuses a valid birth date only when it lies ahead. A
        // date that parses here is therefore a future one and gets the message; unreadable text is
        // cleared silently.
        const bool future = BirthdayAge::parse(text).isValid();
        if (future && m_notifier)
            m_notifier->error(EditorTexts::FutureBirthday);
        m_record.insert(QStringLiteral("birthday"), QString());
        m_record.insert(QStringLiteral("age"), QString());
        return;
    }
    m_record.insert(QStringLiteral("birthday"), text);
    m_record.insert(QStringLiteral("age"), *age);
}

void EditorController::setValue(const QString &key, const QVariant &value)
{
    const EditorField *field = EditorField::find(key);
    // The age is derived from the birth date and cannot be typed. Input before the record is ready
    // is dropped, since it would land in the empty record that openDialog() put there.
    if (!field || field->control == EditorField::Age || !m_ready)
        return;
    switch (field->control) {
    case EditorField::Number: {
        // A number outside the field's range is refused, never wrapped or clamped into a value the
        // operator did not type: the box keeps nothing and its message says what it takes.
        const QJsonValue n = wholeNumber(value);
        // Empty is kept apart from wrong: clearing the box removes the range message and leaves
        // the matter to the required check, while "abc" or a negative number gets the mark.
        const bool empty = !value.isValid() || value.isNull() || value.toString().trimmed().isEmpty();
        const bool inRange = n.isDouble() && n.toDouble() >= 0 && n.toDouble() <= field->maxValue();
        if (inRange || empty)
            m_badNumbers.remove(key);
        else
            m_badNumbers.insert(key, EditorTexts::NumberRange.arg(field->maxValue()));
        // A refused number also removes the earlier value, so the record cannot go on holding a
        // number the box no longer shows.
        setValueAt(key, inRange ? n : QJsonValue(QJsonValue::Undefined));
        break;
    }
    case EditorField::Radio: {
        const QJsonValue n = wholeNumber(value);
        setValueAt(key, n);
        break;
    }
    case EditorField::Date: {
        // A cleared picker leaves null, which is what the service gets for "no birth date".
        const QString text = value.toString();
        applyBirthday(text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text));
        break;
    }
    case EditorField::TimeRange: {
        // A cleared chooser leaves the field out of the record altogether.
        const QString text = value.toString();
        // Text that is no time of day, such as "25:00", is dropped in the same way as an empty
        // one.
        setValueAt(key, minuteOfDay(text) < 0 ? QJsonValue(QJsonValue::Undefined) : QJsonValue(text));
        break;
    }
    default:
        // Text is stored as typed, with its blanks; only hasValue() trims, for its own test.
        setValueAt(key, QJsonValue(value.toString()));
        break;
    }
    // The record must be written by now, because the checks below read their values back from it.
    emit formChanged();
    // A bad number shows at once; other messages once the field was checked. The other limit of a
    // pair is checked again: its message may come or go with this one.
    if (m_errors.contains(key) || m_badNumbers.contains(key))
        validateField(key);
    const qsizetype dot = key.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        // Lowering "heartRateLimit.max" to 40 while min is 50 checks min as well, as that is where
        // the message for a crossed pair belongs. Changing min checks max again only if max
        // already shows a message.
        const bool upper = key.mid(dot + 1) != QLatin1String("min");
        const QString other = key.left(dot + 1) + (upper ? QStringLiteral("min") : QStringLiteral("max"));
        if (m_errors.contains(other) || (upper && hasValue(other) && hasValue(key)))
            validateField(other);
    }
}

// Works out the message without touching m_errors, so showMessage() and validate() apply the same
// rules. The first rule that fails wins. The end key of a time range has no message of its own,
// since it differs from the field's key.
QString EditorController::messageFor(const QString &key) const
{
    const EditorField *field = EditorField::find(key);
    if (!field || field->key != key)
        return {};
    // Comes before the required check: the refused number is not in the record, so the field would
    // otherwise be reported as merely missing.
    if (m_badNumbers.contains(key))
        return m_badNumbers.value(key);
    if (field->required() && !hasValue(key))
        return field->requiredMessage;
    // A lower alarm limit above its upper one would make every reading an alarm, or none.
    for (const auto &[pair, message] :
         {std::pair{QStringLiteral("heartRateLimit"), EditorTexts::HeartLowAboveHigh},
          std::pair{QStringLiteral("breathLimit"), EditorTexts::BreathLowAboveHigh}}) {
        if (key != pair + QStringLiteral(".min"))
            continue;
        const QJsonValue low = valueAt(key);
        const QJsonValue high = valueAt(pair + QStringLiteral(".max"));
        // Equal limits pass; 60 over 50 is reported. If either limit is missing there is nothing
        // to compare.
        if (low.isDouble() && high.isDouble() && low.toDouble() > high.toDouble())
            return message;
    }
    return {};
}

// Brings one field's entry in m_errors up to date and signals only a real change. The result is
// true when the field has no message.
bool EditorController::showMessage(const QString &key)
{
    const QString message = messageFor(key);
    const bool shown = m_errors.contains(key);
    if (message.isEmpty() && shown) {
        m_errors.remove(key);
        emit errorsChanged();
    } else if (!message.isEmpty() && (!shown || m_errors.value(key).toString() != message)) {
        m_errors.insert(key, message);
        emit errorsChanged();
    }
    return message.isEmpty();
}

// Unknown keys and the end keys of time ranges count as valid, because no message can belong to
// them.
bool EditorController::validateField(const QString &key)
{
    const EditorField *field = EditorField::find(key);
    if (!field || field->key != key)
        return true;
    return showMessage(key);
}

// Builds the messages afresh and swaps them in as a whole, which also drops outdated ones and
// needs one signal at most.
bool EditorController::validate()
{
    QVariantMap errors;
    for (const EditorField &field : EditorField::all()) {
        const QString message = messageFor(field.key);
        if (!message.isEmpty())
            errors.insert(field.key, message);
    }
    if (errors != m_errors) {
        m_errors = errors;
        emit errorsChanged();
    }
    return errors.isEmpty();
}

// True means only that the request was sent; the outcome follows as refresh() or saveFailed(). The
// values are checked before the client is, so messages appear even without one.
bool EditorController::onSubmit()
{
    if (!canSave())
        return false;
    if (!validate())
        return false;
    if (!m_client)
        return false;
    const bool insert = m_type != OperateType::UPDATE;
    // The body is a copy, so emptying the id for a new resident leaves the form's record as it is.
    QJsonObject body = m_record;
    if (insert)
        body.insert(QStringLiteral("id"), QString());
    const quint64 opening = m_opening;
    // Set before the request goes out, so that it cannot overwrite the state its reply sets.
    setState(true, false, true);
    ServiceFuture::settle(
        CustomerApi(m_client).save(body, insert ? HttpMethodEnum::POST : HttpMethodEnum::PUT), this,
        [this, opening] {
            // The dialog is still on screen while it fades out; a press meanwhile must not
            // insert the resident again. Only a save of this same opening closes the form.
            setState(m_ready, m_loadFailed, false, opening == m_opening || m_saved);
            // Emitted even if another resident has been opened meanwhile, since the save did
            // succeed; only the closing below depends on the opening.
            emit refresh();
            if (opening == m_opening)
                setShowDialog(false);
            if (m_notifier)
                m_notifier->success(EditorTexts::Saved);
        },
        [this](const ServiceFailure &failure) {
            // The service client has shown what a failed transport or an ended session calls for;
            // a refusal of the record itself (a failure code of this call) is told here, with the
            // service's own words. The dialog and the values stay.
            setState(m_ready, m_loadFailed, false, m_saved);
            if (m_notifier && failure.kind() == ServiceFailure::EnvelopeFailure &&
                !failure.envelope().codeIs(10000) && !failure.envelope().codeIs(401)) {
                const QString message = failure.envelope().message;
                m_notifier->error(message.isEmpty() ? EditorTexts::SaveRefused : message);
            }
            // Emitted for every failure, including those that show no message here.
            emit saveFailed();
        });
    return true;
}

QString EditorController::statusText() const
{
    if (m_ready)
        return {};
    return m_loadFailed ? EditorTexts::LoadFailed : EditorTexts::Loading;
}

// The begin time itself is disabled too: with a begin of 12:00, the limit is 720, so "12:00" is
// disabled and "12:01" is not. Without a readable begin time nothing is disabled.
bool EditorController::isNoonEndDisabled(const QString &entry) const
{
    const int through = noonEndDisabledThrough();
    const int minute = minuteOfDay(entry);
    return through >= 0 && minute >= 0 && minute <= through;
}

int EditorController::noonEndDisabledThrough() const
{
    return minuteOfDay(m_record.value(QStringLiteral("noonSleepBeginTime")).toString());
}

QVariantMap EditorController::form() const
{
    QVariantMap map;
    for (const QString &key : formKeys()) {
        // Used without a null check, so EditorField::find() has to know every key formKeys()
        // lists, end keys included.
        const EditorField *field = EditorField::find(key);
        const QJsonValue v = valueAt(key);
        switch (field->control) {
        case EditorField::Number:
        case EditorField::Radio:
            // A missing number becomes an invalid variant instead of 0, so the form can show an
            // empty box.
            map.insert(key,
                       v.isDouble() ? QVariant(static_cast<qint64>(std::round(v.toDouble()))) : QVariant());
            break;
        default:
            map.insert(key, Customer::displayText(v));
            break;
        }
    }
    return map;
}

QVariantList EditorController::fields() const
{
    QVariantList list;
    for (const EditorField &field : EditorField::all())
        list.append(field.toVariantMap());
    return list;
}

// The label is for display and the value is the code kept in the record; "zc" is also the status
// defaultRecord() starts with.
QVariantList EditorController::statusOptions() const
{
    auto option = [](const QString &label, const char *value) {
        return QVariantMap{{QStringLiteral("label"), label},
                           {QStringLiteral("value"), QString::fromLatin1(value)}};
    };
    return {option(EditorTexts::StatusNormal, "zc"), option(EditorTexts::StatusFair, "yb"),
            option(EditorTexts::StatusSpecial, "ts")};
}

// The values are numbers, matching the 0 that defaultRecord() stores under "sex".
QVariantList EditorController::sexOptions() const
{
    return {QVariantMap{{QStringLiteral("label"), EditorTexts::Male}, {QStringLiteral("value"), 0}},
            QVariantMap{{QStringLiteral("label"), EditorTexts::Female}, {QStringLiteral("value"), 1}}};
}

ServiceClient *EditorController::client() const
{
    return m_client;
}

// A new client serves later calls only; setting it does not fetch the open record again.
void EditorController::setClient(ServiceClient *client)
{
    if (client == m_client)
        return;
    m_client = client;
    emit inputsChanged();
}

Notifier *EditorController::notifier() const
{
    return m_notifier;
}

void EditorController::setNotifier(Notifier *notifier)
{
    if (notifier == m_notifier)
        return;
    m_notifier = notifier;
    emit inputsChanged();
}
