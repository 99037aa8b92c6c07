// The kit's dialogs, message boxes and corner notifications cast their shadow under the software
// renderer, which draws no shader effects: the band just outside each one is darker than the
// ground further away.
#include "../common/viewitems.h"
#include "appcontext.h"
#include "host.h"
#include "hoststart.h"
#include "interface.h"
#include "localstore.h"
#include "notifier.h"
#include "resourcetable.h"
#include "sessionstore.h"

#include <QApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestShadows : public QObject
{
    Q_OBJECT
  private slots:
    void shadowsUnderTheSoftwareRenderer_data();
    void shadowsUnderTheSoftwareRenderer();

  private:
    QTemporaryDir dir;
};

void TestShadows::shadowsUnderTheSoftwareRenderer_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("popupName");
    // Each view on a white page: a dialog, a message box and a corner notification.
    QTest::newRow("dialog") << QStringLiteral(R"(KitDialog { objectName: "probe"; title: "提示"; width: 400
        Text { text: "正文" } Component.onCompleted: open() })")
                            << QStringLiteral("probe");
    QTest::newRow("message box") << QStringLiteral(
                                        R"(KitMessageBox { objectName: "probe"; title: "提示"; text: "正文"
        Component.onCompleted: open() })")
                                 << QStringLiteral("probe");
    QTest::newRow("notification") << QStringLiteral(R"(NotificationHost { })")
                                  << QStringLiteral("notification");
}

void TestShadows::shadowsUnderTheSoftwareRenderer()
{
    QFETCH(QString, view);
    QFETCH(QString, popupName);

    LocalStore local(dir.filePath(QStringLiteral("%1.json").arg(QTest::currentDataTag()).replace(' ', '-')));
    SessionStore session;
    Host host(ResourceTable::builtIn(), Interface::Storages{&local, &session, nullptr});
    QVERIFY(startHost(host));
    QQmlEngine *engine = host.interface()->engine();

    // A window of its own with a plain white page, so the shadow is the only thing that darkens.
    QQuickWindow window;
    window.resize(800, 600);
    window.setColor(Qt::white);
    // The kit's types from its compiled module, as every page has them.
    QQmlComponent component(engine);
    component.setData(
        QStringLiteral("import QtQuick\nimport Mattress.Kit\nItem { anchors.fill: parent\n%1\n}")
            .arg(view)
            .toUtf8(),
        QUrl(QStringLiteral("app://local/ShadowProbe.qml")));
    QTRY_VERIFY(!component.isLoading());
    QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    std::unique_ptr<QObject> object(component.beginCreate(engine->rootContext()));
    QVERIFY2(object, qPrintable(component.errorString()));
    auto *page = qobject_cast<QQuickItem *>(object.get());
    page->setParentItem(window.contentItem());
    component.completeCreate();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    if (popupName == QLatin1String("notification"))
        host.interface()->context()->notifier()->notify(Notifier::Warning, QStringLiteral("提示"),
                                                        QStringLiteral("正文"), 60000);

    // The message box and the dialog are popups: their frame is the background item.
    const auto frame = [&]() -> QQuickItem * {
        if (QQuickItem *item = itemsNamed(window.contentItem(), popupName).value(0))
            return item;
        QObject *popup = page->findChild<QObject *>(popupName);
        return popup ? popup->property("background").value<QQuickItem *>() : nullptr;
    };
    QTRY_VERIFY(frame());
    QQuickItem *box = frame();
    QVERIFY(box);
    // The picture is taken once the view is in place: the popups' opening transitions over, the
    // notification faded in (it slides in the same animation).
    if (QObject *popup = page->findChild<QObject *>(popupName))
        QTRY_VERIFY(popup->property("opened").toBool());
    else
        QTRY_COMPARE(box->opacity(), 1.0);
    const QRectF r = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
    QVERIFY(r.width() > 0 && r.height() > 0);

    const QImage image = window.grabWindow();
    const int x = int(r.center().x());
    const auto lightness = [&image](int px, int py) { return qGray(image.pixel(px, py)); };
    const int edge = int(r.bottom()) + 3;
    const int ground = int(r.bottom()) + 60;
    QVERIFY(ground < image.height());
    const int inside = lightness(x, int(r.center().y()));
    // Below the box: the shadow's band, then the plain (possibly dimmed) page.
    QVERIFY2(lightness(x, edge) + 6 <= lightness(x, ground),
             qPrintable(QStringLiteral("no shadow below: %1 at the edge, %2 further away (box %3)")
                            .arg(lightness(x, edge))
                            .arg(lightness(x, ground))
                            .arg(inside)));
    QVERIFY2(lightness(int(r.left()) - 3, int(r.center().y())) + 3 <=
                 lightness(int(r.left()) - 60, int(r.center().y())),
             "no shadow at the left");
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The renderer the client picks on machines without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    TestShadows test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shadows.moc"
