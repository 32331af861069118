#include "EndToEndFixture.h"

#include "DemoStore.h"

#include "discovery/news/InformationDetailViewController.h"
#include "discovery/news/InformationViewController.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/lists/TableView.h"
#include "kit/network/WebView.h"

#include <QJsonArray>

namespace {

class NewsEndToEndTest : public EndToEndTest {
protected:
    QJsonArray news() {
        std::lock_guard lock(store().mutex());
        return store().news();
    }
    QStringList titles() const {
        QStringList out;
        for (const auto& item : *screen->dataSouceArray())
            out << item->title;
        return out;
    }
    void open() {
        screen = push(new InformationViewController);
        ASSERT_TRUE(until([&] {
            return screen->dataSouceArray()->size() == 20 && !screen->bannerArray()->isEmpty();
        })) << shownList().toStdString();
    }

    InformationViewController* screen = nullptr;
};

TEST_F(NewsEndToEndTest, ListShowsTheBannerAndPagesThroughEveryItem) {
    open();
    const QJsonArray all = news();
    int tops = 0;
    for (const QJsonValue& v : all)
        tops += v.toObject().value("top").toBool() ? 1 : 0;
    EXPECT_EQ(screen->bannerArray()->size(), tops);
    EXPECT_TRUE(isShown(all.at(0).toObject().value("title").toString()))
        << shownList().toStdString();

    kit::TableView* table = screen->tableView();
    while (screen->dataSouceArray()->size() < all.size()) {
        const qsizetype before = screen->dataSouceArray()->size();
        table->setContentOffset(table->maximumContentOffset());
        advance(0.1);
        drag(table->viewport(), -300);
        ASSERT_TRUE(until([&] { return screen->dataSouceArray()->size() > before; }))
            << "stuck at " << before;
    }
    QStringList expected;
    for (const QJsonValue& v : all)
        expected << v.toObject().value("title").toString();
    EXPECT_EQ(titles(), expected);
    for (const auto& item : *screen->bannerArray())
        EXPECT_EQ(statusOf(item->cover), 200) << item->cover.toStdString();
    EXPECT_EQ(statusOf(screen->dataSouceArray()->last()->cover), 200);
}

TEST_F(NewsEndToEndTest, TappingAnItemOpensItsPage) {
    open();
    const QJsonObject first = news().at(0).toObject();
    const QString title = first.value("title").toString();
    // The title shows both in the banner and in the first row; the row is the one below.
    QWidget* row = nullptr;
    for (QWidget* w : support::visibleWidgets(window.get()))
        if (w->objectName() == QStringLiteral("titleLabel") &&
            w->property("text").toString() == title)
            row = w;
    ASSERT_NE(row, nullptr) << shownList().toStdString();
    support::tap(row);
    ASSERT_TRUE(until([&] { return top<InformationDetailViewController>() != nullptr; }));
    auto* page = top<InformationDetailViewController>();
    ASSERT_TRUE(untilShown(QStringLiteral("资讯详情")));
    EXPECT_EQ(page->htmlUrl(), page->dataModel()->detailUrl);
    ASSERT_TRUE(until([&] {
        return page->webView() && !page->webView()->isLoading() &&
               page->webView()->pageText().contains(first.value("body").toString());
    })) << page->webView()->pageText().toStdString();
    EXPECT_TRUE(page->webView()->pageText().contains(title));
}

} // namespace
