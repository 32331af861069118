// A merchant's detail answer ("mch/get", first part of an input) and its first comments
// ("mch/comment", second part); then, as the input chooses, what the detail leads to: the map with
// a driving route ("route/driving", third part) at the answer's position, or the list of all
// comments.
#include "app/RootViewController.h"
#include "discovery/merchant/BussessCommentTableViewCell.h"
#include "discovery/merchant/BussessDetailViewController.h"
#include "discovery/merchant/BussessInfoTableViewCell.h"
#include "support/Harness.h"

#include <QPushButton>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    fuzz::answer(QStringLiteral("mch/get"), parts.value(0));
    fuzz::answer(QStringLiteral("mch/comment"), parts.value(1));
    fuzz::answer(QStringLiteral("route/driving"), parts.value(2));

    // The merchant as the home list hands it over.
    auto merchant = std::make_shared<HomeBannerModel>();
    merchant->code = QStringLiteral("M0001");
    merchant->name = QStringLiteral("蜀香园");
    auto* detail = new BussessDetailViewController;
    detail->setModel(merchant);
    const QPointer<BussessDetailViewController> guard(detail);
    root->pushViewController(detail, false);
    fuzz::settle();
    FUZZ_CHECK(guard);
    fuzz::walkLists(detail);

    kit::TableView* table = detail->tableView();
    FUZZ_CHECK(table->numberOfRowsInSection(0) == BussessDetailViewController::kRowCount);
    QPointer<BussessInfoTableViewCell> info;
    QPointer<BussessCommentTableViewCell> comments;
    for (kit::TableViewCell* cell : table->visibleCells()) {
        if (auto* found = qobject_cast<BussessInfoTableViewCell*>(cell))
            info = found;
        if (auto* found = qobject_cast<BussessCommentTableViewCell*>(cell))
            comments = found;
    }
    if (comments) {
        // The preview lists every comment it holds, and no more.
        const qsizetype held = detail->commentArray()->size();
        FUZZ_CHECK(comments->tableView->numberOfRowsInSection(0) == held);
    }
    const bool toMap = fuzz::choice(data, size, 0);
    if (info && toMap) {
        info->check_address_btn();
        fuzz::settle();
        fuzz::walkLists(fuzz::window());
        if (root->topViewController() != detail) {
            root->popViewControllerAnimated(false);
            fuzz::settle();
        }
    }
    if (comments && guard && !toMap) {
        comments->allCommentButton->click();
        fuzz::settle();
        fuzz::walkLists(fuzz::window());
    }
    fuzz::finish();
    return 0;
}
