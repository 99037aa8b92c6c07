// The tags bar in a real interface load (packed views, real router, stores and bus): it shows a tag
// for each page the operator opens, closes tags by their close icon or a middle click, re-creates the
// page from the refresh icon and opens its context menu.

#include "../common/focuswalk.h"
#include "../common/viewitems.h"
#include "appcontext.h"
#include "assets.h"
#include "interfacefixture.h"
#include "loadingscreen.h"
#include "localstore.h"
#include "resourcetable.h"
#include "router.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "themeconfigstore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestTagsView : public QObject
{
    Q_OBJECT
  private:
    std::unique_ptr<InterfaceFixture> ui;

    AppContext *context() const { return ui->context(); }
    Router *router() const { return ui->router(); }
    QQuickItem *root() const { return ui->root(); }
    QQuickWindow *window() const { return ui->window(); }

    void start(const QString &location, const QString &tagsStyle = QStringLiteral("tags-style-five"),
               bool cacheTags = false)
    {
        ui->signIn();
        ui->local()->rawSet(
            QStringLiteral("mattress.themeConfig"),
            QStringLiteral("{\"tagsStyle\":\"%1\",\"isCacheTagsView\":%2}")
                .arg(tagsStyle, cacheTags ? QStringLiteral("true") : QStringLiteral("false")));
        QVERIFY(ui->start(location, QSize(1280, 800)));
        QTRY_VERIFY(itemNamed(root(), QStringLiteral("layoutTagsViewBar")));
        // The start-up loading screen covers the window until the content area has opened.
        QTRY_COMPARE(ui->loading()->layers(), 0);
    }
    QQuickItem *bar() const { return itemNamed(root(), QStringLiteral("layoutTagsViewBar")); }
    QList<QQuickItem *> tags() const
    {
        QList<QQuickItem *> out;
        for (QQuickItem *t : itemsNamed(bar(), QStringLiteral("tagItem"))) {
            if (t->isVisible())
                out << t;
        }
        std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
        return out;
    }
    QStringList titles() const
    {
        QStringList out;
        for (QQuickItem *t : tags())
            out << t->property("title").toString();
        return out;
    }
    QPoint centreOf(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    /// Whether the last page change has ended: the old page has left and the new one is in place.
    bool pageChangeOver() const
    {
        QQuickItem *hostItem = itemNamed(root(), QStringLiteral("layoutParentView"));
        return hostItem && !hostItem->property("leaving").value<QObject *>() &&
               !hostItem->property("entering").value<QObject *>();
    }
    QObject *currentPage() const
    {
        QQuickItem *hostItem = itemNamed(root(), QStringLiteral("layoutParentView"));
        return hostItem ? hostItem->property("currentPage").value<QObject *>() : nullptr;
    }

  private slots:
    void init() { ui = std::make_unique<InterfaceFixture>(); }
    void cleanup() { ui.reset(); }

    // Every style shows a tag per opened page, titles as plain text, and closes a tag by its close
    // icon or by a middle click, leaving the current page shown.
    void showsAndClosesTags_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("middleClick");
        for (const char *style : {"tags-style-one", "tags-style-four", "tags-style-five"}) {
            QTest::addRow("%s, close icon", style) << style << false;
            QTest::addRow("%s, middle click", style) << style << true;
        }
    }
    void showsAndClosesTags()
    {
        QFETCH(QString, style);
        QFETCH(bool, middleClick);
        start(QStringLiteral("/home"), style);
        QTRY_COMPARE(titles(), (QStringList{"首页", "设备管理"}));
        const QString markup = QStringLiteral("<b>床位</b>一");
        router()->navigate(
            QVariantMap{{"path", "/system/device"}, {"query", QVariantMap{{"tagsViewName", markup}}}});
        QTRY_COMPARE(titles(), (QStringList{"首页", "设备管理", markup}));
        QQuickItem *title = itemNamed(tags().at(2), QStringLiteral("tagTitle"));
        QVERIFY(title);
        QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
        QTRY_VERIFY(tags().at(2)->property("active").toBool());
        QVERIFY(!tags().at(0)->property("active").toBool());

        // Affix tags carry no close icon and ignore a middle click.
        QVERIFY(!itemNamed(tags().at(0), QStringLiteral("tagClose"))->isVisible());
        QTest::mouseClick(window(), Qt::MiddleButton, {}, centreOf(tags().at(0)));
        QCOMPARE(tags().size(), 3);

        router()->navigate(QStringLiteral("/home"));
        QTRY_VERIFY(tags().at(0)->property("active").toBool());
        QQuickItem *closeIcon = itemNamed(tags().at(2), QStringLiteral("tagClose"));
        // Style one shows the close icon on the active tag only.
        QCOMPARE(closeIcon->isVisible(), style != QLatin1String("tags-style-one"));
        if (middleClick || !closeIcon->isVisible())
            QTest::mouseClick(window(), Qt::MiddleButton, {}, centreOf(tags().at(2)));
        else
            QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(closeIcon));
        QTRY_COMPARE(titles(), (QStringList{"首页", "设备管理"}));
        QCOMPARE(router()->path(), QStringLiteral("/home"));
    }

    // The tag's close and refresh icons are buttons of the keyboard too: Tab reaches them, they
    // read their names, and Space presses them like a click.
    void iconsArePressedFromTheKeyboard()
    {
        // The first style shows both icons on the active tag.
        start(QStringLiteral("/system/device"), QStringLiteral("tags-style-one"));
        QTRY_COMPARE(titles().size(), 3);
        QTRY_VERIFY(tags().at(2)->property("active").toBool());

        QQuickItem *refresh = itemNamed(tags().at(2), QStringLiteral("tagRefresh"));
        QVERIFY(refresh && refresh->isVisible());
        QCOMPARE(refresh->property("activeFocusOnTab").toBool(), true);
        QCOMPARE(accessibleName(refresh), QStringLiteral("刷新"));
        QPointer<QObject> before;
        QTRY_VERIFY((before = currentPage()));
        refresh->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Space);
        QTRY_VERIFY(currentPage() && currentPage() != before.data());

        QQuickItem *close = itemNamed(tags().at(2), QStringLiteral("tagClose"));
        QVERIFY(close && close->isVisible());
        QCOMPARE(close->property("activeFocusOnTab").toBool(), true);
        QCOMPARE(accessibleName(close), QStringLiteral("关闭"));
        close->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window(), Qt::Key_Space);
        QTRY_COMPARE(titles(), (QStringList{"首页", "设备管理"}));
    }

    // A click on a tag shows its page; the refresh icon of the active tag gives a new instance of the
    // page even though it is cached.
    void clickAndRefresh()
    {
        start(QStringLiteral("/system/device"));
        QTRY_COMPARE(titles().size(), 3);
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(tags().at(0)));
        QTRY_COMPARE(router()->path(), QStringLiteral("/home"));
        QTRY_VERIFY(tags().at(0)->property("active").toBool());
        QPointer<QObject> before;
        QTRY_VERIFY((before = currentPage()));
        QTRY_VERIFY(pageChangeOver());
        QQuickItem *refresh = itemNamed(tags().at(0), QStringLiteral("tagRefresh"));
        QVERIFY(refresh);
        // The fifth style hides the refresh icon: the context menu does the same.
        QVERIFY(!refresh->isVisible());
        QTest::mouseClick(window(), Qt::RightButton, {}, centreOf(tags().at(0)));
        QStringList entries;
        const auto shown = [this] {
            const auto items = itemsNamed(window()->contentItem(), QStringLiteral("contextMenuItem"));
            return !items.isEmpty() && items.first()->isVisible();
        };
        QTRY_VERIFY(shown());
        // It grows from its top centre: placed once it has opened.
        QTRY_VERIFY(
            popupOpened(itemsNamed(window()->contentItem(), QStringLiteral("contextMenuItem")).first()));
        // At the pointer, 5 px below it (the window is wide enough).
        const QPoint pointer = centreOf(tags().at(0));
        const QPointF menuTopLeft = itemsNamed(window()->contentItem(), QStringLiteral("contextMenuItem"))
                                        .first()
                                        ->mapToScene(QPointF(0, 0));
        QCOMPARE(qRound(menuTopLeft.x()), pointer.x());
        QVERIFY(menuTopLeft.y() > pointer.y() + 5);
        for (QQuickItem *e : itemsNamed(window()->contentItem(), QStringLiteral("contextMenuItem")))
            entries << e->property("text").toString();
        QCOMPARE(entries, (QStringList{"刷新", "关闭其它", "全部关闭", "当前页全屏"}));
        QTest::mouseClick(
            window(), Qt::LeftButton, {},
            centreOf(itemsNamed(window()->contentItem(), QStringLiteral("contextMenuItem")).first()));
        QTRY_VERIFY(currentPage() && currentPage() != before.data());
        QCOMPARE(router()->path(), QStringLiteral("/home"));
    }

    // More tags than the bar can show: the active tag is kept in view and the wheel scrolls the row
    // sideways by a quarter of its turn.
    void keepsTheActiveTagInViewAndScrollsByWheel()
    {
        QJsonArray saved;
        const QJsonObject meta{
            {"title", "设备管理"}, {"isAffix", false}, {"isKeepAlive", true}, {"hidden", false}};
        saved.append(
            QJsonObject{{"path", "/home"},
                        {"name", "home"},
                        {"url", "/home"},
                        {"query", QJsonObject{}},
                        {"meta", QJsonObject{{"title", "首页"}, {"isAffix", true}, {"isKeepAlive", true}}}});
        for (int i = 1; i <= 15; ++i) {
            saved.append(QJsonObject{{"path", "/system/device"},
                                     {"name", "systemDevice"},
                                     {"url", QStringLiteral("/system/device-%1").arg(i)},
                                     {"query", QJsonObject{{"a", QString::number(i)}}},
                                     {"meta", meta}});
        }
        ui->session()->set(QStringLiteral("tagsViewList"), saved);
        start(QStringLiteral("/home"), QStringLiteral("tags-style-one"), true);
        QQuickItem *row = itemNamed(bar(), QStringLiteral("tagsRow"));
        QVERIFY(row);
        QTRY_COMPARE(row->property("count").toInt(), 16);
        QTRY_VERIFY(row->property("contentWidth").toReal() > row->width() + 100);
        QCOMPARE(row->property("contentX").toReal(), 0.0);

        router()->navigate(QStringLiteral("/system/device?a=15"));
        // The active tag is wider (its icons): the end is that of the row as it is now.
        const auto end = [row] { return row->property("contentWidth").toReal() - row->width(); };
        QTRY_COMPARE(row->property("contentX").toReal(), end());

        const QPointF at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
        QWheelEvent wheel(at, window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &wheel);
        QTRY_COMPARE(row->property("contentX").toReal(), end() - 30);

        // Back to the first tag: the row returns to its start.
        router()->navigate(QStringLiteral("/home"));
        QTRY_COMPARE(row->property("contentX").toReal(), 0.0);
    }
};

QTEST_MAIN(TestTagsView)
#include "tst_tagsview.moc"
