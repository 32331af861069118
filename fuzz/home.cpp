// The home tab's answers: the recommended merchants of the banner row ("mch/recommend", first
// part of an input) and the pages of the merchant list ("mch/highQuality" for an industry,
// "mch/search" for a keyword; second part); then, as the input chooses, a second page and a tap
// on the last merchant, which opens its detail.
#include "app/RootViewController.h"
#include "discovery/home/HomePageViewController.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/screens/TabBarController.h"
#include "support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* home = qobject_cast<HomePageViewController*>(
        fuzz::root()->mainTabBarController()->viewControllers().value(0));
    FUZZ_CHECK(home);
    const QList<QByteArray> parts = fuzz::parts(data, size);
    fuzz::answer(QStringLiteral("mch/recommend"), parts.value(0));
    fuzz::answer(QStringLiteral("mch/highQuality"), parts.value(1));
    fuzz::answer(QStringLiteral("mch/search"), parts.value(1));
    if (fuzz::choice(data, size, 0))
        home->searchKeyWord(QStringLiteral("火锅"));
    else
        home->sort_btn();
    fuzz::settle();

    kit::TableView* table = home->showTableView;
    // Row 0 is the banner row; one row per merchant held, never more.
    FUZZ_CHECK(table->numberOfRowsInSection(0) == home->dataSouceArray().size() + 1);
    fuzz::walkLists(home);
    kit::PullRefreshControl* footer = kit::PullRefreshControl::footer(table);
    if (footer && fuzz::choice(data, size, 1)) {
        footer->beginRefreshing();
        fuzz::settle();
        FUZZ_CHECK(table->numberOfRowsInSection(0) == home->dataSouceArray().size() + 1);
        fuzz::walkLists(home);
    }
    const int rows = table->numberOfRowsInSection(0);
    if (rows > 1 && fuzz::choice(data, size, 2)) {
        table->delegate()->didSelectRowAtIndexPath(table, kit::IndexPath{0, rows - 1});
        fuzz::settle();
        fuzz::walkLists(fuzz::window());
    }
    fuzz::finish();
    return 0;
}
