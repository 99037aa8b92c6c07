// The two reports as QML views: each loads in a real engine with the kit, opens against a loopback
// peer and shows what its controller holds; the trend's tooltip and axis and the report's ring labels
// stay readable. With MATTRESS_VIEW_SHOTS set to a folder, every state is also saved there as a picture.

#include "sleepreportcontroller.h"
#include "viewharness.h"
#include "viewitems.h"
#include "vitaltrendcontroller.h"
#include "waitfor.h"

#include <QDateTime>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Runs the report and trend dialogs in a real window and checks their state and geometry. One QML
// root holding both dialogs is prepared at the start; each test then builds its own load from it,
// with a handler that answers the dialogs' requests in JSON. A test calls openDialog with a
// resident map, waits for the dialog's opened property and, where it needs data, for the
// controller or the items to fill, and then measures. Rectangles are compared in scene
// coordinates, because the items have different parents.
extern void qml_register_types_Mattress_Core();
extern void qml_register_types_Mattress_Reports();

namespace {

/// The service of one resident's three nights and one day of figures.
PeerReply reply(const PeerRequest &r)
{
    const QString &path = r.path;
    // Matching on the end of the path leaves the reply independent of whatever prefix the client
    // puts before the method name.
    if (path.endsWith(QLatin1String("getSleep05Data"))) {
        QJsonArray sessions;
        // Both %1 markers in a time string take the same number, so night 0 runs from 2025-03-13
        // 22:03:00 to 2025-03-14 06:34:00. The scores fall 92, 77, 62. The 475 equals the last
        // four figures together: 35 + 190 + 150 + 100.
        for (int i = 0; i < 3; ++i)
            sessions.append(
                QJsonObject{{QStringLiteral("id"), 100 + i},
                            {QStringLiteral("startTime"), QStringLiteral("2025-03-1%1 22:0%1:00").arg(3 + i)},
                            {QStringLiteral("endTime"), QStringLiteral("2025-03-1%1 06:3%1:00").arg(4 + i)},
                            {QStringLiteral("score"), 92 - 15 * i},
                            {QStringLiteral("smzsc"), 475},
                            {QStringLiteral("tdcs"), 23},
                            {QStringLiteral("qysc"), 12},
                            {QStringLiteral("zcqxsc"), 35},
                            {QStringLiteral("qdsmsc"), 190},
                            {QStringLiteral("zdsmsc"), 150},
                            {QStringLiteral("sdsmsc"), 100}});
        return ServicePeer::ok(sessions);
    }
    if (path.endsWith(QLatin1String("getSleep04Data"))) {
        QJsonArray t, x, h;
        // Hourly labels from "03-15 00:00" to "03-15 23:00", zero-padded to two digits. The
        // tooltip test relies on these texts and on the count of 24. The modulo keeps the first
        // series within 60 to 84 and the second within 14 to 21.
        for (int i = 0; i < 24; ++i) {
            t.append(QStringLiteral("03-15 %1:00").arg(i, 2, 10, QLatin1Char('0')));
            x.append(60 + (i * 7) % 25);
            h.append(14 + (i * 3) % 8);
        }
        return ServicePeer::ok(
            QJsonObject{{QStringLiteral("time"), t}, {QStringLiteral("xl"), x}, {QStringLiteral("hx"), h}});
    }
    // Any other request gets an ok reply with null data, so a dialog may ask for more than these
    // two without this handler having to know of it.
    return ServicePeer::ok(QJsonValue::Null);
}

} // namespace

class TestViews : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void viewsOpenAndShowTheirData_data();
    void viewsOpenAndShowTheirData();
    void trendTooltipFollowsThePointer();
    void trendAxisLabelsStayInTheBox_data();
    void trendAxisLabelsStayInTheBox();
    void stageLabelsNeverOverlap_data();
    void stageLabelsNeverOverlap();

  private:
    // Shared by the tests and filled once in initTestCase; the loads are built from its harness,
    // so it must be prepared before any of them.
    ViewFolder m_views;
};

void TestViews::initTestCase()
{
    // Qt fixes the graphics API with the first Quick window, so this has to come before any window
    // exists. The software renderer needs no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Both modules are registered by direct calls before the QML that imports Mattress.Reports is
    // prepared.
    qml_register_types_Mattress_Core();
    qml_register_types_Mattress_Reports();
    // The aliases expose the two ids as properties of the root; their names are the ones the tests
    // pass to load.child, so rename them together.
    QVERIFY(m_views.prepare(R"(
    property alias reportDialog: reportDialog
    property alias trendDialog: trendDialog
    SleepReportDialog { id: reportDialog }
    VitalTrendDialog { id: trendDialog })",
                            "import Mattress.Reports"));
}

void TestViews::viewsOpenAndShowTheirData_data()
{
    // The rows must supply the "size" column that the test fetches.
    addWindowSizes();
}

// Opens the two dialogs one after the other in the same window. The first must be closed again
// before the second opens, or it would show in the second picture.
void TestViews::viewsOpenAndShowTheirData()
{
    QFETCH(QSize, size);
    ViewLoad load(m_views.harness(), reply);
    QVERIFY2(load.show(size), qPrintable(load.error));
    QQuickWindow *window = load.window;

    const QVariantMap resident{{QStringLiteral("deviceCode"), QStringLiteral("DEV-41")}};

    // Sleep quality report.
    QObject *reportDialog = load.child("reportDialog");
    // A QML function with untyped parameters takes QVariant arguments, so the map is wrapped once
    // more; passing it as a QVariantMap would not match the signature.
    QMetaObject::invokeMethod(reportDialog, "openDialog", Q_ARG(QVariant, QVariant(resident)));
    QVERIFY(waitFor([&] { return reportDialog->property("opened").toBool(); }));
    shot(window, QStringLiteral("report"));
    // Closing goes through the controller, not the dialog, so the wait below also proves that the
    // dialog follows its controller's state.
    reportDialog->property("report").value<SleepReportController *>()->close();
    QVERIFY(waitFor([&] { return !reportDialog->property("opened").toBool(); }));

    // Vital-sign trend.
    QObject *trendDialog = load.child("trendDialog");
    auto *trend = trendDialog->property("trend").value<VitalTrendController *>();
    QMetaObject::invokeMethod(trendDialog, "openDialog", Q_ARG(QVariant, QVariant(resident)));
    QVERIFY(waitFor([&] { return trendDialog->property("opened").toBool(); }));
    // The figures arrive from the peer on their own schedule, so an opened dialog may still be
    // empty. Waiting for the 24 points of reply() keeps the picture from showing a blank chart.
    QVERIFY(waitFor([&] { return trend->times().size() == 24; }));
    shot(window, QStringLiteral("trend"));
    trend->close();
    QVERIFY(waitFor([&] { return !trendDialog->property("opened").toBool(); }));
}

void TestViews::trendTooltipFollowsThePointer()
{
    ViewLoad load(m_views.harness(), reply);
    QVERIFY2(load.show(QSize(1200, 800)), qPrintable(load.error));
    QObject *dialog = load.child("trendDialog");
    auto *trend = dialog->property("trend").value<VitalTrendController *>();
    const QVariantMap resident{{QStringLiteral("deviceCode"), QStringLiteral("DEV-41")}};
    QMetaObject::invokeMethod(dialog, "openDialog", Q_ARG(QVariant, QVariant(resident)));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QTRY_COMPARE(trend->times().size(), 24);
    QQuickItem *layer = load.item(QStringLiteral("trendHover"));
    QVERIFY(layer);
    QQuickItem *tooltip = nullptr;
    // Keeps the last match, and leaves the pointer null when there is none, which the next check
    // reports.
    for (QQuickItem *i : itemsNamed(load.window->contentItem(), QStringLiteral("trendTooltip")))
        tooltip = i;
    QVERIFY(tooltip);
    QVERIFY(!tooltip->isVisible());

    // Over the middle of the plot, then near its right end: the tooltip names the time point below.
    QTest::mouseMove(load.window,
                     layer->mapToScene(QPointF(layer->width() / 2, layer->height() / 2)).toPoint());
    QTRY_VERIFY(tooltip->isVisible());
    QQuickItem *tip = itemNamed(tooltip, QStringLiteral("trendTooltipText"));
    // The middle of 24 hourly points lies near 11:00 or 12:00. The prefix accepts 10:00 to 19:00,
    // which leaves room for a plot that does not sit exactly centred in the hover layer.
    QVERIFY(tip->property("text").toString().startsWith(QStringLiteral("03-15 1")));
    // The tooltip is already visible before the second move, so only a changed text can show that
    // the move took effect.
    const QString middle = tip->property("text").toString();
    shot(load.window, QStringLiteral("trend-tooltip"));
    // The plot rectangle is in the layer's own coordinates, hence the mapping to the scene. Three
    // pixels inside its right edge the nearest point is the last one, 23:00.
    const QRectF plot = layer->property("plot").toRectF();
    QTest::mouseMove(load.window, layer->mapToScene(QPointF(plot.right() - 3, plot.center().y())).toPoint());
    QTRY_VERIFY(tip->property("text").toString() != middle);
    QVERIFY(tip->property("text").toString().startsWith(QStringLiteral("03-15 23:00")));
    // The tooltip stays inside the chart box at the right end.
    const QRectF tipRect = tooltip->mapRectToScene(QRectF(0, 0, tooltip->width(), tooltip->height()));
    const QRectF boxRect = layer->parentItem()->mapRectToScene(
        QRectF(0, 0, layer->parentItem()->width(), layer->parentItem()->height()));
    QVERIFY(boxRect.contains(tipRect));

    // A series hidden through the legend is shown again at the next opening.
    const auto entries = itemsNamed(load.window->contentItem(), QStringLiteral("legendEntry"));
    // These pointers are used again after the dialog has been closed and reopened, so the check at
    // the end counts on the legend items surviving that.
    QCOMPARE(entries.size(), 2);
    load.click(entries.first());
    QTRY_VERIFY(!trend->heartVisible());
    QVERIFY(!entries.first()->property("shown").toBool());
    trend->close();
    // Waits for visible, not opened, to turn false, so that the reopening starts from a dialog
    // that has left the screen.
    QTRY_VERIFY(!dialog->property("visible").toBool());
    QMetaObject::invokeMethod(dialog, "openDialog", Q_ARG(QVariant, QVariant(resident)));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QVERIFY(entries.first()->property("shown").toBool());
}

// The rows cover a crowded axis, a sparse one with the longest labels, and a single point, where
// the first and last label are the same item. At ten minutes a step, 300 points run from
// 2025-03-14 00:00 to 2025-03-16 01:50.
void TestViews::trendAxisLabelsStayInTheBox_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("format");
    QTest::newRow("800 px, two days of long labels")
        << QSize(800, 600) << 300 << QStringLiteral("yyyy-MM-dd HH:mm");
    QTest::newRow("800 px, a few points") << QSize(800, 600) << 4 << QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QTest::newRow("800 px, one point") << QSize(800, 600) << 1 << QStringLiteral("yyyy-MM-dd HH:mm");
    QTest::newRow("1920 px") << QSize(1920, 1080) << 300 << QStringLiteral("MM-dd HH:mm");
}

void TestViews::trendAxisLabelsStayInTheBox()
{
    QFETCH(QSize, size);
    QFETCH(int, points);
    QFETCH(QString, format);
    ViewLoad load(m_views.harness(), reply);
    QStringList times;
    // Set before the dialog opens, and answers any path with the series. It also records the label
    // texts for the final comparison. A repeated request would append them again, which leaves the
    // first and last entries correct; the count is therefore compared with points, not with the
    // list's size.
    load.peer.handler = [&times, points, format](const PeerRequest &) -> PeerReply {
        QJsonArray t, x, h;
        const QDateTime from(QDate(2025, 3, 14), QTime(0, 0));
        for (int i = 0; i < points; ++i) {
            times << from.addSecs(600 * i).toString(format);
            t.append(times.last());
            x.append(60 + i % 20);
            h.append(14 + i % 6);
        }
        return PeerReply(ServicePeer::ok(QJsonObject{{"time", t}, {"xl", x}, {"hx", h}}));
    };
    QVERIFY2(load.show(size), qPrintable(load.error));
    QObject *dialog = load.child("trendDialog");
    auto *trend = dialog->property("trend").value<VitalTrendController *>();
    QMetaObject::invokeMethod(
        dialog, "openDialog",
        Q_ARG(QVariant, QVariant(QVariantMap{{QStringLiteral("deviceCode"), QStringLiteral("D")}})));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QTRY_COMPARE(trend->times().size(), points);
    QQuickItem *layer = load.item(QStringLiteral("trendHover"));
    QVERIFY(layer);
    QQuickItem *box = layer->parentItem();
    QList<QQuickItem *> labels;
    // The assignment sits inside the macro so that each retry searches for the items afresh.
    QTRY_VERIFY(!(labels = itemsNamed(box, QStringLiteral("timeLabel"))).isEmpty());
    QVERIFY(waitForFrame(load.window)); // the axis lays its labels out once more after they appear
    // Fetched again because that further layout may have replaced or moved the items found above.
    labels = itemsNamed(box, QStringLiteral("timeLabel"));
    shot(load.window, QStringLiteral("trend-axis-%1").arg(points));
    const QRectF boxRect = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QRectF a = labels[i]->mapRectToScene(QRectF(0, 0, labels[i]->width(), labels[i]->height()));
        // Only the left and right edges are checked here, since long texts at the ends of the axis
        // spill sideways.
        QVERIFY2(a.left() >= boxRect.left() && a.right() <= boxRect.right(),
                 qPrintable(labels[i]->property("text").toString()));
        // Not wider than it needs: a label shows its whole text.
        QVERIFY(labels[i]->property("contentWidth").toReal() <= labels[i]->width() + 0.5);
        // Comparing each label with the one before it is enough for a single row in axis order.
        // Labels that merely touch pass, because QRectF does not count a shared edge as an
        // intersection.
        if (i > 0) {
            const QRectF b =
                labels[i - 1]->mapRectToScene(QRectF(0, 0, labels[i - 1]->width(), labels[i - 1]->height()));
            QVERIFY2(!a.intersects(b), qPrintable(labels[i]->property("text").toString()));
        }
    }
    // However many labels are left out in between, the axis must still name the first and the last
    // time point.
    QCOMPARE(labels.first()->property("text").toString(), times.first());
    QCOMPARE(labels.last()->property("text").toString(), times.last());
}

void TestViews::stageLabelsNeverOverlap_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("1200x800, half-width rings") << QSize(1200, 800);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void TestViews::stageLabelsNeverOverlap()
{
    ViewLoad load(m_views.harness(), reply);
    // Two tiny stages next to each other, and one more beside the largest.
    load.peer.handler = [](const PeerRequest &r) -> PeerReply {
        // Only the sleep sessions are replaced; other requests fall through to the shared reply.
        if (!r.path.endsWith(QLatin1String("getSleep05Data"))) {
            return reply(r);
        }
        // The stage figures 1, 2, 300, 3 and 150 add up to 456. The three small ones make up 6 of
        // that, about 1.3 percent, so their labels compete for nearly the same spot on the ring.
        const QJsonObject session{{"id", 1},
                                  {"startTime", "2025-03-13 22:00:00"},
                                  {"endTime", "2025-03-14 06:30:00"},
                                  {"score", 83},
                                  {"smzsc", 475},
                                  {"tdcs", 23},
                                  {"qysc", 1},
                                  {"zcqxsc", 2},
                                  {"qdsmsc", 300},
                                  {"zdsmsc", 3},
                                  {"sdsmsc", 150}};
        return PeerReply(ServicePeer::ok(QJsonArray{session}));
    };
    QVERIFY2(load.window, qPrintable(load.error));
    QFETCH(QSize, size);
    load.window->resize(size);
    // The window has its final size and is exposed before the dialog opens, so the ring is laid
    // out for the size under test.
    QVERIFY(QTest::qWaitForWindowExposed(load.window));
    QObject *dialog = load.child("reportDialog");
    QMetaObject::invokeMethod(
        dialog, "openDialog",
        Q_ARG(QVariant, QVariant(QVariantMap{{QStringLiteral("deviceCode"), QStringLiteral("D")}})));
    QTRY_VERIFY(dialog->property("opened").toBool());
    QQuickItem *chart = load.item(QStringLiteral("stageChart"));
    QVERIFY(chart);
    QList<QQuickItem *> labels;
    // One label for each of the five stages: even the stage of 1 must keep its label, so overlap
    // cannot be avoided by dropping one.
    QTRY_COMPARE((labels = itemsNamed(chart, QStringLiteral("stageLabel"))).size(), 5);
    shot(load.window, QStringLiteral("report-small-stages"));
    // Taken again after the events the screenshot ran: the ring may have rebuilt its labels meanwhile,
    // and nothing below lets events run.
    labels = itemsNamed(chart, QStringLiteral("stageLabel"));
    QCOMPARE(labels.size(), 5);
    const QRectF box = chart->mapRectToScene(QRectF(0, 0, chart->width(), chart->height()));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QRectF a = labels[i]->mapRectToScene(QRectF(0, 0, labels[i]->width(), labels[i]->height()));
        QVERIFY2(box.contains(a), qPrintable(QStringLiteral("label %1 leaves its box").arg(i)));
        // Labels around a ring can collide with more than their list neighbours, so each pair is
        // compared once: ten pairs for five labels.
        for (qsizetype j = i + 1; j < labels.size(); ++j) {
            const QRectF b = labels[j]->mapRectToScene(QRectF(0, 0, labels[j]->width(), labels[j]->height()));
            QVERIFY2(!a.intersects(b), qPrintable(QStringLiteral("labels %1 and %2 overlap").arg(i).arg(j)));
        }
    }
}

// Supplies main() and runs the slots. The moc output is included below because the Q_OBJECT class
// is defined in this source file, not in a header.
QTEST_MAIN(TestViews)
#include "tst_views.moc"
