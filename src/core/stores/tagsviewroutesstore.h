#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class SessionStore;

/// @brief Candidate routes for tags (flat list) and the tag full-screen flag.
class TagsViewRoutesStore : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("provided by the store container")
    Q_PROPERTY(QVariantList tagsViewRoutes READ tagsViewRoutes NOTIFY tagsViewRoutesChanged)
    Q_PROPERTY(bool isTagsViewCurrenFull READ isTagsViewCurrenFull NOTIFY fullscreenChanged)
  public:
    static constexpr auto StoreId = "tagsViewRoutes";
    explicit TagsViewRoutesStore(SessionStore *session, QObject *parent = nullptr)
        : QObject(parent), m_session(session)
    {
    }

    QVariantList tagsViewRoutes() const { return m_routes; }
    Q_INVOKABLE void setTagsViewRoutes(const QVariantList &list)
    {
        m_routes = list;
        emit tagsViewRoutesChanged();
    }
    bool isTagsViewCurrenFull() const { return m_full; }
    /// Also remembered in the session store so a reload keeps it.
    Q_INVOKABLE void setCurrenFullscreen(bool flag);

  signals:
    void tagsViewRoutesChanged();
    void fullscreenChanged();

  private:
    SessionStore *m_session;
    QVariantList m_routes;
    bool m_full = false;
};
