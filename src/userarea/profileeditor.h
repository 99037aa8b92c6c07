#pragma once

#include "appcontext.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The "修改信息" dialog's form: the whole account record as the service returned it, edited
 * in place and sent back whole, fields the form does not show included.
 */
class ProfileEditor : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// The interface load this works for; its page sets it (`context: App`).
    Q_PROPERTY(AppContext *context READ context WRITE setContext NOTIFY contextChanged REQUIRED)
    Q_PROPERTY(QVariantMap form READ form NOTIFY formChanged)
    Q_PROPERTY(QString usernameError READ usernameError NOTIFY usernameErrorChanged)
    /// A phone number takes digits, "+", "-" and spaces; an e-mail address is name@host.domain.
    Q_PROPERTY(QString phoneError READ phoneError NOTIFY usernameErrorChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY usernameErrorChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  public:
    AppContext *context() const { return m_context; }
    void setContext(AppContext *context);
    static constexpr int RemarkLimit = 150;

    explicit ProfileEditor(QObject *parent = nullptr);
    explicit ProfileEditor(AppContext *context, QObject *parent = nullptr);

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
    void contextChanged();
    void formChanged();
    void usernameErrorChanged();
    void busyChanged();
    /// The record arrived: the dialog opens.
    void loaded();
    /// The service took the record; "保存成功" has been shown.
    void saved();

  private:
    void setBusy(bool value);

    QPointer<AppContext> m_context;
    QJsonObject m_form;
    QString m_usernameError;
    QString m_phoneError;
    QString m_emailError;
    bool m_busy = false;
    /// This opening's record was taken: nothing more is sent until the next opening, so a second
    /// press while the dialog fades out cannot send it again.
    bool m_saved = false;
};
