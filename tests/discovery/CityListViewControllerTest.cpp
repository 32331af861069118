/*
 * Drives the city picker screen inside a shown phone-sized window run by a manual clock, checking
 * its layout, drawing, search, picking and the letter tip of its side index. The fixture presents
 * a new controller on a host view controller and fills its hot, recent and locating cities. It
 * makes a Picks object the delegate, so each test reads the delegate's calls from picks.names. The
 * screen is held through a QPointer, which turns null once settle() has let the dismissed screen
 * be deleted. Search text reaches the field either as an input-method commit (commit) or as typed
 * keys, and each addition is appended to what the field already holds. Parameterised subclasses
 * rerun the tip and scrolling checks on every phone screen size by overriding windowSize().
 */
#include "discovery/city/CityListViewController.h"
#include "discovery/city/ButtonGroupView.h"
#include "discovery/city/CityButton.h"
#include "kit/lists/TableView.h"
#include "kit/screens/Window.h"
#include "kit/text/Pinyin.h"
#include "support/Contrast.h"
#include "support/Finger.h"
#include "support/Harness.h"
#include "support/PhoneScreens.h"
#include "support/Pixels.h"
#include "ui/Colors.h"

#include <QApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

// Records every name the screen reports as picked, in order, so a test can tell one pick from two.
class Picks : public CityListViewDelegate {
public:
    void didClickedWithCityName(const QString& name) override { names << name; }
    QStringList names;
};

// A city list whose bundled index is missing.
class ListWithoutIndex : public CityListViewController {
protected:
    // Returns an empty variant in place of the bundled index, which leaves the screen with no
    // cities to list or search.
    QVariant cityDictionary() const override { return {}; }
};

class CityListViewControllerTest : public support::ClockTest {
protected:
    // The window is built from windowSize() before anything is presented, so a subclass that
    // overrides the size lays the screen out for that phone. The host view controller becomes the
    // window's content and presents each screen.
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>(windowSize());
        host = new kit::ViewController;
        window->setContent(host);
        window->show();
    }
    void TearDown() override {
        // The window goes first, taking the host and any presented screen with it, while the
        // manual clock still exists.
        window.reset();
        ClockTest::TearDown();
    }
    virtual QSize windowSize() const { return QSize(375, 667); }

    // The delegate and city lists are set before presenting, so the header groups are built from
    // them. Hot-city buttons follow this order, so buttons().at(1) is the second name here.
    void present(CityListViewController* list, const QStringList& recents = {}) {
        list->delegate = &picks;
        list->arrayHotCity = {"成都", "重庆", "昆明", "德阳", "资阳"};
        list->arrayHistoricalCity = recents;
        list->arrayLocatingCity = {"成都"};
        host->presentViewController(list, true);
        screen = list;
        advance(1); // the screen slides up
    }
    void present(const QStringList& recents = {}) { present(new CityListViewController, recents); }

    // Only cells currently laid out in view are searched, so a city scrolled off screen reads as
    // missing.
    kit::TableViewCell* rowNamed(const QString& name) const {
        for (kit::TableViewCell* cell : screen->tableView()->visibleCells())
            if (cell->textLabel()->text() == name)
                return cell;
        return nullptr;
    }
    // Lets the screen slide away and be deleted.
    void settle() {
        advance(1);
        // The clock does not run deferred deletes, so they are delivered by hand. Only then does
        // the screen's QPointer become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Chinese text arrives as an input method commits it, not as key presses.
    void commit(const QString& text) {
        QLineEdit* field = screen->searchText();
        field->setFocus();
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(field, &event);
        // Flushes the manual clock so whatever the commit scheduled has run before the test reads
        // the result.
        clock->flush();
    }

    std::unique_ptr<kit::Window> window;
    kit::ViewController* host = nullptr;
    // A guarded pointer: tests check isNull() after closing to prove the screen was deleted.
    QPointer<CityListViewController> screen;
    Picks picks;
};

} // namespace

TEST_F(CityListViewControllerTest, HeaderGroupsStackTenPointsApart) {
    present({"成都", "重庆", "昆明", "德阳"});
    // The groups end where the 20-point side index begins.
    EXPECT_EQ(screen->locatingCityGroupView()->geometry(), QRect(0, 41, 355, 45));
    EXPECT_EQ(screen->historicalCityGroupView()->geometry(), QRect(0, 127, 355, 90));
    // The fourth recent opens the second 45-point row at the left inset, so three buttons fit on a
    // row.
    EXPECT_EQ(screen->historicalCityGroupView()->buttons().at(3)->geometry(),
              QRect(15, 45, 98, 30));
    EXPECT_EQ(screen->hotCityGroupView()->geometry(), QRect(0, 258, 355, 90));
    EXPECT_EQ(screen->tableHeaderView()->height(), 348);
    EXPECT_TRUE(support::findByText(screen->tableHeaderView(), "热门城市"));
}

TEST_F(CityListViewControllerTest, NoRecentsTakeNoHeight) {
    present();
    EXPECT_EQ(screen->historicalCityGroupView()->height(), 0);
    EXPECT_TRUE(screen->historicalCityGroupView()->buttons().isEmpty());
    // The empty recents group keeps its 41 points of space but adds no rows, so hot cities start
    // straight after it: 127 + 41 = 168.
    EXPECT_EQ(screen->hotCityGroupView()->y(), 127 + 10 + 21 + 10);
}

TEST_F(CityListViewControllerTest, TableShowsEveryCityByLetterAndEndsAtTheScreenBottom) {
    present();
    kit::TableView* table = screen->tableView();
    // Below the band and the search box, and no taller than what is left of the screen.
    EXPECT_EQ(table->geometry().top(), 111);
    // bottom() is inclusive, hence the +1 to compare with the 667-point window height.
    EXPECT_EQ(table->geometry().bottom() + 1, 667);
    EXPECT_EQ(screen->keys().first(), "A");
    // There is one section and one index title per key, and every city falls in exactly one
    // section, so the row counts sum to the whole list.
    EXPECT_EQ(table->numberOfSections(), screen->keys().size());
    EXPECT_EQ(table->sectionIndexTitles(), screen->keys());
    int total = 0;
    for (int s = 0; s < table->numberOfSections(); ++s)
        total += table->numberOfRowsInSection(s);
    EXPECT_EQ(total, screen->arrayCitys().size());
    // A count above 300 shows that the bundled index actually loaded rather than an empty list.
    EXPECT_GT(total, 300);
    EXPECT_EQ(table->tableHeaderView(), screen->tableHeaderView());
}

TEST_F(CityListViewControllerTest, ButtonsAndLetterHeadersDrawTheirColours) {
    present({"重庆"});
    // A white button in a light frame, its name in grey and nothing darker.
    CityButton* button = screen->hotCityGroupView()->buttons().at(0);
    const QImage shot = support::grabShown(button);
    // The point (3, 3) is just inside the frame, while the left edge at mid-height lies on the
    // frame itself.
    EXPECT_TRUE(support::sameColor(support::colorAt(shot, QPoint(3, 3)), Qt::white, 1));
    EXPECT_TRUE(support::sameColor(support::colorAt(shot, QPoint(0, shot.height() / 2)),
                                   ui::hairlineColor(), 1));
    // More than ten pixels near the grey (tolerance 10) show the name was drawn in it. None within
    // 60 of black means no darker text.
    EXPECT_GT(support::countColor(shot, ui::grayColor(), 10), 10);
    EXPECT_EQ(support::countColor(shot, Qt::black, 60), 0);

    // The letter's band is light grey with a 1-point line in the frame colour along its foot.
    QWidget* header = screen->tableView()->headerViewForSection(0);
    ASSERT_TRUE(header && header->isVisible());
    const QImage band = support::grabShown(header);
    ASSERT_EQ(band.height(), 20);
    EXPECT_TRUE(
        support::sameColor(support::colorAt(band, QPoint(200, 5)), ui::groupBackgroundColor(), 1));
    // The foot line is checked at the left edge, the middle and the right edge, so a line that
    // stops short would fail.
    for (int x : {0, band.width() / 2, band.width() - 1})
        EXPECT_TRUE(
            support::sameColor(support::colorAt(band, QPoint(x, 19)), ui::hairlineColor(), 1))
            << x;
    // More than five near-black pixels in the 30-point-wide area from x 13 show that the letter
    // itself is drawn there.
    EXPECT_GT(support::countColor(band, QRect(13, 0, 30, 19), Qt::black, 40), 5);
}

TEST_F(CityListViewControllerTest, ChineseTextShowsTheCitiesContainingIt) {
    present();
    commit("成");
    const auto cities = screen->cities();
    ASSERT_FALSE(cities.isEmpty());
    // Every result must contain the committed text and sit under the upper-case first pinyin
    // initial of its own name.
    for (auto it = cities.cbegin(); it != cities.cend(); ++it)
        for (const QString& name : it.value()) {
            EXPECT_TRUE(name.contains("成")) << name.toStdString();
            EXPECT_EQ(kit::Pinyin::initials(name).left(1).toUpper(), it.key());
        }
    EXPECT_TRUE(cities.value("C").contains("成都"));
    // While a search is shown, the table drops its header of city groups.
    EXPECT_EQ(screen->tableView()->tableHeaderView(), nullptr);
    EXPECT_TRUE(rowNamed("成都"));
}

TEST_F(CityListViewControllerTest, LatinTextMatchesPinyinAndInitials) {
    present();
    // Latin keys arrive as key presses. Each result must contain "cd" in its full pinyin or in its
    // initials.
    support::type(screen->searchText(), "cd");
    const auto cities = screen->cities();
    EXPECT_TRUE(cities.value("C").contains("成都"));
    EXPECT_TRUE(cities.value("C").contains("承德"));
    for (const QStringList& names : cities)
        for (const QString& name : names) {
            const bool matches = kit::Pinyin::toPinyin(name).contains("cd") ||
                                 kit::Pinyin::initials(name).contains("cd");
            EXPECT_TRUE(matches) << name.toStdString();
        }
}

TEST_F(CityListViewControllerTest, NoMatchKeepsTheEarlierResultAndEmptyTextRestoresAll) {
    present({"重庆"});
    const QStringList allKeys = screen->keys();
    commit("成");
    const auto earlier = screen->cities();
    // Typing appends to the committed text and gives a string that matches nothing. The screen
    // keeps the earlier result and its rows instead of emptying.
    support::type(screen->searchText(), "zzz");
    EXPECT_EQ(screen->searchText()->text(), "成zzz");
    EXPECT_EQ(screen->cities(), earlier);
    EXPECT_TRUE(rowNamed("成都"));

    // Clearing the field, then letting the clock run and deletions settle, brings back every key,
    // the group header and the one recent city from present().
    screen->searchText()->clear();
    settle();
    EXPECT_EQ(screen->keys(), allKeys);
    EXPECT_EQ(screen->tableView()->tableHeaderView(), screen->tableHeaderView());
    EXPECT_TRUE(screen->tableHeaderView()->isVisible());
    EXPECT_EQ(screen->historicalCityGroupView()->buttons().size(), 1);
}

TEST_F(CityListViewControllerTest, NamesWithoutInitialsGoUnderHash) {
    const auto groups = CityListViewController::groupByInitial({"重庆", "123", "成都", "北京"});
    // A name with no letter initial falls under "#", which is expected before the letters in the
    // keys.
    EXPECT_EQ(groups.keys(), QStringList({"#", "B", "C"}));
    EXPECT_EQ(groups.value("#"), QStringList{"123"});
    EXPECT_EQ(groups.value("C").size(), 2);
}

TEST_F(CityListViewControllerTest, TappingARowPicksOnceAndCloses) {
    present();
    commit("成都");
    kit::TableViewCell* row = rowNamed("成都");
    ASSERT_TRUE(row);
    // The second tap lands while the screen is leaving; picks must still hold only one name.
    support::tap(row);
    support::tap(row);
    EXPECT_EQ(picks.names, QStringList{"成都"});
    settle();
    EXPECT_TRUE(screen.isNull());
    // The host no longer presents anything once the picked screen has gone.
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

TEST_F(CityListViewControllerTest, TappingAGroupButtonPicksItsCity) {
    present({"德阳"});
    support::tap(screen->historicalCityGroupView()->buttons().at(0));
    EXPECT_EQ(picks.names, QStringList{"德阳"});
    settle();
    EXPECT_TRUE(screen.isNull());
}

TEST_F(CityListViewControllerTest, CloseButtonClosesWithoutAPick) {
    present();
    // The close button is found by its object name, so renaming it breaks this and the tip test.
    support::tap(support::findByName(screen, "cancelButton"));
    settle();
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(picks.names.isEmpty());
}

TEST_F(CityListViewControllerTest, IndexTipGoesOneSecondAfterTheLastTouch) {
    present();
    kit::TableView* table = screen->tableView();
    table->touchSectionIndexTitle(0);
    QWidget* tip = screen->tipsView();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->parentWidget(), window.get());
    // The 80-point tip is centred in the 375×667 window: (375−80)/2 and (667−80)/2 round down to
    // 147 and 293. It is parented to the window, not the screen.
    EXPECT_EQ(tip->geometry(), QRect(147, 293, 80, 80));
    EXPECT_TRUE(support::findByText(window.get(), screen->keys().at(0)));

    advance(0.5);
    // A second touch reuses the same tip, swaps in the next letter and scrolls the table so that
    // section 1's header sits at the top.
    table->touchSectionIndexTitle(1);
    EXPECT_EQ(screen->tipsView(), tip);
    EXPECT_TRUE(support::findByText(window.get(), screen->keys().at(1)));
    EXPECT_EQ(table->contentOffset().y(), table->rectForHeaderInSection(1).top());

    // The wait restarts on each touch. At this point only 0.7 s have passed since the second
    // touch, so the tip stays. The next 0.5 s makes 1.2 s, past the 1.0 s wait plus the 0.2 s
    // fade.
    advance(0.7); // 1.2 s after the first touch
    EXPECT_TRUE(screen->tipsView());
    advance(0.5); // 1.0 s after the second touch, then the 0.2 s fade
    EXPECT_FALSE(screen->tipsView());
    settle();
    EXPECT_FALSE(support::findByName(window.get(), "cityIndexTip"));

    // After the old tip has been deleted, a new touch makes a fresh tip object.
    table->touchSectionIndexTitle(2);
    EXPECT_TRUE(screen->tipsView());
    EXPECT_NE(screen->tipsView(), tip);
}

class CityIndexTipTest : public CityListViewControllerTest,
                         public ::testing::WithParamInterface<QSize> {
protected:
    // Each instance takes its window size from the parameter, so SetUp builds a window of that
    // phone's size.
    QSize windowSize() const override { return GetParam(); }
};

// The letter under a finger on the index is drawn in the app's text colour, which reads on the
// tip's light grey, whatever colours the desktop gives its own labels; the index's letters read
// on the strip that marks the touch.
TEST_P(CityIndexTipTest, TheLetterUnderTheFingerReadsOnTheTip) {
    present();
    QWidget* index = support::findByName(window.get(), "kitSectionIndex");
    ASSERT_TRUE(index);
    const QPoint point(index->width() / 2, index->height() / 2);
    // A press at the middle of the index puts a letter under the finger and raises the tip.
    QTest::mousePress(index, Qt::LeftButton, {}, point);
    QWidget* tip = screen->tipsView();
    ASSERT_TRUE(tip);
    const QImage shot = support::grabShown(tip);
    // Four pixels are trimmed from each side so that the tip's edge and corners don't count as
    // letter strokes.
    const QImage inside = shot.copy(shot.rect().adjusted(4, 4, -4, -4));
    // The letter is in the palette's text colour: its strokes reach it, and nothing darker shows.
    EXPECT_GT(support::countColor(inside, ui::textColor(), 8), 40);
    EXPECT_EQ(support::countColor(inside, Qt::black, 40), 0);
    // The contrast of 3.0 is the lowest the letter may have against the tip's own background.
    EXPECT_GE(support::textContrast(inside, ui::textColor()), 3.0);
    // The index's own letters, on the strip that marks the touch.
    EXPECT_GE(support::textContrast(support::grabShown(index), ui::grayColor()), 3.0);
    // The release ends the touch on the index before teardown.
    QTest::mouseRelease(index, Qt::LeftButton, {}, point);
}

// support::phoneScreens() supplies the sizes, and ScreenName names each instance after its screen.
INSTANTIATE_TEST_SUITE_P(EverySize, CityIndexTipTest, support::phoneScreens(),
                         support::ScreenName());

TEST_F(CityListViewControllerTest, TipLeavesWithTheScreen) {
    present();
    screen->tableView()->touchSectionIndexTitle(0);
    ASSERT_TRUE(support::findByName(window.get(), "cityIndexTip"));
    // Closing the screen while the tip is up must also remove the tip from the window, because the
    // tip lives on the window rather than on the screen.
    support::tap(support::findByName(screen, "cancelButton"));
    settle();
    EXPECT_FALSE(support::findByName(window.get(), "cityIndexTip"));
    advance(2); // the tip's timer went with the screen
}

TEST_F(CityListViewControllerTest, MissingIndexLeavesTheGroupsAndSearchSaysSo) {
    present(new ListWithoutIndex, {"重庆"});
    // With an empty index the table has no sections, but the group header still shows.
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
    EXPECT_TRUE(screen->hotCityGroupView()->isVisible());
    // Any search then raises an alert with its title, message and button texts, and the table
    // keeps its header.
    support::type(screen->searchText(), "c");
    const QStringList texts = support::visibleTexts(window.get());
    EXPECT_TRUE(texts.contains("提示"));
    EXPECT_TRUE(texts.contains("数据源不能为空"));
    EXPECT_TRUE(texts.contains("确定"));
    EXPECT_EQ(screen->tableView()->tableHeaderView(), screen->tableHeaderView());
    // Tapping the alert's button dismisses it before teardown.
    support::tap(support::findByText(window.get(), "确定"));
}

TEST_F(CityListViewControllerTest, TouchOutsideTheFieldPutsTheKeyboardAway) {
    present({"德阳"});
    // The window must be active for the field to take keyboard focus.
    QApplication::setActiveWindow(window.get());
    support::type(screen->searchText(), "d");
    ASSERT_TRUE(screen->searchText()->hasFocus());
    // The search shows its result; a touch on the band above it puts the keyboard away.
    support::tap(support::findByName(screen, "navigationTitle"));
    EXPECT_FALSE(screen->searchText()->hasFocus());
    // The tap on the band picks nothing.
    EXPECT_TRUE(picks.names.isEmpty());
}

namespace {

class CityListOnPhonesTest : public CityListViewControllerTest,
                             public ::testing::WithParamInterface<QSize> {
protected:
    QSize windowSize() const override { return GetParam(); }

    // Where the index shows its last letter, in the window.
    QPoint lastIndexLetter() const {
        QWidget* index = screen->tableView()->sectionIndexView();
        const int count = int(screen->tableView()->sectionIndexTitles().size());
        // Each letter gets at most 15 points, or less when the index is too short for all of them,
        // and the block is centred vertically. For example, a height of 400 with 23 letters gives
        // 15-point lines, a top of (400−345)/2 = 27.5 and the last letter's centre at 27.5 + 15·22
        // + 7.5 = 365.
        const qreal line = std::min(15.0, index->height() / qreal(count));
        const qreal top = (index->height() - line * count) / 2;
        return index->mapTo(window.get(),
                            QPoint(index->width() / 2, int(top + line * (count - 1) + line / 2)));
    }
};

// These sizes and names match the tip suite, so both run on the same phones.
INSTANTIATE_TEST_SUITE_P(Phones, CityListOnPhonesTest, support::phoneScreens(),
                         support::ScreenName());

} // namespace

// Searched after the list was moved down (by a finger or by its index), each result starts at its
// top, its first rows in view.
TEST_P(CityListOnPhonesTest, EachSearchResultStartsInViewAtItsTop) {
    // Both ways of scrolling run in one test. Each pass presents a new screen and closes it at the
    // end, so the next pass starts on a fresh screen.
    for (const bool byIndex : {false, true}) {
        present();
        support::Finger finger(window.get());
        kit::TableView* table = screen->tableView();
        if (byIndex) {
            finger.tap(lastIndexLetter());
        } else {
            const QPoint middle = table->mapTo(window.get(), table->rect().center());
            // Four upward drags, each a third of the table's height, move the list well down
            // before any search.
            for (int i = 0; i < 4; ++i)
                finger.drag(middle, middle + QPoint(0, -table->height() / 3));
        }
        advance(2);
        // An offset above 500 shows the list really moved, or the later checks for a return to the
        // top would prove nothing.
        ASSERT_GT(table->contentOffset().y(), 500) << byIndex;
        // Each piece is appended to the field, so the searched text grows. After each search the
        // list must be back at its minimum offset, with its first row fully inside both the table
        // and the window.
        for (const QString typed : {"b", "j", "eijing"}) {
            support::type(screen->searchText(), typed);
            advance(1);
            const std::string searched = screen->searchText()->text().toStdString();
            EXPECT_EQ(table->contentOffset().y(), table->minimumContentOffset().y()) << searched;
            kit::TableViewCell* first = table->cellForRowAtIndexPath({0, 0});
            ASSERT_TRUE(first) << searched;
            const QRect seen(first->mapTo(window.get(), QPoint(0, 0)), first->size());
            const QRect list(table->mapTo(window.get(), QPoint(0, 0)), table->size());
            EXPECT_TRUE(list.contains(seen)) << searched;
            EXPECT_TRUE(window->rect().contains(seen)) << searched;
            // The window shows the first result's name there.
            EXPECT_FALSE(
                support::inkBands(support::grabShown(first->textLabel()), first->backgroundColor())
                    .isEmpty())
                << searched;
        }
        EXPECT_TRUE(rowNamed("北京")) << byIndex;
        support::tap(support::findByName(screen, "cancelButton"));
        settle();
    }
}

// A drag that starts on a hot city's button moves the list and picks nothing; a tap picks it.
TEST_P(CityListOnPhonesTest, ADragOnAHotCityButtonMovesTheListAndATapPicksIt) {
    present();
    support::Finger finger(window.get());
    CityButton* button = screen->hotCityGroupView()->buttons().at(1);
    const QPoint from = support::centreInWindow(button);
    // A 150-point upward drag that starts on the button must scroll the table and leave the button
    // released without a pick.
    finger.drag(from, from + QPoint(0, -150));
    advance(1);
    EXPECT_GT(screen->tableView()->contentOffset().y(), 100);
    EXPECT_TRUE(picks.names.isEmpty());
    EXPECT_FALSE(button->isDown());

    // Scrolling back to the top returns the button to its starting place before the tap.
    screen->tableView()->setContentOffset(QPointF(0, 0));
    advance(1);
    finger.tap(support::centreInWindow(button));
    // buttons().at(1) is the second hot city set in present().
    EXPECT_EQ(picks.names, QStringList{"重庆"});
    settle();
}
