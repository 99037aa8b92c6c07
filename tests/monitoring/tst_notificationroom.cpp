// Where the alarm notifications may stand beside the open dialogs: never over a dialog's title band
// (its close mark) or its footer (its buttons), in the longest stretch of the column left.
#include "notificationroom.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<QRectF>)

class TestNotificationRoom : public QObject
{
    Q_OBJECT
  private slots:
    void find_data()
    {
        QTest::addColumn<QList<QRectF>>("dialogs");
        QTest::addColumn<qreal>("top");
        QTest::addColumn<qreal>("height");
        // The column of an 800 x 600 window: x from 454 to 784.
        QTest::newRow("no dialog: the whole column") << QList<QRectF>{} << 16.0 << 568.0;
        QTest::newRow("a dialog beside the column leaves it whole")
            << QList<QRectF>{{20, 90, 400, 300}} << 16.0 << 568.0;
        // The alarm modal, 769 wide from y 90 to 340: below it is the longest stretch.
        QTest::newRow("alarm modal: below it") << QList<QRectF>{{15, 90, 769, 250}} << 356.0 << 228.0;
        // A tall editor: between its title and its buttons.
        QTest::newRow("tall dialog: its middle") << QList<QRectF>{{0, 40, 800, 540}} << 108.0 << 364.0;
        QTest::newRow("two dialogs cut the column twice")
            << QList<QRectF>{{15, 90, 769, 250}, {400, 400, 300, 150}} << 158.0 << 74.0;
        QTest::newRow("an empty rectangle is no dialog") << QList<QRectF>{{500, 100, 0, 0}} << 16.0 << 568.0;
    }
    void find()
    {
        QFETCH(QList<QRectF>, dialogs);
        QFETCH(qreal, top);
        QFETCH(qreal, height);
        const NotificationRoom room = NotificationRoom::find(600, 454, 784, dialogs);
        QCOMPARE(room.top, top);
        QCOMPARE(room.height, height);
        // Whatever it is, it never reaches into a kept band.
        for (const QRectF &d : dialogs) {
            if (d.isEmpty() || d.right() <= 454 || d.left() >= 784)
                continue;
            const QRectF column(454, room.top, 330, room.height);
            QVERIFY(!column.intersects(QRectF(d.left(), d.top(), d.width(), NotificationRoom::HeaderBand)));
            QVERIFY(!column.intersects(QRectF(d.left(), d.bottom() - NotificationRoom::FooterBand, d.width(),
                                              NotificationRoom::FooterBand)));
        }
    }
};

QTEST_GUILESS_MAIN(TestNotificationRoom)
#include "tst_notificationroom.moc"
