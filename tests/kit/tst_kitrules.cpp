// The arithmetic of the kit's gestures: the click ripple's colour and size, and a dialog dragged by
// its handle that never leaves the window.
#include "kitrules.h"

#include <QtTest>

class TestKitRules : public QObject
{
    Q_OBJECT
  private slots:
    void rippleColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("none") << "" << QColor(0, 0, 0, 51);
        QTest::newRow("unknown") << "blue" << QColor(0, 0, 0, 51);
        QTest::newRow("light") << "light" << QColor(255, 255, 255, 115);
        QTest::newRow("red") << "red" << QColor(244, 67, 54, 179);
        QTest::newRow("yellow") << "yellow" << QColor(255, 235, 59, 179);
        QTest::newRow("orange") << "orange" << QColor(255, 152, 0, 179);
        QTest::newRow("purple") << "purple" << QColor(156, 39, 176, 179);
        QTest::newRow("green") << "green" << QColor(76, 175, 80, 179);
        QTest::newRow("teal") << "teal" << QColor(0, 150, 136, 179);
    }
    void rippleColours()
    {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        QCOMPARE(KitRules::rippleColour(name).rgba(), colour.rgba());
    }

    // A 20 px ripple on a 200 px element ends 400 px across.
    void rippleGrowsToTwiceTheWidth()
    {
        QCOMPARE(20 * KitRules::rippleScale(200), 400.0);
        QCOMPARE(20 * KitRules::rippleScale(35), 70.0);
    }

    void drag_data()
    {
        QTest::addColumn<QRectF>("dialog");
        QTest::addColumn<QPointF>("pointerMove");
        QTest::addColumn<QPointF>("position");
        // Window 800 x 600; the dialog's own position equals its box here.
        QTest::newRow("free move") << QRectF(100, 50, 400, 300) << QPointF(30, 20) << QPointF(130, 70);
        QTest::newRow("stops at the left edge")
            << QRectF(100, 50, 400, 300) << QPointF(-150, 0) << QPointF(0, 50);
        QTest::newRow("stops at the top edge")
            << QRectF(100, 50, 400, 300) << QPointF(0, -80) << QPointF(100, 0);
        QTest::newRow("stops at the right edge")
            << QRectF(100, 50, 400, 300) << QPointF(500, 0) << QPointF(400, 50);
        QTest::newRow("stops at the bottom edge")
            << QRectF(100, 50, 400, 300) << QPointF(0, 400) << QPointF(100, 300);
        QTest::newRow("wider than the window keeps its left edge")
            << QRectF(10, 0, 900, 300) << QPointF(-50, 0) << QPointF(0, 0);
    }
    void drag()
    {
        QFETCH(QRectF, dialog);
        QFETCH(QPointF, pointerMove);
        QFETCH(QPointF, position);
        const QPointF press(dialog.left() + 50, dialog.top() + 10);
        const KitRules::DragStart start{press, QSizeF(800, 600), dialog, dialog.topLeft()};
        QCOMPARE(KitRules::dragPosition(start, press + pointerMove), position);
    }

    // The view's form of the drag gives the same answer as the recorded one.
    void dragFromAView()
    {
        QCOMPARE(KitRules::dragPosition(QPointF(150, 60), QSizeF(800, 600), QRectF(100, 50, 400, 300),
                                        QPointF(100, 50), QPointF(-100, 60)),
                 QPointF(0, 50));
    }
};

QTEST_GUILESS_MAIN(TestKitRules)
#include "tst_kitrules.moc"
