#pragma once

#include "discovery/news/InformationViewController.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/network/HttpTransport.h"
#include "kit/screens/Application.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/StatusOverlay.h"
#include "kit/screens/Window.h"
#include "kit/services/ShareSheet.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/HeldAnswer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTest>

#include <map>
#include <memory>

// The news tab at the root of a navigation stack in a shown phone window, with a peer as the
// API server whose banner and list answers the test sets.
class InformationTest : public support::ClockTest {
protected:
    static inline const QString kBannerPath = QStringLiteral("user/information/topInfo/get");
    static inline const QString kListPath = QStringLiteral("user/information/get");

    void SetUp() override {
        support::ClockTest::SetUp();
        peer = std::make_unique<support::ApiPeer>();
        peer->useAsApiServer();
        peer->on(kListPath, [this](const support::ApiPeer::Request& request) {
            const int pageNo = request.form.value(QStringLiteral("pageNo")).toInt();
            support::ApiPeer::Handler held;
            {
                std::lock_guard lock(pagesMutex);
                if (auto gate = heldPages.find(pageNo); gate != heldPages.end())
                    held = gate->second;
                else if (auto found = pages.find(pageNo); found != pages.end())
                    return found->second;
            }
            // A held page waits for the test outside the lock: other pages still answer.
            if (held)
                return held(request);
            support::ApiPeer::Reply reply;
            reply.body = envelope(QJsonObject{{"data", QJsonArray()}});
            return reply;
        });
        window = std::make_unique<kit::Window>(windowSize());
        window->show();
        clock->flush();
    }

    // The phone screen the test runs on.
    virtual QSize windowSize() const { return kit::Window::defaultSize(); }

    void TearDown() override {
        advance(5); // lets every toast close
        kit::StatusOverlay::dismiss();
        if (kit::ShareSheet* sheet = kit::ShareSheet::current())
            sheet->dismiss();
        window.reset();
        clock->flush();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        peer.reset();
        support::ClockTest::TearDown();
    }

    static QByteArray envelope(const QJsonValue& data, const QString& code = QStringLiteral("0")) {
        return QJsonDocument(QJsonObject{{"code", code}, {"message", ""}, {"data", data}})
            .toJson(QJsonDocument::Compact);
    }
    // Items named prefix + number, numbered from first; their pages live on the peer.
    QJsonArray items(int count, int first = 1, const QString& prefix = QStringLiteral("新闻")) {
        QJsonArray out;
        for (int i = first; i < first + count; ++i)
            out.append(QJsonObject{{"id", i},
                                   {"title", prefix + QString::number(i)},
                                   {"createTime", QStringLiteral("2016-08-%1").arg(i)},
                                   {"cover", ""},
                                   {"detailUrl", peer->url(QStringLiteral("news/%1").arg(i))},
                                   {"mark", "m"}});
        return out;
    }
    void setBanners(const QJsonArray& banners) { peer->replyEnvelope(kBannerPath, banners); }
    void setPage(int pageNo, const QJsonArray& list, double delay = 0) {
        support::ApiPeer::Reply reply;
        reply.body = envelope(QJsonObject{{"data", list}});
        reply.delaySeconds = delay;
        setPageReply(pageNo, reply);
    }
    void setPageReply(int pageNo, support::ApiPeer::Reply reply) {
        std::lock_guard lock(pagesMutex);
        pages[pageNo] = reply;
    }
    // The page answers with list only once the gate is released.
    void holdPage(int pageNo, const HeldAnswer& gate, const QJsonArray& list) {
        support::ApiPeer::Reply reply;
        reply.body = envelope(QJsonObject{{"data", list}});
        std::lock_guard lock(pagesMutex);
        heldPages[pageNo] = gate.handler(reply);
    }

    // Shows the tab and waits for its first answers (and for so many banners).
    void open(int banners = 0) {
        screen = new InformationViewController;
        navigation = new kit::NavigationController(screen);
        window->setContent(navigation);
        navigation->show();
        clock->flush();
        settle(2, 1);
        waitBanners(banners);
    }
    void waitBanners(int count) {
        if (count > 0) {
            EXPECT_TRUE(support::waitFor([&] { return screen->bannerArray()->size() == count; }));
        }
    }
    // Waits until the peer has seen so many banner and list requests and their answers are in.
    void settle(size_t banners, size_t lists) {
        EXPECT_TRUE(support::waitFor([&] {
            return peer->requestsTo(kBannerPath).size() >= banners &&
                   peer->requestsTo(kListPath).size() >= lists;
        }));
        // The list's answer ends the indicators, whatever it was.
        EXPECT_TRUE(support::waitFor(
            [&] { return !header()->isRefreshing() && !footer()->isRefreshing(); }));
        idle();
    }
    // Lets answers in flight arrive and be handled.
    void idle() { support::waitForNetworkIdle(); }

    kit::TableView* table() const { return screen->tableView(); }
    kit::PullRefreshControl* header() const { return kit::PullRefreshControl::header(table()); }
    kit::PullRefreshControl* footer() const { return kit::PullRefreshControl::footer(table()); }
    int rows() const { return table()->numberOfRowsInSection(0); }

    // A finger drag on the list by dy points (positive pulls down), released at the end.
    void drag(int dy) {
        QWidget* viewport = table()->viewport();
        const QPoint start(100, dy > 0 ? 100 : 450);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            const QPointF pos(start.x(), start.y() + dy * i / steps);
            QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &move);
        }
        advance(0.5);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, dy));
        clock->flush();
    }
    void pullUp() {
        table()->setContentOffset(table()->maximumContentOffset());
        advance(0.1);
        drag(-300);
    }
    void pullDown() {
        table()->setContentOffset(QPointF(0, 0));
        advance(0.1);
        drag(300);
    }
    QStringList listTitles() const {
        QStringList out;
        for (const auto& item : *screen->dataSouceArray())
            out << item->title;
        return out;
    }

    std::unique_ptr<support::ApiPeer> peer;
    std::unique_ptr<kit::Window> window;
    kit::NavigationController* navigation = nullptr;
    InformationViewController* screen = nullptr;
    std::mutex pagesMutex;
    std::map<int, support::ApiPeer::Reply> pages;
    std::map<int, support::ApiPeer::Handler> heldPages;
};
