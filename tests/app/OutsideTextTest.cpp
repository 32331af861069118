#include "account/invitations/MyInvitationViewController.h"
#include "account/messages/MyMessageListViewController.h"
#include "app/AppDelegate.h"
#include "app/RootViewController.h"
#include "discovery/home/HomeBannerModel.h"
#include "discovery/home/HomePageViewController.h"
#include "discovery/merchant/BussessDetailViewController.h"
#include "kit/data/UserDefaults.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/TabBarController.h"
#include "kit/services/PushService.h"
#include "net/HttpClient.h"
#include "session/QVBUserInfo.h"
#include "support/ApiPeer.h"
#include "support/FileOpenWatch.h"
#include "support/Harness.h"
#include "support/Pixels.h"
#include "support/RootWindow.h"
#include "ui/BaseHtmlViewController.h"
#include "wallet/addresses/ShippingAddressListViewController.h"
#include "wallet/comments/WaitCommentViewController.h"
#include "wallet/comments/YetCommentViewController.h"
#include "wallet/orders/WaitPayViewController.h"
#include "wallet/records/MyWalletDetailViewController.h"

#include <QAbstractButton>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Text from the server, a push or a file is shown as the characters it holds, on every screen:
// markup in it is neither rendered nor followed to the files it names.
namespace {

using support::ApiPeer;

// A picture of a colour no screen draws: any of it on screen means markup was rendered.
const QColor kPictureColour(255, 0, 255);

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}
QString picturePath() {
    return folder().filePath(QStringLiteral("picture.png"));
}
// The one text every outside field carries: bold markup, an entity, and a picture on disk.
QString hostile() {
    return QStringLiteral("<b>x</b>&amp;<img src=\"%1\">").arg(picturePath());
}
const QString kMarker = QStringLiteral("<b>x</b>");

// Every text a model reads, under every key the screens read it from.
QJsonObject record() {
    QJsonObject object;
    const QStringList keys =
        QStringLiteral(
            "address addressDetail author avatar aviableBalance balanceAmount bankAccount "
            "bankAccountRealName cashAmount channel city code commentId consumeTime content cover "
            "createTime desc detailUrl distance grade icon id integral keyword mark mchCode "
            "mchName modifyTime name nickName orderId phone pic province recommend state "
            "successTime title totalAmount totalConsumeAmount totalExpectAmount totalqueryAmount "
            "trade tranAmount tranTime type url userId userNickName withdrawAmout zipCode zone")
            .split(u' ');
    for (const QString& key : keys)
        object.insert(key, hostile());
    object.insert(QStringLiteral("slidePic"), QJsonArray{});
    return object;
}

// What a button shows of its title: "&&" is one "&", a lone "&" marks a shortcut key and is not
// drawn.
QString buttonShows(const QString& title) {
    QString shown;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title.at(i) != u'&')
            shown += title.at(i);
        else if (i + 1 < title.size() && title.at(i + 1) == u'&')
            shown += title.at(++i);
    }
    return shown;
}

// How wide the ink is in the part of a label that shows on the window's picture: what differs
// from the colour most of that part has.
int inkWidth(const QImage& shown, const QRect& area) {
    const QImage part = shown.copy(area);
    QHash<QRgb, int> counts;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            ++counts[part.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    int left = part.width();
    int right = -1;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            if (!support::sameColor(QColor(part.pixel(x, y)), QColor(background), 48)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right >= left ? right - left + 1 : 0;
}

class OutsideTextTest;

struct Surface {
    const char* name;
    // Brings the texts on screen.
    std::function<void(OutsideTextTest&)> show;
    // At least this many widgets show an outside text.
    int texts;
    // The home tab's lists, always there beneath, carry the text too.
    bool home = false;
};

void PrintTo(const Surface& surface, std::ostream* out) {
    *out << surface.name;
}

// The app's root in a phone window over an API peer whose every answer carries the hostile text
// in every field, with a customer logged in.
class OutsideTextTest : public support::RootWithPeerTest,
                        public ::testing::WithParamInterface<Surface> {
public:
    static void SetUpTestSuite() {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(kPictureColour);
        picture.save(picturePath(), "PNG");
    }

    void SetUp() override {
        RootWithPeerTest::SetUp();
        serve(GetParam().home);
        QVBUserInfo* session = QVBUserInfo::shareUserInfos();
        m_savedSession = *session;
        session->setUserinfoWithdic(record());
        session->setCurrentLogined(true);
        session->setToken(QStringLiteral("T0K3N"));
        watch = std::make_unique<support::FileOpenWatch>(QStringList{picturePath()});
        openRoot();
        support::waitForNetworkIdle();
    }

    void putBack() override {
        kit::UserDefaults::standardUserDefaults().removeObjectForKey("CommonlyUsedCity");
        *QVBUserInfo::shareUserInfos() = m_savedSession;
    }

    void serve(bool home) {
        const QJsonArray list{record(), record()};
        QJsonObject paged = record();
        paged.insert(QStringLiteral("data"), list);
        const QJsonObject none{{"data", QJsonArray{}}};
        for (const char* path : {"mch/recommend", "mch/highQuality"})
            peer->replyEnvelope(QLatin1String(path), home ? paged : none);
        peer->replyEnvelope(QStringLiteral("mch/trades"), home ? list : QJsonArray{});
        for (const char* path :
             {"mch/search", "mch/comment", "user/information/get", "user/message/get",
              "user/recommendProfit/get", "user/wallet/consumRecord/get",
              "user/wallet/feedback/get", "user/wallet/withdraw/get", "user/order/get",
              "user/comment/userWaitingComments/get", "user/comment/userComments/get"})
            peer->replyEnvelope(QLatin1String(path), paged);
        for (const char* path : {"user/information/topInfo/get", "user/recommendProfit/mch/get",
                                 "user/userInfo/address/get"})
            peer->replyEnvelope(QLatin1String(path), list);
        for (const char* path : {"mch/get", "user/userBaseInfo/get", "user/recomendInfo/get"})
            peer->replyEnvelope(QLatin1String(path), record());
    }

    template <class Screen> Screen* push(Screen* screen) {
        root->pushViewController(screen, true);
        settle();
        return screen;
    }
    // Lets requests be answered and what they show appear, and transitions end.
    void settle() {
        support::waitForNetworkIdle();
        advance(0.5);
        support::waitForNetworkIdle();
        clock->flush();
    }
    // A request whose answer only the request layer shows.
    void postAnything() {
        HttpClient::POST(
            root, QStringLiteral("user/anything"), {},
            [](const kit::HttpOperation&, const QJsonValue&) {},
            [](const kit::HttpOperation&, const kit::HttpError&) {});
    }
    void selectTab(int index) {
        root->mainTabBarController()->setSelectedIndex(index);
        settle();
    }

    // The surfaces bring their texts on screen through these.
    using RootWithPeerTest::peer;
    using RootWithPeerTest::root;
    std::unique_ptr<support::FileOpenWatch> watch;
    AppDelegate delegate;

private:
    QVBUserInfo m_savedSession;
};

TEST_P(OutsideTextTest, ShowsTheCharactersAndLoadsNothing) {
    GetParam().show(*this);
    const QImage shown = support::grabWindow(window.get());

    int texts = 0;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // A label left to guess would render the next markup that reaches it.
        EXPECT_NE(label->textFormat(), Qt::AutoText)
            << label->objectName().toStdString() << " in "
            << label->parentWidget()->metaObject()->className();
        if (!label->isVisibleTo(window.get()) || !label->text().contains(kMarker))
            continue;
        ++texts;
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        // The characters take their room where the label is on top: rendered, the markup would
        // leave a bold "x" and a picture or its 16-point mark.
        const QRect part = label->visibleRegion().boundingRect();
        const QPoint centre = label->mapTo(window.get(), part.center());
        QWidget* top = window->childAt(centre);
        if (part.width() < 24 || part.height() < 8 || !top ||
            (top != label && !label->isAncestorOf(top)))
            continue;
        const int room =
            std::min(label->fontMetrics().horizontalAdvance(kMarker), part.width() * 4 / 5);
        EXPECT_GE(inkWidth(shown, QRect(label->mapTo(window.get(), part.topLeft()), part.size())),
                  room);
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window.get()) || !button->text().contains(kMarker))
            continue;
        ++texts;
        EXPECT_TRUE(buttonShows(button->text()).contains(hostile()))
            << button->objectName().toStdString() << ": " << button->text().toStdString();
    }
    EXPECT_GE(texts, GetParam().texts);
    EXPECT_EQ(support::countColor(shown, kPictureColour), 0);
    EXPECT_EQ(watch->opened().join(' ').toStdString(), "");
}

std::shared_ptr<HomeBannerModel> merchant() {
    return HomeBannerModel::modelWithDic(record());
}

// The wallet's records of one kind: 1 cashback, 2 consumption, 3 withdrawal.
std::function<void(OutsideTextTest&)> walletRecords(int kind) {
    return [kind](OutsideTextTest& t) {
        auto* screen = new MyWalletDetailViewController;
        screen->setSelectType(kind);
        t.push(screen);
    };
}

const Surface kSurfaces[] = {
    // Banner titles, merchant names, addresses and distances, the industries' names.
    {"HomeMerchantRowsAndBanners", [](OutsideTextTest&) {}, 10, true},
    // Its name in the bar and the banner, address, introduction, comments.
    {"MerchantDetail",
     [](OutsideTextTest& t) {
         auto* screen = new BussessDetailViewController;
         screen->setModel(merchant());
         t.push(screen);
     },
     10},
    {"NewsListTitles", [](OutsideTextTest& t) { t.selectTab(1); }, 5},
    {"OrderRows", [](OutsideTextTest& t) { t.push(new WaitPayViewController); }, 4},
    {"OwnCommentRows", [](OutsideTextTest& t) { t.push(new YetCommentViewController); }, 6},
    {"ConsumptionsToComment", [](OutsideTextTest& t) { t.push(new WaitCommentViewController); }, 4},
    {"Messages", [](OutsideTextTest& t) { t.push(new MyMessageListViewController); }, 6},
    {"CashbackRecords", walletRecords(1), 2},
    {"ConsumptionRecords", walletRecords(2), 4},
    {"WithdrawalRecords", walletRecords(3), 2},
    {"InvitationRecords", [](OutsideTextTest& t) { t.push(new MyInvitationViewController); }, 4},
    {"Addresses", [](OutsideTextTest& t) { t.push(new ShippingAddressListViewController); }, 4},
    // The nickname, the grade and points on their buttons, the badges.
    {"MineTab", [](OutsideTextTest& t) { t.selectTab(2); }, 3},
    // The recent cities come from the settings file.
    {"RecentCities",
     [](OutsideTextTest& t) {
         kit::UserDefaults::standardUserDefaults().setObject(QStringList{hostile()},
                                                             "CommonlyUsedCity");
         auto* home = qobject_cast<HomePageViewController*>(
             t.root->mainTabBarController()->selectedViewController());
         home->backBtnClick();
         t.settle();
     },
     2},
    {"PushAlertFromAFile",
     [](OutsideTextTest& t) {
         const QByteArray file =
             QJsonDocument(
                 QJsonObject{{"aps", QJsonObject{{"alert", hostile()}}}, {"page", "infomation"}})
                 .toJson();
         const std::optional<QVariantMap> payload = kit::PushService::payloadFromJson(file);
         ASSERT_TRUE(payload);
         t.delegate.didReceiveRemoteNotification(*payload);
         t.settle();
     },
     1},
    {"ToastOfARefusal",
     [](OutsideTextTest& t) {
         t.peer->replyEnvelope("user/anything", QJsonValue::Null, "1", hostile());
         t.postAnything();
         t.settle();
     },
     1},
    {"ToastOfAFailureBody",
     [](OutsideTextTest& t) {
         t.peer->on("user/anything", [](const ApiPeer::Request&) {
             ApiPeer::Reply reply;
             reply.status = 404;
             reply.body = hostile().toUtf8();
             reply.contentType = "text/plain";
             return reply;
         });
         t.postAnything();
         t.settle();
     },
     1},
    // A web page's title is text; the page itself is HTML, and its pictures on disk stay there.
    {"WebPage",
     [](OutsideTextTest& t) {
         t.peer->on("/page.html", [](const ApiPeer::Request&) {
             ApiPeer::Reply reply;
             reply.body = "<p>正文</p><img src=\"" + picturePath().toUtf8() + "\">";
             reply.contentType = "text/html; charset=utf-8";
             return reply;
         });
         auto* page = new BaseHtmlViewController;
         page->setHtmlTitle(hostile());
         page->setHtmlUrl(t.peer->url("page.html"));
         t.push(page);
     },
     1},
};

INSTANTIATE_TEST_SUITE_P(Screens, OutsideTextTest, ::testing::ValuesIn(kSurfaces),
                         [](const ::testing::TestParamInfo<Surface>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
