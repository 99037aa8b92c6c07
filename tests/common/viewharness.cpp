/*
 * Writes a QML document around the views under test, loads it in an engine attached to the
 * fixture's context, then clicks, inspects and photographs the resulting window. The order
 * matters: the folder is prepared first, its document path goes to the load, and the load's
 * constructor fills object, error and window. show() is the call that reports a missing window, so
 * it comes before the lookups and clicks that work on that window. Requests made by the views
 * collect in the peer, where requestsTo() counts them.
 */
#include "viewharness.h"

#include "appcontext.h"
#include "viewitems.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

extern void qml_register_types_Mattress_Kit();

bool ViewFolder::prepare(const QByteArray &content, const QByteArray &imports)
{
    // The kit's views import the kit's own module (its rules and texts); its C++ types are
    // registered here, its views come compiled with the kit library.
    static const bool kitRegistered = [] {
        // A function-local static runs its initialiser once per process, so preparing several
        // folders registers the types a single time.
        qml_register_types_Mattress_Kit();
        return true;
    }();
    Q_UNUSED(kitRegistered);
    if (!m_dir.isValid()) {
        qWarning("cannot make a folder for the harness: %s", qPrintable(m_dir.errorString()));
        return false;
    }
    const QByteArray text = "import QtQuick\nimport Mattress.Kit\n" + imports +
                            "\nWindow {\n    color: \"#f0f2f5\"\n    visible: true\n" + content + "\n}\n";
    QFile file(harness());
    // A short write counts as a failure too, since half a document would only show up later as a
    // puzzling QML error.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        qWarning("cannot write %s", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

ViewLoad::ViewLoad(const QString &harness, ServicePeer::Handler handler)
{
    peer.handler = std::move(handler);
    // Where the compiled modules sit, as in the program's engine.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Attached before the document is created, so the singletons it names resolve to this load's
    // parts.
    context()->attach(&engine);
    QQmlComponent component(&engine, QUrl::fromLocalFile(harness));
    object.reset(component.create());
    error = component.errorString();
    // Null both when creation failed and when the root is some other kind of object; error tells
    // the first case apart.
    window = qobject_cast<QQuickWindow *>(object.get());
}

bool ViewLoad::show(const QSize &size)
{
    if (!window)
        return false;
    window->resize(size);
    return QTest::qWaitForWindowExposed(window);
}

QObject *ViewLoad::child(const char *name) const
{
    return object->property(name).value<QObject *>();
}

QQuickItem *ViewLoad::item(const QString &name) const
{
    QList<QQuickItem *> shown;
    const QList<QQuickItem *> named = itemsNamed(window->contentItem(), name);
    // Hidden namesakes are left out: one shown and one hidden item give the shown one, two shown
    // give null.
    for (QQuickItem *i : named) {
        if (i->isVisible())
            shown << i;
    }
    return shown.size() == 1 ? shown.first() : nullptr;
}

void ViewLoad::click(QQuickItem *item) const
{
    // The event needs window coordinates: an 80x30 item placed at (100, 50) in the scene is
    // clicked at (140, 65).
    QTest::mouseClick(window, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

qsizetype ViewLoad::requestsTo(const QString &path, const QByteArray &method) const
{
    return std::count_if(peer.requests.begin(), peer.requests.end(), [&](const PeerRequest &r) {
        return r.path == path && (method.isEmpty() || r.method == method);
    });
}

void addWindowSizes()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void shot(QQuickWindow *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("MATTRESS_VIEW_SHOTS");
    if (dir.isEmpty()) {
        QVERIFY(waitForFrame(window)); // drawn as it stands
    } else {
        // A picture kept for a person to look at: the opening animations have ended.
        QTest::qWait(400);
    }
    const QImage image = window->grabWindow();
    QVERIFY(!image.isNull());
    if (!dir.isEmpty())
        QVERIFY(image.save(QDir(dir).filePath(
            name + QStringLiteral("-%1x%2.png").arg(window->width()).arg(window->height()))));
}
