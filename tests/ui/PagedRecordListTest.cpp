/*
 * Tests PagedRecordList, which fills a table from a paged POST endpoint, drives its pull-down
 * header and pull-up footer and shows a NoDataSouce placeholder on empty, failed or refused
 * answers. An ApiPeer serves as the API server: serve looks each request up in m_pages by its
 * pageNo form field and falls back to an empty successful page. A page with a HeldAnswer is
 * answered only once the test releases it, which lets tests make answers arrive after later
 * requests. RecordsScreen builds its rows from the list's items. Tests wait for a request count
 * and network idle before checking the ids, the page counter, the controls and the placeholder.
 * PagedRecordListPairTest turns on the options that tie both controls to one counter and counts
 * reloads and placeholder-rule calls.
 */
#include "ui/PagedRecordList.h"

#include "kit/lists/PullRefreshControl.h"
#include "kit/lists/TableView.h"
#include "kit/screens/Application.h"
#include "kit/screens/Window.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/HeldAnswer.h"
#include "ui/NoDataSouce.h"
#include "ui/NothingView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <map>
#include <mutex>

namespace {

class Record : public BaseModel {
public:
    static std::shared_ptr<Record> modelWithDic(const QJsonObject& dic) {
        // modelsOf<Record>() at construction asks the list to hold Records, and itemAt<Record> and
        // itemsAs<Record> read them back.
        return modelWithDicAs<Record>(dic);
    }
    // Only "id" is read; a record without one gets an empty id, since QJsonValue::toString gives
    // an empty string for a missing key.
    void readFromDic(const QJsonObject& dic) override { id = dic.value("id").toString(); }
    QString id;
};

// The smallest record screen: a table whose rows are the list's records.
class RecordsScreen : public QWidget, public kit::TableViewDataSource {
public:
    // The table is a child of this widget and is handed to PagedRecordList together with the
    // request and the placeholder texts.
    explicit RecordsScreen(const PagedRecordList::Placeholder& placeholder) {
        table = new kit::TableView(kit::TableView::Style::Plain, this);
        table->setDataSource(this);
        PagedRecordList::Request request;
        request.path = QStringLiteral("user/records/get");
        request.pageSize = 10;
        // The lambda reads token each time parameters are built, so changing token before a
        // pull-down changes the next request, as the first test checks with T2.
        request.parameters = [this] { return QVariantMap{{"token", token}}; };
        list =
            new PagedRecordList(table, request, PagedRecordList::modelsOf<Record>(), placeholder);
    }
    // table is a QPointer, so after a test deletes the table it reads null and no resize reaches
    // the destroyed widget.
    void resizeEvent(QResizeEvent*) override {
        if (table)
            table->setGeometry(rect());
    }
    // The row count comes straight from the list, so each reload shows exactly the records the
    // list holds.
    int numberOfRowsInSection(kit::TableView*, int) override { return int(list->count()); }
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView*, const kit::IndexPath& at) override {
        auto* cell = new kit::TableViewCell(QStringLiteral("Record"));
        cell->textLabel()->setText(list->itemAt<Record>(at.row)->id);
        return cell;
    }

    QString token = QStringLiteral("T1");
    QPointer<kit::TableView> table;
    PagedRecordList* list = nullptr;
};

// Makes ids from the prefix and a 1-based index: records("a", 3) gives a1, a2, a3.
QJsonArray records(const QString& prefix, int count) {
    QJsonArray out;
    for (int i = 1; i <= count; ++i)
        out.append(QJsonObject{{"id", QStringLiteral("%1%2").arg(prefix).arg(i)}});
    return out;
}

class PagedRecordListTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        peer = std::make_unique<support::ApiPeer>();
        peer->useAsApiServer();
        // Every request to kPath goes through serve, which reads the page table the test has set.
        peer->on(kPath, [this](const support::ApiPeer::Request& r) { return serve(r); });
        window = std::make_unique<kit::Window>();
        PagedRecordList::Placeholder placeholder;
        placeholder.emptyText = QStringLiteral("暂无历史记录");
        placeholder.failureText = QStringLiteral("网络连接不好");
        placeholder.refusalText = QStringLiteral("请刷新重试");
        screen = new RecordsScreen(placeholder);
        window->setContent(screen);
        window->show();
        clock->flush();
    }
    void TearDown() override {
        advance(5); // the request layer's messages go
        // The window, and with it the screen, the table and the list, goes before any held answer
        // is released, so a released answer finds no list to reach.
        window.reset();
        {
            // No worker of the peer may be left waiting for a page the test still holds.
            std::lock_guard lock(m_mutex);
            for (const auto& [number, page] : m_pages)
                if (page.held)
                    page.held->release();
        }
        // The peer goes only after every held answer has been released.
        peer.reset();
        ClockTest::TearDown();
    }

    // What the server answers for a page: a body, and when held, only once the test lets it go.
    struct Page {
        QByteArray body;
        std::shared_ptr<HeldAnswer> held;
        // Pages default to status 200; only failure cases set anything else.
        int status = 200;
    };
    // Wraps records in the envelope the list reads, {"code":"0","data":{"data":[...]}}; the
    // two-member brace return leaves status at 200.
    static Page ok(const QJsonArray& list, std::shared_ptr<HeldAnswer> held = nullptr) {
        const QJsonObject envelope{{"code", "0"}, {"data", QJsonObject{{"data", list}}}};
        return {QJsonDocument(envelope).toJson(QJsonDocument::Compact), std::move(held)};
    }
    // setPage and serve share m_pages under m_mutex, because serve runs for the peer's requests
    // while the test thread keeps changing pages.
    void setPage(int page, Page answer) {
        std::lock_guard lock(m_mutex);
        m_pages[page] = std::move(answer);
    }
    support::ApiPeer::Reply serve(const support::ApiPeer::Request& r) {
        Page page;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_pages.find(r.form.value("pageNo").toInt());
            // The page is copied out under the lock, so a held answer later waits without holding
            // the lock and setPage is never blocked by it.
            page = it == m_pages.end() ? ok({}) : it->second;
        }
        support::ApiPeer::Reply reply;
        reply.body = page.body;
        reply.status = page.status;
        // A held page answers through HeldAnswer's handler, which returns only once the test
        // releases it.
        return page.held ? page.held->handler(reply)(r) : reply;
    }

    size_t sent() const { return peer->requestsTo(kPath).size(); }
    // Needs at least one recorded request, since back() on an empty list is undefined.
    QString lastPageAsked() const { return peer->requestsTo(kPath).back().form.value("pageNo"); }
    // Waits for the request count, then lets its answer be handled.
    bool answered(size_t count) {
        // waitFor reports whether the count was reached; waiting for network idle afterwards lets
        // the list handle the answer before the caller asserts.
        const bool ok = support::waitFor([&] { return sent() >= count; });
        support::waitForNetworkIdle();
        return ok;
    }
    QStringList ids() const {
        QStringList out;
        for (qsizetype i = 0; i < screen->list->count(); ++i)
            out << screen->list->itemAt<Record>(i)->id;
        return out;
    }
    // Looked up from the table on every call, so after reinstallControls the current controls are
    // the ones returned.
    kit::PullRefreshControl* header() const {
        return kit::PullRefreshControl::header(screen->table);
    }
    kit::PullRefreshControl* footer() const {
        return kit::PullRefreshControl::footer(screen->table);
    }
    NothingView* placeholder() const { return NoDataSouce::nothingView(screen->table); }
    // True while either control still shows a refresh in progress.
    bool refreshing() const { return header()->isRefreshing() || footer()->isRefreshing(); }

    // Must match the path RecordsScreen's request uses, or the peer would not route requests to
    // serve.
    const QString kPath = QStringLiteral("user/records/get");
    std::unique_ptr<support::ApiPeer> peer;
    std::unique_ptr<kit::Window> window;
    RecordsScreen* screen = nullptr;

private:
    std::mutex m_mutex;
    std::map<int, Page> m_pages;
};

TEST_F(PagedRecordListTest, PagesAdvanceOnlyAfterRecordsAndAPullDownStartsOver) {
    setPage(1, ok(records("a", 10)));
    setPage(2, ok(records("b", 3)));
    screen->list->beginRefreshing();
    EXPECT_TRUE(header()->isRefreshing());
    ASSERT_TRUE(answered(1));
    const auto first = peer->requestsTo(kPath).front();
    EXPECT_EQ(first.method, "POST");
    // The form merges the list's own pageNo and pageSize with whatever the parameters lambda
    // returns.
    EXPECT_EQ(first.form,
              (QMap<QString, QString>{{"pageNo", "1"}, {"pageSize", "10"}, {"token", "T1"}}));
    EXPECT_EQ(ids().size(), 10);
    // page() is the next page to ask for: a full first page of 10 moves it from 1 to 2.
    EXPECT_EQ(screen->list->page(), 2);
    EXPECT_EQ(screen->table->numberOfRowsInSection(0), 10);
    EXPECT_FALSE(refreshing());
    EXPECT_FALSE(placeholder()->isVisible());

    footer()->beginRefreshing();
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(lastPageAsked(), "2");
    EXPECT_EQ(ids().size(), 13);
    EXPECT_EQ(ids().last(), "b3");
    // Page 2's three records bring the list to 13 and the counter to 3.
    EXPECT_EQ(screen->list->page(), 3);

    // Past the last page: nothing is added and the same page is asked again.
    for (size_t n : {3u, 4u}) {
        footer()->beginRefreshing();
        ASSERT_TRUE(answered(n));
        // Page 3 has no entry, so serve answers with an empty list; the counter stays 3 and the
        // footer still ends.
        EXPECT_EQ(lastPageAsked(), "3");
        EXPECT_EQ(ids().size(), 13);
        EXPECT_EQ(screen->list->page(), 3);
        EXPECT_FALSE(footer()->isRefreshing());
    }

    setPage(1, ok(records("n", 2)));
    screen->token = QStringLiteral("T2");
    header()->beginRefreshing();
    ASSERT_TRUE(answered(5));
    // A pull-down goes back to page 1, replaces all 13 rows with the two new ones and sets the
    // counter to 2.
    EXPECT_EQ(lastPageAsked(), "1");
    EXPECT_EQ(peer->requestsTo(kPath).back().form.value("token"), "T2");
    EXPECT_EQ(ids(), (QStringList{"n1", "n2"}));
    EXPECT_EQ(screen->list->page(), 2);
    EXPECT_FALSE(refreshing());
}

TEST_F(PagedRecordListTest, ItemsAsGivesEveryRecordInOrderAndLeavesOutOtherModels) {
    struct OtherRecord : BaseModel {
        void readFromDic(const QJsonObject&) override {}
    };
    // Before any load the list is empty for any type.
    EXPECT_TRUE(screen->list->itemsAs<Record>().isEmpty());
    setPage(1, ok(records("a", 3)));
    screen->list->beginRefreshing();
    ASSERT_TRUE(answered(1));
    const QList<std::shared_ptr<Record>> all = screen->list->itemsAs<Record>();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.first()->id, "a1");
    EXPECT_EQ(all.last()->id, "a3");
    // A model type the list never made yields an empty result rather than a cast error.
    EXPECT_TRUE(screen->list->itemsAs<OtherRecord>().isEmpty());
}

TEST_F(PagedRecordListTest, AnEmptyListShowsItsOwnText) {
    // No page is set, so serve returns its empty default.
    screen->list->beginRefreshing();
    ASSERT_TRUE(answered(1));
    EXPECT_TRUE(ids().isEmpty());
    // An empty answer moves no page, and the placeholder shows emptyText with pic_2 and no refresh
    // button.
    EXPECT_EQ(screen->list->page(), 1);
    ASSERT_TRUE(placeholder()->isVisible());
    EXPECT_EQ(placeholder()->alertLabel()->text(), "暂无历史记录");
    EXPECT_EQ(placeholder()->errorImageName(), "pic_2");
    EXPECT_FALSE(placeholder()->refresh_btn()->isVisible());
    EXPECT_EQ(screen->table->separatorStyle(), kit::TableView::SeparatorStyle::None);
}

TEST_F(PagedRecordListTest, FailuresAndRefusalsKeepTheRowsAndThePage) {
    setPage(1, ok(records("a", 10)));
    setPage(2, ok(records("b", 10)));
    screen->list->beginRefreshing();
    ASSERT_TRUE(answered(1));
    footer()->beginRefreshing();
    ASSERT_TRUE(answered(2));
    // Two full pages of 10 leave 20 rows and the counter at 3.
    ASSERT_EQ(screen->list->page(), 3);

    // The failure is status 500 with a non-JSON body; the refusal is status 200 with a code other
    // than "0".
    const Page failure{"busy", nullptr, 500};
    const Page refusal{R"({"code":"20001","message":"稍后再试"})"};
    struct Case {
        const char* name;
        bool pullDown;
        Page answer;
        QString text;
    };
    size_t count = 2;
    for (const Case& c : {Case{"failed pull-down", true, failure, "网络连接不好"},
                          Case{"failed pull-up", false, failure, "网络连接不好"},
                          Case{"refused pull-down", true, refusal, "请刷新重试"},
                          Case{"refused pull-up", false, refusal, "请刷新重试"}}) {
        SCOPED_TRACE(c.name);
        // A pull-down asks page 1 and a pull-up asks the counter's page 3, so each case puts its
        // answer where the request will go.
        setPage(c.pullDown ? 1 : 3, c.answer);
        (c.pullDown ? header() : footer())->beginRefreshing();
        // Each case adds one request, so count runs from 3 to 6.
        ASSERT_TRUE(answered(++count));
        EXPECT_EQ(ids().size(), 20);
        // A failed pull-down does not send the next pull-up back to page 1 under the old rows.
        EXPECT_EQ(screen->list->page(), 3);
        EXPECT_FALSE(refreshing());
        ASSERT_TRUE(placeholder()->isVisible());
        EXPECT_EQ(placeholder()->alertLabel()->text(), c.text);
        EXPECT_EQ(placeholder()->errorImageName(), "pic_4");
        EXPECT_TRUE(placeholder()->refresh_btn()->isVisible());
        advance(3);
    }

    setPage(1, ok(records("r", 1)));
    // The refresh button asks page 1 again; its success replaces all 20 rows with r1 and hides the
    // placeholder.
    support::tap(placeholder()->refresh_btn());
    ASSERT_TRUE(answered(++count));
    EXPECT_EQ(lastPageAsked(), "1");
    EXPECT_EQ(ids(), QStringList{"r1"});
    EXPECT_FALSE(placeholder()->isVisible());
}

TEST_F(PagedRecordListTest, AnswersOfAnOlderListOrAPageAlreadyAskedForAreDropped) {
    setPage(1, ok(records("a", 10)));
    screen->list->beginRefreshing();
    ASSERT_TRUE(answered(1));

    // A slow pull-up, overtaken by a pull-down.
    auto late = std::make_shared<HeldAnswer>();
    setPage(2, ok(records("late", 10), late));
    footer()->beginRefreshing();
    screen->list->loadNextPage(); // the same page again: not sent twice
    ASSERT_TRUE(support::waitFor([&] { return sent() == 2; }));
    setPage(1, ok(records("new", 3)));
    screen->list->beginRefreshing();
    // The pull-down's page 1 goes out while page 2 is still held.
    ASSERT_TRUE(support::waitFor([&] { return ids() == QStringList{"new1", "new2", "new3"}; }));
    late->release();
    support::waitForNetworkIdle(); // the slow page has come and gone
    // Three requests in all, which shows that loadNextPage did not resend page 2.
    EXPECT_EQ(sent(), 3u);
    EXPECT_EQ(ids(), (QStringList{"new1", "new2", "new3"}));
    // Had the late page 2 been kept, there would be 13 ids and the counter would be 3.
    EXPECT_EQ(screen->list->page(), 2);
    EXPECT_FALSE(refreshing());

    // Another list while a pull-down of the first is on its way.
    auto old = std::make_shared<HeldAnswer>();
    setPage(1, ok(records("old", 5), old));
    screen->list->beginRefreshing();
    ASSERT_TRUE(support::waitFor([&] { return sent() == 4; }));
    PagedRecordList::Request other;
    other.path = QStringLiteral("user/other/get");
    // The request is switched while page 1 of the old path is still held; other sets only its
    // path.
    screen->list->setRequest(other);
    peer->on(other.path, [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.body = R"({"code":"0","data":{"data":[{"id":"x1"}]}})";
        return reply;
    });
    screen->list->beginRefreshing();
    ASSERT_TRUE(support::waitFor([&] { return peer->requestsTo(other.path).size() == 1; }));
    old->release();
    support::waitForNetworkIdle();
    // Released after the new list's answer, the old page 1 is dropped, so only x1 remains.
    EXPECT_EQ(ids(), QStringList{"x1"});
    EXPECT_FALSE(refreshing());
}

TEST_F(PagedRecordListTest, ClearingShowsNoOldRowsAndDropsTheirLateAnswers) {
    setPage(1, ok(records("a", 10)));
    screen->list->beginRefreshing();
    ASSERT_TRUE(answered(1));
    auto late = std::make_shared<HeldAnswer>();
    setPage(2, ok(records("late", 10), late));
    footer()->beginRefreshing();
    ASSERT_TRUE(support::waitFor([&] { return sent() == 2; }));

    // clear empties the rows at once, sets the counter back to 1 and ends the footer, before the
    // held page arrives.
    screen->list->clear();
    EXPECT_TRUE(ids().isEmpty());
    EXPECT_EQ(screen->table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(screen->list->page(), 1);
    EXPECT_FALSE(footer()->isRefreshing());
    late->release();
    support::waitForNetworkIdle(); // the late page has come and gone
    EXPECT_TRUE(ids().isEmpty());

    setPage(1, ok(records("b", 2)));
    screen->list->beginRefreshing();
    // The third request is a fresh page 1, unaffected by the dropped late page.
    ASSERT_TRUE(answered(3));
    EXPECT_EQ(ids(), (QStringList{"b1", "b2"}));
}

TEST_F(PagedRecordListTest, TheListGoesWithItsViewAndHearsNothingAfter) {
    auto answer = std::make_shared<HeldAnswer>();
    setPage(1, ok(records("a", 10), answer));
    screen->list->beginRefreshing();
    ASSERT_TRUE(support::waitFor([&] { return sent() == 1; }));
    QPointer<PagedRecordList> list = screen->list;
    // Deleting the table takes the list with it, which the QPointer shows by going null.
    delete screen->table;
    EXPECT_FALSE(list);
    answer->release();
    // Nothing is asserted after the release; the test passes if the late answer reaches no deleted
    // list.
    support::waitForNetworkIdle(); // the answer, had it still been asked for, has come
}

} // namespace

// The home list's way: header and footer as one pair over one page counter.
class PagedRecordListPairTest : public PagedRecordListTest {
protected:
    void SetUp() override {
        PagedRecordListTest::SetUp();
        // Designated initializers set the three options in declaration order.
        screen->list->setOptions(
            {.resetPageOnReload = true, .endsBothControls = true, .keepsViewOnEmptyPullUp = true});
        // Called whenever the list applies its placeholder rule; the count shows whether a pull-up
        // changed the view.
        screen->list->setPlaceholderRule([this](qsizetype) { ++viewShown; });
        screen->list->setReloading([this] { ++reloads; });
    }
    int viewShown = 0;
    int reloads = 0;
};

TEST_F(PagedRecordListPairTest, OnePageCounterStartsOverAsAReloadStarts) {
    setPage(1, ok(records("a", 10)));
    screen->list->beginRefreshing();
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(screen->list->page(), 2);
    // A pull-down counts as one reload.
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(screen->list->isShown());

    // A pull-up that brings nothing moves no page and leaves the view as it is.
    footer()->beginRefreshing();
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(screen->list->page(), 2);
    // With keepsViewOnEmptyPullUp set, the empty pull-up leaves the rule's count at 1.
    EXPECT_EQ(viewShown, 1);
    EXPECT_FALSE(footer()->isRefreshing());
    setPage(2, ok(records("b", 5)));
    footer()->beginRefreshing();
    ASSERT_TRUE(answered(3));
    EXPECT_EQ(screen->list->page(), 3);
    // Five records on page 2 move the counter to 3 and apply the rule a second time.
    EXPECT_EQ(viewShown, 2);

    auto held = std::make_shared<HeldAnswer>();
    setPage(1, ok(records("n", 2), held));
    screen->list->reload();
    // With resetPageOnReload set, reload sets the counter back to 1 at once, before its held
    // answer comes.
    EXPECT_EQ(screen->list->page(), 1);
    EXPECT_EQ(reloads, 2);
    held->release();
    // The fourth request is reload's page 1; its two records replace the list.
    ASSERT_TRUE(answered(4));
    EXPECT_EQ(ids(), (QStringList{"n1", "n2"}));
    EXPECT_EQ(screen->list->page(), 2);
}

TEST_F(PagedRecordListPairTest, ControlsEndTogetherAndLatePagesAreDropped) {
    setPage(1, ok(records("a", 10)));
    screen->list->beginRefreshing();
    ASSERT_TRUE(answered(1));

    // A pull-up overtaken by a pull-down: its page no longer follows, and when it comes late it
    // still ends the footer, whichever pull-up the footer shows by then.
    auto late = std::make_shared<HeldAnswer>();
    setPage(2, ok(records("late", 10), late));
    footer()->beginRefreshing();
    ASSERT_TRUE(support::waitFor([&] { return sent() == 2; }));
    setPage(1, ok(records("new", 3)));
    screen->list->reload();
    ASSERT_TRUE(support::waitFor([&] { return ids() == QStringList{"new1", "new2", "new3"}; }));
    auto next = std::make_shared<HeldAnswer>();
    setPage(2, ok(records("next", 1), next));
    footer()->beginRefreshing();
    // Request 4 is the new pull-up of page 2, held as next.
    ASSERT_TRUE(support::waitFor([&] { return sent() == 4; }));
    late->release();
    ASSERT_TRUE(support::waitFor([&] { return !footer()->isRefreshing(); }));
    // The late answer ends the footer but adds none of its records.
    EXPECT_EQ(ids(), (QStringList{"new1", "new2", "new3"}));
    next->release();
    // next's one record joins the three new ones.
    ASSERT_TRUE(support::waitFor([&] { return ids().size() == 4; }));

    // Another list drops what the first one asked for.
    auto old = std::make_shared<HeldAnswer>();
    setPage(1, ok(records("old", 5), old));
    screen->list->reload();
    ASSERT_TRUE(support::waitFor([&] { return sent() == 5; }));
    // Setting a request again, even for the same path, counts as another list, so the released old
    // page is dropped and the four ids stay.
    screen->list->setRequest({kPath});
    old->release();
    support::waitForNetworkIdle();
    EXPECT_EQ(ids().size(), 4);

    // A failed pull-up ends the pull-down beside it too.
    auto failing = std::make_shared<HeldAnswer>();
    // Page 1 now fails with status 500 and is held until the test releases it.
    setPage(1, {"busy", failing, 500});
    header()->beginRefreshing();
    footer()->beginRefreshing();
    // Requests 6 and 7, the pull-down and the pull-up, are both out before the failure is
    // released.
    ASSERT_TRUE(support::waitFor([&] { return sent() == 7; }));
    failing->release();
    ASSERT_TRUE(support::waitFor([&] { return !refreshing(); }));
    // After the failure the list is hidden and the placeholder shows failureText.
    EXPECT_FALSE(screen->list->isShown());
    ASSERT_TRUE(placeholder()->isVisible());
    EXPECT_EQ(placeholder()->alertLabel()->text(), "网络连接不好");
}

TEST_F(PagedRecordListPairTest, ReinstalledControlsShowNoRefresh) {
    auto held = std::make_shared<HeldAnswer>();
    setPage(1, ok(records("a", 1), held));
    screen->list->beginRefreshing();
    ASSERT_TRUE(header()->isRefreshing());
    // Reinstalling while the pull-down is in flight gives controls that show no refresh.
    screen->list->reinstallControls();
    EXPECT_FALSE(refreshing());
    held->release();
    ASSERT_TRUE(answered(1));
    // The held answer still reaches the list after the reinstall.
    EXPECT_EQ(ids(), QStringList{"a1"});
    footer()->beginRefreshing();
    ASSERT_TRUE(answered(2));
    // The next pull-up goes on from the counter the answer left, page 2.
    EXPECT_EQ(lastPageAsked(), "2");
}
