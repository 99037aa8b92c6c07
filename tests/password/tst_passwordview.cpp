// The change-password screen as a QML view: it loads in a real engine with the kit and is drawn at
// the smallest and the largest window size. With MATTRESS_VIEW_SHOTS set to a folder, it is also
// saved there as a picture.

#include "viewharness.h"
#include "viewitems.h"
#include "waitfor.h"

#include <QQuickWindow>
#include <QTest>

extern void qml_register_types_Mattress_Core();
extern void qml_register_types_Mattress_Password();

namespace {

} // namespace

class TestPasswordView : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void screenIsDrawn_data();
    void screenIsDrawn();

  private:
    ViewFolder m_views;
};

void TestPasswordView::initTestCase()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qml_register_types_Mattress_Core();
    qml_register_types_Mattress_Password();
    QVERIFY(m_views.prepare(R"(
    property alias passwordPage: passwordPage
    UpdatePasswordPage { id: passwordPage; anchors.fill: parent; visible: false })",
                            "import Mattress.Password"));
}

void TestPasswordView::screenIsDrawn_data()
{
    addWindowSizes();
}

void TestPasswordView::screenIsDrawn()
{
    QFETCH(QSize, size);
    ViewLoad load(m_views.harness(),
                  [](const PeerRequest &) -> PeerReply { return ServicePeer::ok(QJsonValue::Null); });
    QVERIFY2(load.show(size), qPrintable(load.error));
    load.child("passwordPage")->setProperty("visible", true);
    shot(load.window, QStringLiteral("password"));
}

QTEST_MAIN(TestPasswordView)
#include "tst_passwordview.moc"
