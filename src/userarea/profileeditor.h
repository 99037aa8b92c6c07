#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Notifier;
class ServiceClient;
class SessionStore;

Q_MOC_INCLUDE("notifier.h")
Q_MOC_INCLUDE("serviceclient.h")
Q_MOC_INCLUDE("sessionstore.h")

/**
 * @brief The "修改信息" dialog's form: the whole account record as the service returned it, edited
 * in place and sent back whole, fields the form does not show included.
 */
class ProfileEditor : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// Names the signed-in operator whose record is edited.
    Q_PROPERTY(SessionStore *session READ session WRITE setSession NOTIFY inputsChanged REQUIRED)
    /// Fetches and saves the record.
    Q_PROPERTY(ServiceClient *client READ client WRITE setClient NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(Notifier *notifier READ notifier WRITE setNotifier NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(QVariantMap form READ form NOTIFY formChanged)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY usernameErrorChanged)
    /// A phone number takes digits, "+", "-" and spaces; an e-mail address is name@host.domain.
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY usernameErrorChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY usernameErrorChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  public:
    /// The parts of the interface load the editor talks to.
    struct Inputs
    {
        SessionStore *session = nullptr;
        ServiceClient *client = nullptr;
        Notifier *notifier = nullptr;
    };

    static constexpr int RemarkLimit = 150;

    explicit ProfileEditor(QObject *parent = nullptr);
    explicit ProfileEditor(const Inputs &inputs, QObject *parent = nullptr);

    SessionStore *session() const;
    void setSession(SessionStore *session);
    ServiceClient *client() const;
    void setClient(ServiceClient *client);
    Notifier *notifier() const;
    void setNotifier(Notifier *notifier);

    QVariantMap form() const { return m_form.toVariantMap(); }
    QString usernameError() const { return m_usernameError; }
    QString phoneError() const { return m_phoneError; }
    QString emailError() const { return m_emailError; }
    /// Whether @p text is empty or a phone number / an e-mail address in the form people write them.
    static bool isPhone(const QString &text);
    static bool isEmail(const QString &text);
    bool busy() const { return m_busy; }

    /// Loads the record of the signed-in operator and reports `loaded` when it has arrived.
    Q_INVOKABLE void openForSignedInUser();
    /// Loads account @p id; `loaded` when it has arrived, nothing when the request failed.
    Q_INVOKABLE void open(const QVariant &id);
    Q_INVOKABLE void setField(const QString &name, const QVariant &value);
    /// The form's rules: a user name is required; a phone number and an e-mail address, when
    /// given, have their usual form.
    Q_INVOKABLE bool validate();
    /// Checks and sends the record with PUT; false when nothing was sent.
    Q_INVOKABLE bool save();

    void classBegin() override;
    void componentComplete() override {}

  signals:
    void inputsChanged();
    void formChanged();
    void usernameErrorChanged();
    void busyChanged();
    /// The record arrived: the dialog opens.
    void loaded();
    /// The service took the record; "保存成功" has been shown.
    void saved();

  private:
    void setBusy(bool value);

    QPointer<SessionStore> m_session;
    QPointer<ServiceClient> m_client;
    QPointer<Notifier> m_notifier;
    QJsonObject m_form;
    QString m_usernameError;
    QString m_phoneError;
    QString m_emailError;
    bool m_busy = false;
    /// This opening's record was taken: nothing more is sent until the next opening, so a second
    /// press while the dialog fades out cannot send it again.
    bool m_saved = false;
};
