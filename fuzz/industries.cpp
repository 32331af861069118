// The industries of the panel behind "更多" ("mch/trades"), then a tap on the last one, which
// switches the home list to it.
#include "app/RootViewController.h"
#include "discovery/home/HomePageViewController.h"
#include "discovery/home/MoreSortView.h"
#include "kit/lists/CollectionView.h"
#include "kit/screens/TabBarController.h"
#include "support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto* home = qobject_cast<HomePageViewController*>(
        fuzz::root()->mainTabBarController()->viewControllers().value(0));
    FUZZ_CHECK(home);
    fuzz::answer(QStringLiteral("mch/trades"), fuzz::parts(data, size).value(0));
    home->more_btn();
    fuzz::settle();

    MoreSortView* panel = home->moresortView();
    kit::CollectionView* grid = panel->findChild<kit::CollectionView*>();
    FUZZ_CHECK(grid);
    // One item per industry held, never more.
    const int items = grid->numberOfItemsInSection(0);
    FUZZ_CHECK(items == panel->numberOfItemsInSection(grid, 0));
    fuzz::walkLists(panel);
    if (items > 0) {
        panel->didSelectItemAtIndexPath(grid, kit::IndexPath{0, items - 1});
        fuzz::settle();
    }
    panel->removeFromSuperview();
    fuzz::finish();
    return 0;
}
