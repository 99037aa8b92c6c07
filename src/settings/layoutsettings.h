#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class ThemeConfigStore;
class CredentialStore;
class LocalStore;
class Notifier;
class StoreContainer;

Q_MOC_INCLUDE("credentialstore.h")
Q_MOC_INCLUDE("localstore.h")
Q_MOC_INCLUDE("notifier.h")
Q_MOC_INCLUDE("storecontainer.h")

/**
 * @brief The editor of the appearance record: what each setting does beyond changing its field
 * (the colours derived from the primary colour, the layout switch, the filters, the copy and the
 * reset), and the style text saved next to the record.
 *
 * Every change is saved at once, so the next start looks the same. The reset asks for the interface
 * to be rebuilt (reloadRequested).
 */
class LayoutSettings : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    /// Holds the appearance record being edited.
    Q_PROPERTY(StoreContainer *stores READ stores WRITE setStores NOTIFY inputsChanged REQUIRED)
    /// Where the record is saved; the reset empties it.
    Q_PROPERTY(LocalStore *local READ local WRITE setLocal NOTIFY inputsChanged REQUIRED)
    /// Forgets the remembered password on a reset; may be null.
    Q_PROPERTY(
        CredentialStore *credentials READ credentials WRITE setCredentials NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(Notifier *notifier READ notifier WRITE setNotifier NOTIFY inputsChanged REQUIRED)
  public:
    /// The parts of the interface load the drawer talks to.
    struct Inputs
    {
        StoreContainer *stores = nullptr;
        LocalStore *local = nullptr;
        CredentialStore *credentials = nullptr;
        Notifier *notifier = nullptr;
    };

    static constexpr auto FrequencyKey = "frequency";
    static constexpr auto OldLayoutKey = "oldLayout";
    static constexpr auto VersionKey = "version";
    static constexpr auto Version = "0.0.1";

    explicit LayoutSettings(QObject *parent = nullptr);
    explicit LayoutSettings(const Inputs &inputs, QObject *parent = nullptr);

    StoreContainer *stores() const;
    void setStores(StoreContainer *stores);
    LocalStore *local() const;
    void setLocal(LocalStore *local);
    CredentialStore *credentials() const;
    void setCredentials(CredentialStore *credentials);
    Notifier *notifier() const;
    void setNotifier(Notifier *notifier);

    /// The style variables derived from the record, as saved under "themeConfigStyle"; empty when the
    /// primary colour is empty.
    static QString styleText(const QVariantMap &record);
    /// The bar fields in the order their colours are applied.
    static QStringList barFields();

    /// Changes one field and does what that setting means (see the drawer's table); false when the
    /// field or value is refused.
    Q_INVOKABLE bool change(const QString &field, const QVariant &value);
    /// Derives the primary colours and saves record and style text; false (with a toast) when the
    /// primary colour is empty.
    Q_INVOKABLE bool applyPrimary();
    /// Applies every bar colour and saves record and style text.
    Q_INVOKABLE void applyBarColours();
    /// The tile of a layout was clicked.
    Q_INVOKABLE void switchLayout(const QString &layout);
    /// The frame chose @p layout for the window's width: it becomes the record's, the drawer closes and
    /// the bar colours are applied again.
    Q_INVOKABLE void followFrameLayout(const QString &layout);
    Q_INVOKABLE void open();
    Q_INVOKABLE void close();
    /// Copies the saved record (drawer closed) to the clipboard; closes the drawer once copied.
    Q_INVOKABLE void copyConfig();
    /// Forgets every local setting and the remembered password and starts the interface again.
    Q_INVOKABLE void resetDefaults();
    /// The start-up work: bar colours on a first start, then the primary colours.
    Q_INVOKABLE void startUp();

    void classBegin() override;
    void componentComplete() override;

  signals:
    void inputsChanged();
    /// The saved style text changed.
    void styleSaved();
    /// The local settings were reset: the interface must be built again from them.
    void reloadRequested();
    /// A workspace event this drawer announces ("openOrCloseSortable", "openShareTagsView",
    /// "getBreadcrumbIndexSetFilterRoutes").
    void published(const QString &event);

  private:
    ThemeConfigStore *theme() const;
    void saveBoth();
    /// Checks the bar colour of a switched-on gradient; a colour that is not "#rrggbb" is reported.
    void checkGradients();
    void warn(const QString &text) const;

    QPointer<StoreContainer> m_stores;
    QPointer<LocalStore> m_local;
    QPointer<CredentialStore> m_credentials;
    QPointer<Notifier> m_notifier;
};
