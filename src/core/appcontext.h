#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;
class LocalStore;
class SessionStore;
class CredentialStore;
class StoreContainer;
class ServiceClient;
class Notifier;
class Speaker;
class DesktopAttention;

/**
 * @brief Everything one interface load owns, wired in one place by the host and reachable from the
 * QML singletons of that load's engine. Process-lifetime storages are borrowed, not owned.
 *
 * Feature objects (account service, router, loading screen, live channel...) are children of the
 * context and found by object name, so a feature can be added without touching this class.
 */
class AppContext : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
  public:
    /// The context of the interface load that owns @p engine (the singleton `App`).
    static AppContext *create(QQmlEngine *, QJSEngine *engine);

    AppContext(LocalStore *local, SessionStore *session, CredentialStore *credentials,
               QObject *parent = nullptr);
    ~AppContext() override;

    LocalStore *local() const { return m_local; }
    SessionStore *session() const { return m_session; }
    CredentialStore *credentials() const { return m_credentials; }
    StoreContainer *stores() const { return m_stores; }
    Notifier *notifier() const { return m_notifier; }
    ServiceClient *client() const { return m_client; }
    /// The process's speech output, made on first use and kept across loads (its engine thread
    /// must not be started and abandoned with every reload); null when the process offers none.
    Speaker *speaker() const { return m_speaker ? m_speaker() : nullptr; }
    void setSpeakerSource(std::function<Speaker *()> source) { m_speaker = std::move(source); }
    /// The process's way to reach the operator outside the window; null when there is none.
    DesktopAttention *attention() const { return m_attention; }
    void setAttention(DesktopAttention *attention) { m_attention = attention; }
    /// A card whose figures are older than this shows their age; 0 = never.
    int staleAfterSeconds() const { return m_staleAfterSeconds; }
    void setStaleAfterSeconds(int seconds) { m_staleAfterSeconds = seconds; }

    /// Registers @p object as a part of this load under @p name (it becomes a child of the context).
    void addPart(const QString &name, QObject *object);
    template <typename T> T *part(const QString &name) const
    {
        return findChild<T *>(name, Qt::FindDirectChildrenOnly);
    }

    /// Makes this context the one the singletons of @p engine answer with.
    void attach(QQmlEngine *engine);
    static AppContext *of(const QJSEngine *engine);
    /// Hands @p object to QML without letting the engine take ownership.
    static QObject *expose(QObject *object);

    /// Rebuilds the whole interface (the no-permission page, the settings reset).
    Q_INVOKABLE void reload() { emit reloadRequested(); }

  signals:
    /// Somebody asked for the whole interface to be rebuilt (sign-out, expired session, settings reset).
    void reloadRequested();

  private:
    LocalStore *m_local;
    SessionStore *m_session;
    CredentialStore *m_credentials;
    StoreContainer *m_stores;
    Notifier *m_notifier;
    ServiceClient *m_client;
    std::function<Speaker *()> m_speaker;
    DesktopAttention *m_attention = nullptr; ///< lives for the whole run
    int m_staleAfterSeconds = 60;
};
