// The news tab's answers: the banner items ("user/information/topInfo/get", first part of an
// input) and the pages of the news list ("user/information/get", second part); then, as the input
// chooses, a second page and a tap on the last item, which opens its page.
#include "app/RootViewController.h"
#include "discovery/news/InformationViewController.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/screens/TabBarController.h"
#include "support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kit::TabBarController* tabs = fuzz::root()->mainTabBarController();
    tabs->setSelectedIndex(1);
    auto* news = qobject_cast<InformationViewController*>(tabs->viewControllers().value(1));
    FUZZ_CHECK(news);
    fuzz::settle();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    fuzz::answer(QStringLiteral("information/topInfo/get"), parts.value(0));
    fuzz::answer(QStringLiteral("information/get"), parts.value(1));
    kit::TableView* table = news->tableView();
    kit::PullRefreshControl* header = kit::PullRefreshControl::header(table);
    FUZZ_CHECK(header);
    header->beginRefreshing();
    fuzz::settle();

    // Row 0 is the banner row; one row per item held, never more.
    FUZZ_CHECK(table->numberOfRowsInSection(0) == news->dataSouceArray()->size() + 1);
    fuzz::walkLists(news);
    kit::PullRefreshControl* footer = kit::PullRefreshControl::footer(table);
    if (footer && fuzz::choice(data, size, 1)) {
        footer->beginRefreshing();
        fuzz::settle();
        FUZZ_CHECK(table->numberOfRowsInSection(0) == news->dataSouceArray()->size() + 1);
        fuzz::walkLists(news);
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
