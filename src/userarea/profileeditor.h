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
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  public:
    AppContext *context() const { return m_context; }
    void setContext(AppContext *context);
    static constexpr int RemarkLimit = 150;

    explicit ProfileEditor(QObject *parent = nullptr);
    explicit ProfileEditor(AppContext *context, QObject *parent = nullptr);

    QVariantMap form() const { return m_form.toVariantMap(); }
    QString usernameError() const { return m_usernameError; }
    bool busy() const { return m_busy; }

    /// Loads the record of the signed-in operator and reports `loaded` when it has arrived.
    Q_INVOKABLE void openForSignedInUser();
    /// Loads account @p id; `loaded` when it has arrived, nothing when the request failed.
    Q_INVOKABLE void open(const QVariant &id);
    Q_INVOKABLE void setField(const QString &name, const QVariant &value);
    /// The form's one rule: a user name is required.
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
    bool m_busy = false;
};
