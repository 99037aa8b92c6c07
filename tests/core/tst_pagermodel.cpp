// Pager arithmetic: which page buttons show, where "..." leads, and the moves to the last page.
#include "pageresult.h"
#include "pagermodel.h"

#include <QSignalSpy>
#include <QTest>
#include <limits>

namespace {
// Buttons as text: "1 2 3 4 >>8 10" style, "<<" and ">>" carry the page the "..." leads to; "[n]" is current.
QString describe(const PagerModel &pager)
{
    // The marks are needed because a number can occur twice: in "[1] 2 3 4 >>4 10" one 4 is a page
    // button and the other the target of the dots.
    QStringList parts;
    for (const PagerModel::Button &b : pager.buttonList()) {
        if (b.kind == PagerModel::Button::MoreBack)
            parts << QStringLiteral("<<%1").arg(b.page);
        else if (b.kind == PagerModel::Button::MoreForward)
            parts << QStringLiteral(">>%1").arg(b.page);
        else if (b.page == pager.currentPage())
            parts << QStringLiteral("[%1]").arg(b.page);
        else
            parts << QString::number(b.page);
    }
    return parts.join(QLatin1Char(' '));
}
} // namespace

// Each check builds its own pager, sets the number of buttons and then calls reset with current
// page, page size and total, in that order. Moves are watched through the pageChosen signal.
class TestPagerModel : public QObject
{
    Q_OBJECT
  private slots:
    void buttons_data();
    void buttons();
    void moreButtonsJump();
    void choosingAndJumping_data();
    void choosingAndJumping();
    void smallerTotalMovesToLastPage();
    void biggerPageSizeSizesFirstThenMoves();
    void variantButtonsForTheView();
    void hugeTotals_data();
    void hugeTotals();
    void replyTotals_data();
    void replyTotals();
};

// Once there are more pages than maxButtons, the numbered buttons, including the first and last
// page, fill exactly that count, and the dots come on top. The dots lead maxButtons - 2 pages
// away: 3 for five buttons, 5 for seven, held within the first and last page.
void TestPagerModel::buttons_data()
{
    QTest::addColumn<int>("maxButtons");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("expected");

    // No records still make one page, so the current page is always a real one.
    QTest::newRow("no records: one page") << 5 << 0 << 30 << 1 << "[1]";
    QTest::newRow("exactly one page") << 5 << 30 << 30 << 1 << "[1]";
    // 31 records at 30 a page need a second page for the last one: the page count rounds up.
    QTest::newRow("one over") << 5 << 31 << 30 << 2 << "1 [2]";
    QTest::newRow("five pages all shown") << 5 << 150 << 30 << 3 << "1 2 [3] 4 5";
    QTest::newRow("near the start") << 5 << 300 << 30 << 1 << "[1] 2 3 4 >>4 10";
    // Page 3 is the last one without dots on the left; the forward dots lead to 3 + 3 = 6.
    QTest::newRow("page 3 still near the start") << 5 << 300 << 30 << 3 << "1 2 [3] 4 >>6 10";
    // Away from both ends the current page has one neighbour on each side, and the dots lead to 5
    // - 3 = 2 and 5 + 3 = 8.
    QTest::newRow("in between") << 5 << 300 << 30 << 5 << "1 <<2 4 [5] 6 >>8 10";
    QTest::newRow("page 8 near the end") << 5 << 300 << 30 << 8 << "1 <<5 7 [8] 9 10";
    QTest::newRow("at the end") << 5 << 300 << 30 << 10 << "1 <<7 7 8 9 [10]";
    // Page 2 is hidden behind the dots, which lead to 4 - 3 = 1. Pages 5 and 6 follow directly, so
    // no forward dots appear.
    QTest::newRow("six pages, middle") << 5 << 6 << 1 << 4 << "1 <<1 3 [4] 5 6";
    QTest::newRow("feed: seven pages all shown") << 7 << 140 << 20 << 4 << "1 2 3 [4] 5 6 7";
    QTest::newRow("feed: near the start") << 7 << 400 << 20 << 2 << "1 [2] 3 4 5 6 >>7 20";
    // With seven buttons there are two neighbours on each side, and the dots lead 5 pages away: 10
    // - 5 and 10 + 5.
    QTest::newRow("feed: in between") << 7 << 400 << 20 << 10 << "1 <<5 8 9 [10] 11 12 >>15 20";
    QTest::newRow("feed: near the end") << 7 << 400 << 20 << 18 << "1 <<13 15 16 17 [18] 19 20";
    // 71582788 full pages hold 2147483640 records; the 7 left over need one more page. Rounding up
    // by first adding 29 to the total would overflow int.
    QTest::newRow("largest total, first page")
        << 5 << std::numeric_limits<int>::max() << 30 << 1 << "[1] 2 3 4 >>4 71582789";
    QTest::newRow("largest total, last page") << 5 << std::numeric_limits<int>::max() << 30 << 71582789
                                              << "1 <<71582786 71582786 71582787 71582788 [71582789]";
    // Two pages before the largest int, a forward step of 3 would no longer fit in an int, so the
    // check for dots must not wrap either.
    QTest::newRow("largest total, one a page, near the end")
        << 5 << std::numeric_limits<int>::max() << 1 << 2147483645
        << "1 <<2147483642 2147483644 [2147483645] 2147483646 2147483647";
}

void TestPagerModel::buttons()
{
    PagerModel pager;
    QFETCH(int, maxButtons);
    pager.setMaxButtons(maxButtons);
    QFETCH(int, current);
    QFETCH(int, pageSize);
    QFETCH(int, total);
    pager.reset(current, pageSize, total);
    QFETCH(QString, expected);
    QCOMPARE(describe(pager), expected);
}

// Starting on page 5 of 10, the jumps go to 8, 10, 7, 4 and 1. Each of the five moves is announced
// once, including the one cut short at the last page.
void TestPagerModel::moreButtonsJump()
{
    PagerModel pager;
    pager.setMaxButtons(5);
    pager.reset(5, 30, 300);
    QSignalSpy chosen(&pager, &PagerModel::pageChosen);
    pager.moreForward();
    QCOMPARE(pager.currentPage(), 8);
    pager.moreForward();
    QCOMPARE(pager.currentPage(), 10); // never past the last page
    pager.moreBack();
    QCOMPARE(pager.currentPage(), 7);
    pager.moreBack();
    pager.moreBack();
    QCOMPARE(pager.currentPage(), 1);
    QCOMPARE(chosen.size(), 5);

    // Seven buttons make the step 5, so forward and back from page 10 return to it.
    PagerModel feed;
    feed.setMaxButtons(7);
    feed.reset(10, 20, 400);
    feed.moreForward();
    QCOMPARE(feed.currentPage(), 15);
    feed.moreBack();
    QCOMPARE(feed.currentPage(), 10);
}

void TestPagerModel::choosingAndJumping_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<int>("announcements");

    // 10 pages, starting on page 4.
    QTest::newRow("number") << "choose"
                            << "7" << 7 << 1;
    // Choosing the page already shown must stay silent, since nothing has moved for a listener to
    // act on.
    QTest::newRow("same page announces nothing") << "choose"
                                                 << "4" << 4 << 0;
    QTest::newRow("beyond the last") << "choose"
                                     << "99" << 10 << 1;
    QTest::newRow("previous") << "previous"
                              << "" << 3 << 1;
    QTest::newRow("next") << "next"
                          << "" << 5 << 1;
    // Blanks around the typed number are ignored.
    QTest::newRow("jump") << "jump"
                          << " 9 " << 9 << 1;
    QTest::newRow("jump beyond the last") << "jump"
                                          << "12" << 10 << 1;
    QTest::newRow("jump below the first") << "jump"
                                          << "-3" << 1 << 1;
    // Twenty digits exceed even a 64-bit integer. The text is still a number, so it leads to the
    // last page and is not dropped like words; with a minus sign it leads to the first.
    QTest::newRow("jump past any counter") << "jump"
                                           << "99999999999999999999" << 10 << 1;
    QTest::newRow("jump below any counter") << "jump"
                                            << "-99999999999999999999" << 1 << 1;
    // Text that is no number leaves page 4 in place and announces nothing, as does empty text.
    QTest::newRow("jump with text ignored") << "jump"
                                            << "abc" << 4 << 0;
    QTest::newRow("jump empty ignored") << "jump"
                                        << "" << 4 << 0;
}

void TestPagerModel::choosingAndJumping()
{
    QFETCH(QString, action);
    QFETCH(QString, argument);
    PagerModel pager;
    pager.setMaxButtons(5);
    pager.reset(4, 30, 300);
    QSignalSpy chosen(&pager, &PagerModel::pageChosen);
    // Only choose and jump use the argument. Choose converts it here, while jump passes the raw
    // text on, because reading the text is part of what is checked.
    if (action == "choose")
        pager.choosePage(argument.toInt());
    else if (action == "previous")
        pager.previous();
    else if (action == "next")
        pager.next();
    else
        pager.jump(argument);
    QFETCH(int, expectedPage);
    QCOMPARE(pager.currentPage(), expectedPage);
    QFETCH(int, announcements);
    QCOMPARE(chosen.size(), announcements);
    // The last announcement must carry the page the pager ends on, after any limiting: choosing 99
    // announces 10.
    if (!chosen.isEmpty())
        QCOMPARE(chosen.last().at(0).toInt(), pager.currentPage());
}

void TestPagerModel::smallerTotalMovesToLastPage()
{
    PagerModel pager;
    pager.setMaxButtons(5);
    pager.reset(3, 30, 300);
    QSignalSpy chosen(&pager, &PagerModel::pageChosen);
    pager.setTotal(60); // page 3 no longer exists
    QCOMPARE(pager.currentPage(), 2);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().at(0).toInt(), 2);
    // 31 records at 30 a page still fill two pages, so page 2 stays and no second announcement
    // comes.
    pager.setTotal(31); // still two pages: nothing moves
    QCOMPARE(chosen.size(), 1);
    // An empty total leaves a single page: the pager moves from 2 to 1, announces it, and has no
    // way to go in either direction.
    pager.setTotal(0);
    QCOMPARE(pager.currentPage(), 1);
    QCOMPARE(chosen.size(), 2);
    QVERIFY(!pager.canGoBack());
    QVERIFY(!pager.canGoForward());
}

void TestPagerModel::biggerPageSizeSizesFirstThenMoves()
{
    // Page 4 of 200 at 30 each; 100 a page leaves two pages.
    PagerModel pager;
    pager.setMaxButtons(5);
    pager.reset(4, 30, 200);
    QStringList events;
    // Both listeners record the other value at the moment of the signal, so the log shows the
    // order of the changes as well as the signals.
    connect(&pager, &PagerModel::pageSizeChosen, this, [&](int size) {
        events << QStringLiteral("size %1 page %2").arg(size).arg(pager.currentPage());
    });
    connect(&pager, &PagerModel::pageChosen, this,
            [&](int page) { events << QStringLiteral("page %1 size %2").arg(page).arg(pager.pageSize()); });
    pager.choosePageSize(100);
    // The new size is announced while page 4 is still current, though only two pages remain; the
    // move to page 2 follows. A listener to the size signal must therefore not rely on the page
    // being in range yet.
    QCOMPARE(events, QStringList({"size 100 page 4", "page 2 size 100"}));
    // 200 records at 10 a page make 20 pages, so page 2 remains valid and only the size is
    // announced. The page number is kept, not the record: page 2 now begins at record 11 instead
    // of 101.
    pager.choosePageSize(10); // pages grow: no move
    QCOMPARE(events.size(), 3);
    QCOMPARE(pager.currentPage(), 2);
}

void TestPagerModel::variantButtonsForTheView()
{
    PagerModel pager;
    pager.setMaxButtons(5);
    pager.reset(5, 30, 300);
    // Same layout as "1 <<2 4 [5] 6 >>8 10": seven entries, with the dots at indexes 1 and 5, the
    // current page at 3 and the last page at 6.
    const QVariantList buttons = pager.buttons();
    QCOMPARE(buttons.size(), 7);
    QCOMPARE(buttons.at(1).toMap().value("kind").toString(), "moreBack");
    QCOMPARE(buttons.at(1).toMap().value("page").toInt(), 2);
    QCOMPARE(buttons.at(3).toMap().value("current").toBool(), true);
    QCOMPARE(buttons.at(5).toMap().value("kind").toString(), "moreForward");
    QCOMPARE(buttons.at(6).toMap().value("page").toInt(), 10);
}

// A total at the edge of int must give the pages it stands for, and no step may wrap round to page 1.
void TestPagerModel::hugeTotals_data()
{
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("expectedPages");
    QTest::addColumn<int>("expectedPage");

    const int most = std::numeric_limits<int>::max();
    QTest::newRow("30 a page: page count") << 30 << 1 << "" << 71582789 << 1;
    // The total divided by 10 is 214748364.7, which rounds up to 214748365 pages.
    QTest::newRow("10 a page: to the last page") << 10 << 1 << "last" << 214748365 << 214748365;
    // With one record a page the last page is the largest int, so next must stop before adding 1.
    QTest::newRow("one a page: next on the last page stays") << 1 << most << "next" << most << most;
    // A step of 3 from here passes the range of int; it must end on the last page.
    QTest::newRow("one a page: more forward near the end") << 1 << most - 1 << "moreForward" << most << most;
    QTest::newRow("one a page: jump past int") << 1 << 1 << "jump 99999999999" << most << most;
    QTest::newRow("one a page: previous from the last") << 1 << most << "previous" << most << most - 1;
}

void TestPagerModel::hugeTotals()
{
    QFETCH(int, pageSize);
    QFETCH(int, start);
    QFETCH(QString, action);
    PagerModel pager;
    pager.setMaxButtons(5);
    pager.reset(start, pageSize, std::numeric_limits<int>::max());
    QFETCH(int, expectedPages);
    QCOMPARE(pager.pageCount(), expectedPages);
    // The start page has to survive reset unchanged, or the step below would begin somewhere else.
    QCOMPARE(pager.currentPage(), start);
    // The first row has an empty action: it matches no branch and only checks the page count.
    if (action == "last")
        pager.choosePage(pager.pageCount());
    else if (action == "next")
        pager.next();
    else if (action == "previous")
        pager.previous();
    else if (action == "moreForward")
        pager.moreForward();
    else if (action.startsWith("jump "))
        pager.jump(action.mid(5));
    QFETCH(int, expectedPage);
    QCOMPARE(pager.currentPage(), expectedPage);
    QCOMPARE(pager.canGoForward(), expectedPage < expectedPages);
    // The last button shows the last page wherever the pager stands, so the button list is checked
    // for wrapping too.
    QCOMPARE(pager.buttonList().last().page, expectedPages);
}

void TestPagerModel::replyTotals_data()
{
    QTest::addColumn<QJsonValue>("total");
    QTest::addColumn<int>("expected");

    QTest::newRow("number") << QJsonValue(64) << 64;
    QTest::newRow("text") << QJsonValue("64") << 64;
    QTest::newRow("largest int") << QJsonValue(2147483647) << 2147483647;
    QTest::newRow("largest int as text") << QJsonValue("2147483647") << 2147483647;
    // This is 2 to the power of 32, whose low 32 bits are zero: plain narrowing could turn a huge
    // total into no records.
    QTest::newRow("past int is held at the largest") << QJsonValue(4294967296.0) << 2147483647;
    QTest::newRow("past int as text") << QJsonValue("99999999999") << 2147483647;
    // A negative total counts as no records, just like a missing or unreadable one.
    QTest::newRow("negative") << QJsonValue(-5) << 0;
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0;
    QTest::newRow("not a number") << QJsonValue("many") << 0;
}

void TestPagerModel::replyTotals()
{
    QFETCH(QJsonValue, total);
    // The record list is empty in every row, so the expected total can come only from the total
    // member and not from counting records.
    QJsonObject data{{"records", QJsonArray{}}};
    // An undefined value stands for a reply without the member, so the key is not added at all.
    if (!total.isUndefined())
        data.insert("total", total);
    QFETCH(int, expected);
    QCOMPARE(PageResult::fromData(data).total, expected);
}

QTEST_GUILESS_MAIN(TestPagerModel)
#include "tst_pagermodel.moc"
