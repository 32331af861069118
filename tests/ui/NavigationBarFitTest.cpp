/*
 * Checks, for every title case on every phone screen size, how BaseNavigationBar's ElidedLabel
 * fits a title between the back arrow and either the detail button or the bar's right edge. SetUp
 * builds a fresh navigation controller, pushes a TitledScreen for the case without animation and
 * keeps the pushed screen's bar. The test then finds the runs of ink in a screenshot of the bar to
 * see where the text really lands, rather than trusting the label's geometry. A case marked as
 * fitting at the window's width must show whole and centred on the bar. Any other case must end in
 * an ellipsis and still begin with its first three characters.
 */
#include "kit/screens/NavigationController.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"
#include "support/PhoneScreens.h"
#include "support/Pixels.h"
#include "support/TextPixels.h"
#include "ui/BaseNavigationBar.h"
#include "ui/BaseViewController.h"
#include "ui/ElidedLabel.h"

#include <QFontMetricsF>
#include <QPushButton>

#include <array>

namespace {

// One title to try; fits375 and fits320 give the expected outcome at each screen width, while name
// is only read outside this file.
struct TitleCase {
    const char* name;
    const char* title;
    const char* detail; // the detail button's title; none when empty
    bool fits375;
    bool fits320;
};

// Between the back arrow and the bar's edge a 375-point bar has 287 points for its title, a
// 320-point one 232; a detail button leaves 215 and 160.
constexpr std::array<TitleCase, 4> kTitles{{
    {"short", "资讯详情", "", true, true},
    {"elevenCharacters", "江湖火锅（一环路店）", "", true, true},
    {"thirteenCharacters", "食为天私房菜（天府大道店）", "", true, false},
    {"besideADetailButton", "食为天私房菜（天府大道店）", "保存", false, false},
}};
// Hands the table out through a function so that it can be given as a template argument to
// CaseAndScreenName when the suite is instantiated.
constexpr auto titleCases() {
    return kTitles;
}

class TitledScreen : public BaseViewController {
public:
    // The case is copied in, so the screen does not depend on where the caller keeps it.
    explicit TitledScreen(const TitleCase& c)
        : m_case(c) {}
    // The base call comes first; the title and the optional detail button are then set on the bar
    // the base provides.
    void viewDidLoad() override {
        BaseViewController::viewDidLoad();
        naviBar()->setTitle(QString::fromUtf8(m_case.title));
        // Testing the first character treats an empty detail string as "no detail button", leaving
        // that button hidden.
        if (*m_case.detail) {
            naviBar()->setDetailTitle(QString::fromUtf8(m_case.detail));
            naviBar()->setHiddenDetailBtn(false);
        }
    }

private:
    TitleCase m_case;
};

class NavigationBarFitTest : public support::ClockTest,
                             public ::testing::WithParamInterface<std::tuple<int, QSize>> {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // The parameter is a pair: an index into kTitles and the screen size to build the window
        // with.
        const QSize screen = std::get<1>(GetParam());
        window = std::make_unique<kit::Window>(screen);
        auto* navigation = new kit::NavigationController(new BaseViewController);
        window->setContent(navigation);
        window->show();
        // Pushed without animation and then flushed, so the bar is laid out before any test reads
        // it.
        navigation->pushViewController(new TitledScreen(titleCase()), false);
        clock->flush();
        // The pushed TitledScreen is the top controller; the cast relies on it deriving from
        // BaseViewController.
        bar = static_cast<BaseViewController*>(navigation->topViewController())->naviBar();
    }
    void TearDown() override {
        // The window, and everything in it, goes before the clock fixture tears down.
        window.reset();
        ClockTest::TearDown();
    }
    const TitleCase& titleCase() const { return kTitles.at(std::get<0>(GetParam())); }

    std::unique_ptr<kit::Window> window;
    BaseNavigationBar* bar = nullptr;
};

} // namespace

// A title that fits between the bar's buttons shows whole, centred on the bar; one that does not
// ends in "…" within that space. Either way it stays clear of the buttons.
TEST_P(NavigationBarFitTest, ATitleShowsWholeAndCentredOrEndsInAnEllipsisBetweenTheButtons) {
    const TitleCase& c = titleCase();
    const QString title = QString::fromUtf8(c.title);
    // Any width other than 375 is judged by fits320.
    const bool fits = window->width() == 375 ? c.fits375 : c.fits320;
    auto* label = qobject_cast<ElidedLabel*>(bar->title_label);
    ASSERT_TRUE(label);

    // The free span runs from the first column past the back button to the detail button's left
    // edge, or to the bar's end when that button is hidden.
    const int from = bar->back_btn->geometry().right() + 1;
    const int to = bar->detail_btn->isVisible() ? bar->detail_btn->x() : bar->width();
    const QImage shot = support::grabShown(bar);
    // Each run is a pair of first and last ink columns; the first run's start and the last run's
    // end bound the whole title.
    const auto runs = support::barTextRuns(shot, from, to);
    ASSERT_FALSE(runs.isEmpty());
    const int left = runs.first().first;
    const int right = runs.last().second;
    // Strict comparisons demand a gap on both sides, so the ink neither touches the buttons nor is
    // clipped at the label's own edges.
    EXPECT_GT(left, from);
    EXPECT_LT(right, to - 1);
    EXPECT_GT(left, label->x()) << "cut at its start";
    EXPECT_LT(right, label->geometry().right()) << "cut at its end";

    if (fits) {
        EXPECT_EQ(label->shownText(), title);
        EXPECT_TRUE(support::showsWholeText(label));
        // Its ink lies within its advance centred on the bar.
        const qreal advance = QFontMetricsF(label->font()).horizontalAdvance(title);
        EXPECT_GE(left, (bar->width() - advance) / 2 - 1);
        EXPECT_LE(right + 1, (bar->width() + advance) / 2 + 1);
    } else {
        // U+2026 is the single-character horizontal ellipsis, so a three-dot ASCII ending would
        // fail here.
        EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026))) << label->shownText().toStdString();
        // Elision happens at the end, so the title's start survives.
        EXPECT_TRUE(label->shownText().startsWith(title.left(3)));
    }
}

// Combines every index of kTitles with every phone screen, giving one instance per title and
// screen.
INSTANTIATE_TEST_SUITE_P(EveryTitle, NavigationBarFitTest,
                         ::testing::Combine(::testing::Range(0, int(kTitles.size())),
                                            support::phoneScreens()),
                         support::CaseAndScreenName<titleCases>());
