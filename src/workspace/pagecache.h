#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

/**
 * @brief The page host's instance cache: page instances whose route name is in `names` are kept,
 * by their key (the page's full path), while other pages are shown, and reused when their key comes
 * back; every other instance is destroyed when it stops being the current one.
 *
 * Narrowing `names` destroys the kept instances whose name left it, except the current one, which
 * is merely no longer kept (so it goes when it is left).
 */
class PageCache : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList names READ names WRITE setNames NOTIFY namesChanged)
    Q_PROPERTY(QObject *current READ current NOTIFY currentChanged)
    Q_PROPERTY(QStringList keys READ keys NOTIFY keysChanged)
  public:
    explicit PageCache(QObject *parent = nullptr);
    ~PageCache() override;

    QStringList names() const { return m_names; }
    void setNames(const QStringList &names);
    QObject *current() const { return m_current; }
    /// Keys of the kept instances, in no particular order.
    QStringList keys() const { return m_kept.keys(); }

    /// The kept instance of @p key, or null: the caller then creates one and enters it.
    Q_INVOKABLE QObject *cached(const QString &key) const;
    /// @p instance becomes the current page, kept under @p key when @p name is in `names`.
    Q_INVOKABLE void enter(const QString &key, const QString &name, QObject *instance);
    /// @p instance is no longer shown: destroyed unless it is kept. True when it was destroyed.
    Q_INVOKABLE bool leave(QObject *instance);
    /// Whether @p instance is one of the kept ones.
    Q_INVOKABLE bool isKept(QObject *instance) const;

  signals:
    void namesChanged();
    void currentChanged();
    void keysChanged();

  private:
    struct Entry
    {
        QString name;
        QPointer<QObject> instance;
    };
    void prune();
    static void destroy(QObject *instance);

    QStringList m_names;
    QHash<QString, Entry> m_kept;
    QPointer<QObject> m_current;
};
