#pragma once

// A feature's views in a real QML engine with the kit, without the rest of the program: a harness
// document that imports the feature's module and places the views under test (compiled, as the
// program has them), and a signed-in load whose service is a loopback peer. With
// MATTRESS_VIEW_SHOTS set to a folder, shot() also saves every state it is given there as a picture
// for a person to look at.

#include "controllerfixture.h"

#include <QByteArray>
#include <QQmlEngine>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QQuickItem;
class QQuickWindow;

class ViewFolder
{
  public:
    /// Writes the harness: a visible window on the page colour holding @p content (the views with
    /// their ids and the root's aliases to them), with @p imports (the feature's module) besides
    /// QtQuick and the kit. False, with a warning, when it could not be written.
    bool prepare(const QByteArray &content, const QByteArray &imports);
    /// The harness document.
    QString harness() const { return m_dir.filePath(QStringLiteral("Harness.qml")); }

  private:
    QTemporaryDir m_dir;
};

/// The harness document at @p harness (a Window) created in an engine of a signed-in load.
struct ViewLoad : ControllerFixture
{
    /// The peer answers with @p handler from the start, before the harness makes any request.
    ViewLoad(const QString &harness, ServicePeer::Handler handler);

    /// Sizes the window to @p size and waits for it on screen; false when the harness made none.
    bool show(const QSize &size);
    /// The object the harness names @p name (a property alias of its root).
    QObject *child(const char *name) const;
    /// The one visible item named @p name anywhere in the window, popups included.
    QQuickItem *item(const QString &name) const;
    void click(QQuickItem *item) const;
    /// How many requests reached @p path (with @p method, when given).
    qsizetype requestsTo(const QString &path, const QByteArray &method = QByteArray()) const;

    QQmlEngine engine;
    std::unique_ptr<QObject> object;
    QQuickWindow *window = nullptr;
    QString error;
};

/// The data column "size" with the smallest and the largest window the views are laid out for.
void addWindowSizes();

/// Waits until @p window has drawn what it shows and grabs it; saved as "<name>-WxH.png" in the
/// folder MATTRESS_VIEW_SHOTS names, once the opening animations have ended. Fails the test when
/// nothing could be drawn or saved.
void shot(QQuickWindow *window, const QString &name);
