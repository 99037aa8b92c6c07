#pragma once

#include "customerapi.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class Notifier;
class ServiceClient;

Q_MOC_INCLUDE("notifier.h")
Q_MOC_INCLUDE("serviceclient.h")

/**
 * @brief The resident editor: the record on the form, its required rules, the birthday-to-age rule,
 * and the save. The view draws `fields` and writes every edit through setValue().
 *
 * In update mode the form holds nothing savable until the fetched record has arrived (`ready`);
 * a reply that belongs to an earlier opening is dropped. One opening saves at most once: a save in
 * flight blocks a second one, and a save that succeeded blocks every further one until the next
 * openDialog(), so a double click on "保 存" cannot send the record twice.
 */
class EditorController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// Fetches the record to edit and saves it.
    Q_PROPERTY(ServiceClient *client READ client WRITE setClient NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(Notifier *notifier READ notifier WRITE setNotifier NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(bool isShowDialog READ isShowDialog WRITE setShowDialog NOTIFY isShowDialogChanged)
    /// OperateType: INSERT or UPDATE.
    Q_PROPERTY(int type READ type NOTIFY typeChanged)
    Q_PROPERTY(QString title READ title NOTIFY typeChanged)
    /// The form's values by field key ("name", "heartRateLimit.max"...): texts for the text boxes,
    /// the age and the dates, numbers (or nothing) for the number boxes, 0/1 for sex.
    Q_PROPERTY(QVariantMap form READ form NOTIFY formChanged)
    /// Validation message by field key; a key is present only while its field shows a message.
    Q_PROPERTY(QVariantMap errors READ errors NOTIFY errorsChanged)
    /// The form holds the record to edit (at once in insert mode, on arrival in update mode).
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    /// The record of an update opening could not be fetched.
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY stateChanged)
    /// This opening's record has been saved; nothing more is sent until the next opening.
    Q_PROPERTY(bool saved READ saved NOTIFY stateChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY stateChanged)
    /// What the form says while it holds no record ("正在加载...", or that the fetch failed); else empty.
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    /// Rows of the form (see EditorField::toVariantMap), in order.
    Q_PROPERTY(QVariantList fields READ fields CONSTANT)
    /// Minute of the day of the midday start ("13:30" → 810); the end chooser disables every entry up
    /// to and including it. -1 when no start is chosen.
    Q_PROPERTY(int noonEndDisabledThrough READ noonEndDisabledThrough NOTIFY formChanged)
    Q_PROPERTY(QVariantList statusOptions READ statusOptions CONSTANT)
    Q_PROPERTY(QVariantList sexOptions READ sexOptions CONSTANT)
  public:
    /// The parts of the interface load the editor talks to.
    struct Inputs
    {
        ServiceClient *client = nullptr;
        Notifier *notifier = nullptr;
    };

    explicit EditorController(QObject *parent = nullptr);
    explicit EditorController(const Inputs &inputs, QObject *parent = nullptr);
    ~EditorController() override;

    ServiceClient *client() const;
    void setClient(ServiceClient *client);
    Notifier *notifier() const;
    void setNotifier(Notifier *notifier);

    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    /// The record a new resident starts from.
    static QJsonObject defaultRecord();
    /// "HH:mm" as minutes of the day; -1 when it is not such a time.
    static int minuteOfDay(const QString &time);
    /// A typed number as the whole number stored (72.6 → 73); nothing (undefined) for empty or
    /// non-numeric input.
    static QJsonValue wholeNumber(const QVariant &input);

    Q_INVOKABLE void openDialog(int type, const QVariantMap &record = QVariantMap());
    /// Writes one field as the operator edited it and applies what follows from it (number rounding,
    /// cleared times left out, the birthday's age).
    Q_INVOKABLE void setValue(const QString &key, const QVariant &value);
    /// Checks the required rule of @p key and shows or hides its message; true when it passes.
    Q_INVOKABLE bool validateField(const QString &key);
    Q_INVOKABLE bool validate();
    Q_INVOKABLE void clearValidate();
    /// "保 存": validates everything and sends the record; false when nothing was sent.
    Q_INVOKABLE bool onSubmit();
    /// "取 消", the close mark, Escape: hides the dialog, the form keeps its content.
    Q_INVOKABLE void close() { setShowDialog(false); }
    Q_INVOKABLE bool isNoonEndDisabled(const QString &entry) const;

    bool isShowDialog() const { return m_visible; }
    void setShowDialog(bool visible);
    int type() const { return m_type; }
    QString title() const;
    QVariantMap form() const;
    QVariantMap errors() const { return m_errors; }
    bool ready() const { return m_ready; }
    bool loadFailed() const { return m_loadFailed; }
    bool saving() const { return m_saving; }
    bool saved() const { return m_saved; }
    bool canSave() const { return m_ready && !m_saving && !m_saved; }
    QString statusText() const;
    QVariantList fields() const;
    int noonEndDisabledThrough() const;
    QVariantList statusOptions() const;
    QVariantList sexOptions() const;

    /// The record as it would be sent now.
    const QJsonObject &record() const { return m_record; }
    QJsonValue valueAt(const QString &key) const;

    void classBegin() override;
    void componentComplete() override {}

  signals:
    void inputsChanged();
    void isShowDialogChanged();
    void typeChanged();
    void formChanged();
    void errorsChanged();
    void stateChanged();
    /// A save succeeded: the board reloads its page.
    void refresh();
    /// A save ended without success (the dialog stays open).
    void saveFailed();

  private:
    void setValueAt(const QString &key, const QJsonValue &value);
    void applyBirthday(const QJsonValue &birthday);
    void replaceRecord(const QJsonObject &record);
    void setState(bool ready, bool loadFailed, bool saving, bool saved = false);
    bool hasValue(const QString &key) const;
    /// What the field of @p key must say now (required, range, or its pair's order); empty if fine.
    QString messageFor(const QString &key) const;
    /// Shows or hides the message of @p key; true when it has none.
    bool showMessage(const QString &key);
    QDateTime now() const { return m_clock(); }

    QPointer<ServiceClient> m_client;
    QPointer<Notifier> m_notifier;
    std::function<QDateTime()> m_clock;
    QJsonObject m_record;
    QVariantMap m_errors;
    /// Number boxes whose last input was no whole number within their range, with their message.
    QHash<QString, QString> m_badNumbers;
    int m_type = 0;
    bool m_visible = false;
    bool m_ready = true;
    bool m_loadFailed = false;
    bool m_saving = false;
    bool m_saved = false;
    quint64 m_opening = 0;
};
