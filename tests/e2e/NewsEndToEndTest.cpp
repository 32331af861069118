#include "EndToEndFixture.h"

#include "DemoStore.h"

#include "discovery/news/InformationDetailViewController.h"
#include "discovery/news/InformationViewController.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/lists/TableView.h"
#include "kit/network/PageView.h"
#include "kit/network/WebView.h"
#include "support/Contrast.h"
#include "support/Finger.h"
#include "support/Pixels.h"

#include <QJsonArray>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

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

    // Taps the first item's row and waits for its page to show.
    InformationDetailViewController* openFirstPage() {
        const QJsonObject first = news().at(0).toObject();
        const QString title = first.value("title").toString();
        // The title shows both in the banner and in the first row; the row is the one below.
        QWidget* row = nullptr;
        for (QWidget* w : support::visibleWidgets(window.get()))
            if (w->objectName() == QStringLiteral("titleLabel") &&
                w->property("text").toString() == title)
                row = w;
        EXPECT_NE(row, nullptr) << shownList().toStdString();
        if (!row)
            return nullptr;
        support::tap(row);
        if (!until([&] { return top<InformationDetailViewController>() != nullptr; }))
            return nullptr;
        auto* page = top<InformationDetailViewController>();
        EXPECT_TRUE(untilShown(QStringLiteral("资讯详情")));
        const bool loaded = until([&] {
            return page->webView() && !page->webView()->isLoading() &&
                   page->webView()->pageText().contains(first.value("body").toString());
        });
        EXPECT_TRUE(loaded) << page->webView()->pageText().toStdString();
        return loaded ? page : nullptr;
    }
    // The paragraph of the page that reads the text.
    static QTextBlock blockReading(const kit::PageView* view, const QString& text) {
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
            if (block.text().trimmed() == text)
                return block;
        return {};
    }
    // Where the paragraph's lines are on the window now (a page's paragraphs lie in its main
    // frame, whose corner is the page's).
    QRect shownRect(const kit::PageView* view, const QTextBlock& block) const {
        const QTextLayout* layout = block.layout();
        QRectF lines;
        for (int i = 0; i < layout->lineCount(); ++i)
            lines |= layout->lineAt(i).naturalTextRect();
        return lines.translated(layout->position())
            .toAlignedRect()
            .translated(view->contentView()->mapTo(window.get(), QPoint(0, 0)));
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
    InformationDetailViewController* page = openFirstPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->htmlUrl(), page->dataModel()->detailUrl);
    EXPECT_TRUE(page->webView()->pageText().contains(first.value("title").toString()));
}

// The smallest phone: the article is taller than what is left below the bar.
class NewsPageOnSmallScreenTest : public NewsEndToEndTest {
protected:
    QSize screenSize() const override { return QSize(320, 480); }
};

TEST_F(NewsPageOnSmallScreenTest, AFingerScrollsTheArticleToItsEndAndSelectsNothing) {
    open();
    const QJsonObject first = news().at(0).toObject();
    InformationDetailViewController* page = openFirstPage();
    ASSERT_NE(page, nullptr);
    // The cover has arrived and the page is laid out around it.
    ASSERT_TRUE(support::waitForNetworkIdle());
    advance(0.1);
    kit::PageView* view = page->webView()->page();
    const qreal end = view->maximumContentOffset().y();
    ASSERT_GT(end, 0);
    // The page, its cover shrunk to the width, fits the width: nothing moves it sideways.
    EXPECT_EQ(view->maximumContentOffset().x(), 0);

    // The date under the title reads on the white page.
    const QTextBlock date = blockReading(view, first.value("createTime").toString());
    ASSERT_TRUE(date.isValid());
    const QColor dateInk = date.charFormat().foreground().color();
    const QImage top = support::grabWindow(window.get());
    EXPECT_GE(support::textContrast(top.copy(shownRect(view, date)), dateInk), 3.0)
        << dateInk.name().toStdString();

    const QPoint from = support::centreInWindow(view) + QPoint(0, 80);
    support::Finger finger(window.get());
    for (int i = 0; i < 6 && view->contentOffset().y() < end - 0.5; ++i) {
        finger.drag(from, from - QPoint(0, 150));
        advance(1);
    }
    EXPECT_NEAR(view->contentOffset().y(), end, 0.5);
    EXPECT_EQ(view->contentOffset().x(), 0);

    // The body's last line shows above the window's foot.
    const QTextBlock body = blockReading(view, first.value("body").toString());
    ASSERT_TRUE(body.isValid());
    const QRect bodyShown = shownRect(view, body);
    const QRect pageShown(view->mapTo(window.get(), QPoint(0, 0)), view->size());
    EXPECT_TRUE(pageShown.contains(bodyShown)) << bodyShown.bottom() << " " << pageShown.bottom();
    const QImage shot = support::grabWindow(window.get());
    EXPECT_GT(support::countColor(shot, bodyShown, body.charFormat().foreground().color(), 40), 50);
    // No text was selected on the way.
    EXPECT_EQ(support::countColor(shot, view->palette().color(QPalette::Highlight), 12), 0);
    // No desktop scroll bar: beside the text only the phone's thin indicator marks the edge.
    EXPECT_LE(support::markedRightColumns(shot, pageShown), 3);
}

} // namespace
