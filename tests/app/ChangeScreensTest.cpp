/*
 * Exercises each screen whose request changes state on the server, opened and tapped as a customer
 * would, against local peers that either hang up after reading a request or hold back its answer.
 * Change records give each screen a name, the request path to watch, an open step that pushes and
 * fills the screen and a tap step that sends. The fixture keeps a logged-in session, one window
 * with a navigation stack and the manual clock. changes() builds the list anew on each call, and
 * its open steps store the opened screens in fixture pointers that the tap steps read, so open
 * must run before tap. One test checks a single request per tap when the server hangs up; the
 * other checks that what a successful change stores outlives its screen.
 */
#include "account/login/EditPasswordViewController.h"
#include "account/login/ForgetPasswordViewController.h"
#include "account/login/LoginSettings.h"
#include "account/login/RegisterViewController.h"
#include "account/profile/MyInfoEditViewController.h"
#include "account/profile/ReviseNickNameViewController.h"
#include "kit/data/UserDefaults.h"
#include "kit/lists/TableView.h"
#include "kit/network/HttpTransport.h"
#include "kit/screens/AlertView.h"
#include "kit/screens/Application.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/StatusOverlay.h"
#include "kit/screens/Window.h"
#include "kit/text/TextField.h"
#include "kit/text/TextView.h"
#include "session/QVBUserInfo.h"
#include "support/ApiPeer.h"
#include "support/CardForm.h"
#include "support/ClosingPeer.h"
#include "support/Harness.h"
#include "support/HeldAnswer.h"
#include "ui/BaseNavigationBar.h"
#include "ui/SmsCountdownButton.h"
#include "ui/WalletButton.h"
#include "wallet/addresses/EditShippingAddressViewController.h"
#include "wallet/addresses/ShippingALTableViewCell.h"
#include "wallet/addresses/ShippingAddressListViewController.h"
#include "wallet/addresses/ShippingAddressModel.h"
#include "wallet/bankcard/BingdingCardViewController.h"
#include "wallet/comments/CommentViewController.h"
#include "wallet/comments/WaitCommentModel.h"
#include "wallet/orders/PayView.h"
#include "wallet/orders/WaitPayTableViewCell.h"
#include "wallet/orders/WaitPayViewController.h"
#include "wallet/withdrawal/WithDrawalViewController.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QPushButton>

#include <functional>

namespace {

// Builds one address object as the server sends it. Its values are strings, with defaultFlag 1 for
// the default address and 0 otherwise.
QJsonObject address(const QString& id, bool isDefault) {
    return {{"id", id},
            {"name", "张三"},
            {"phone", "13800138000"},
            {"province", "四川省"},
            {"city", "成都市"},
            {"zone", "锦江区"},
            {"address", "春熙路88号"},
            {"zipCode", "610000"},
            {"defaultFlag", isDefault ? "1" : "0"}};
}

// The digest the screens send for a password: the text with the configured passwordSalt appended,
// as UTF-8, hashed with MD5 and written as upper-case hex, 32 characters.
QString digestOf(const QString& password) {
    const QByteArray salted =
        (password + kit::Application::setting(QStringLiteral("passwordSalt"))).toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(salted, QCryptographicHash::Md5).toHex().toUpper());
}

// A screen's request that changes state on the server, as a customer makes it.
struct Change {
    // Matched by change() against the name a test asks for, and shown in failure traces.
    const char* name;
    // The API path whose requests the tests count and whose answers they hang up on or hold.
    QString path;
    // Opens the screen on the stack and fills it in.
    std::function<void()> open;
    // The customer's whole action, once.
    std::function<void()> tap;
    // The change goes out after another request of the same tap has been answered, on its
    // connection.
    bool followsAnAnswer = false;
};

// A phone window with a navigation stack, a logged-in session and the manual clock; the screens
// that change state on the server, each opened and tapped as a customer would.
class ChangeScreensTest : public support::ClockTest {
protected:
    // Saves the real session for TearDown, then logs in with a token, a user id and an available
    // balance so the account screens open as they would for a customer.
    void SetUp() override {
        ClockTest::SetUp();
        m_savedSession = *session();
        session()->setCurrentLogined(true);
        session()->setToken(QStringLiteral("T0KEN"));
        session()->setUserid(QStringLiteral("10001"));
        session()->setAviableBalance(QStringLiteral("860.50"));
        newWindow();
    }
    void TearDown() override {
        // Five seconds of clock let pending toasts and timers run out before the window goes.
        advance(5);
        kit::StatusOverlay::dismiss();
        window.reset();
        clock->flush();
        // Deferred deletes run so screens released with deleteLater are gone before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Cached connections to this test's peers are dropped so the next test cannot reuse them.
        kit::HttpTransport::sharedManager()->clearConnectionCache();
        *session() = m_savedSession;
        // Login name and password that the screens stored are removed; the session itself was put
        // back just above.
        LoginSettings::removePassword();
        kit::UserDefaults::standardUserDefaults().removeObjectForKey(LoginSettings::kUserNameKey);
        ClockTest::TearDown();
    }

    static QVBUserInfo* session() { return QVBUserInfo::shareUserInfos(); }

    // Destroys any previous window and runs its deferred deletes before building the new one, so
    // old screens cannot catch events. The stack's root is a blank ViewController, which leaves a
    // screen under each pushed one for leave() to return to.
    void newWindow() {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = std::make_unique<kit::Window>();
        navigation = new kit::NavigationController(new kit::ViewController);
        window->setContent(navigation);
        window->show();
        // Activating the window lets focus and typed text reach its fields.
        QApplication::setActiveWindow(window.get());
        clock->flush();
    }
    // Pushes animated and gives the animation 0.4 s, then returns the screen so callers keep its
    // own type.
    template <class Screen> Screen* push(Screen* screen) {
        navigation->pushViewController(screen, true);
        advance(0.4);
        return screen;
    }
    // Takes the top screen off the stack, and lets it go.
    void leave() {
        navigation->popViewControllerAnimated(true);
        advance(0.5);
        // Running deferred deletes here destroys the popped screen, so a QPointer to it reads null
        // afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool isShown(const QString& text) const {
        return support::visibleTexts(window.get()).contains(text);
    }
    // Only showing alerts are searched, and the first button whose text matches is tapped. The
    // test fails when none is found.
    void tapAlertButton(const QString& title) {
        for (kit::AlertView* alert : window->findChildren<kit::AlertView*>()) {
            if (!alert->isShowing())
                continue;
            if (QWidget* button = support::findByText(alert, title)) {
                support::tap(button);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return;
            }
        }
        ADD_FAILURE() << "no alert button " << title.toStdString();
    }
    // Waits until no request is pending, then fires whatever the answers put on the clock.
    void settle() {
        support::waitForNetworkIdle();
        clock->flush();
    }

    // Every screen that changes state on the server, opened on the current window.
    QList<Change> changes() {
        // Valid values for each field of the SMS form, so a tap passes the form's own checks.
        const auto fillSmsForm = [](SmsCodeFormViewController* form) {
            form->phone_num_tf->setText(QStringLiteral("13900139000"));
            form->verifi_tf->setText(QStringLiteral("4321"));
            form->password_tf->setText(QStringLiteral("secret1"));
            form->surePassword_tf->setText(QStringLiteral("secret1"));
        };
        // Opens the address form either empty and then typed in, or holding address 7 for editing.
        // The form is kept in m_addressForm for the tap steps.
        const auto openAddress = [this](bool adding) {
            auto* form = new EditShippingAddressViewController;
            form->setIsAddAddress(adding);
            if (!adding)
                form->setAddressModel(ShippingAddressModel::modelWithDic(address("7", false)));
            push(form);
            if (adding) {
                support::type(form->shippingPersonTF, QStringLiteral("王五"));
                form->provincesTF->setFocus();
                form->shippingPersonTF->setFocus(); // leaving the region field fills it in
                // Flushing the clock lets the region filled on focus loss settle before typing
                // goes on.
                clock->flush();
                support::type(form->detailAddressTF, QStringLiteral("建国路100号"));
                support::type(form->ZipCodeTF, QStringLiteral("100020"));
                support::type(form->phoneTF, QStringLiteral("13900139000"));
            }
            m_addressForm = form;
        };
        // Opens the pending orders and settles, so the list answered by user/order/get is loaded
        // before a row is read.
        const auto openOrders = [this] {
            m_orders = push(new WaitPayViewController);
            settle();
        };
        // The first order row's cell, valid only after openOrders has settled.
        const auto orderRow = [this] {
            return qobject_cast<WaitPayTableViewCell*>(
                m_orders->tableView()->cellForRowAtIndexPath({0, 0}));
        };
        // Steps capture this and write the screen pointers, so each list is bound to this fixture.
        // Registration's login reuses the registration steps but watches user/login, which only
        // goes out after user/register has been answered.
        return {
            {"withdrawal code", "user/withdraw/sendVerifyCode",
             [this] {
                 m_withdrawal = push(new WithDrawalViewController);
                 support::type(m_withdrawal->editMoneyTF, QStringLiteral("100"));
             },
             [this] { support::tap(m_withdrawal->send_code_btn); }},
            {"withdrawal", "user/withdraw/add",
             [this] {
                 m_withdrawal = push(new WithDrawalViewController);
                 support::type(m_withdrawal->editMoneyTF, QStringLiteral("100"));
                 support::type(m_withdrawal->codeTF, QStringLiteral("123456"));
             },
             [this] { support::tap(m_withdrawal->sure_btn); }},
            {"payment", "user/order/confirm",
             [this, openOrders, orderRow] {
                 openOrders();
                 // Payment goes through the order row's pay button into the pay view, where the
                 // six-digit password is typed.
                 support::tap(orderRow()->sure_btn);
                 support::type(m_orders->payView()->password_tf, QStringLiteral("123456"));
             },
             [this] { support::tap(m_orders->payView()->sureBtn); }},
            {"order cancel", "user/order/confirm", openOrders,
             [this, orderRow] {
                 // The cancel is confirmed in an alert before its request goes out on the same
                 // path as payment.
                 support::tap(orderRow()->cancel_btn);
                 tapAlertButton(QStringLiteral("确定"));
             }},
            {"card binding", "user/withdraw/bindBankcard/add",
             [this] {
                 m_card = push(new BingdingCardViewController);
                 support::fillCardForm(m_card);
             },
             [this] { support::tap(m_card->sureBtn); }},
            {"registration code", "sms/sendCommonCode",
             [this, fillSmsForm] { fillSmsForm(m_smsForm = push(new RegisterViewController)); },
             [this] { support::tap(m_smsForm->verifi_btn); }},
            {"registration", "user/register",
             [this, fillSmsForm] { fillSmsForm(m_smsForm = push(new RegisterViewController)); },
             [this] { support::tap(m_smsForm->sureButton); }},
            {"registration's login", "user/login",
             [this, fillSmsForm] { fillSmsForm(m_smsForm = push(new RegisterViewController)); },
             [this] { support::tap(m_smsForm->sureButton); }, true},
            {"password reset code", "sms/sendForgetPwdCode",
             [this, fillSmsForm] {
                 fillSmsForm(m_smsForm = push(new ForgetPasswordViewController));
             },
             [this] { support::tap(m_smsForm->verifi_btn); }},
            {"password reset", "user/findPassword",
             [this, fillSmsForm] {
                 fillSmsForm(m_smsForm = push(new ForgetPasswordViewController));
             },
             [this] { support::tap(m_smsForm->sureButton); }},
            {"password change", "user/updatePassword",
             [this] {
                 m_password = push(new EditPasswordViewController);
                 m_password->oldPassword_tf->setText(QStringLiteral("old-secret"));
                 m_password->pasword_tf->setText(QStringLiteral("new-secret"));
                 m_password->surePassword_tf->setText(QStringLiteral("new-secret"));
             },
             [this] { support::tap(m_password->sureButton); }},
            {"nickname", "user/userInfo/update",
             [this] {
                 m_nickName = push(new ReviseNickNameViewController);
                 m_nickName->nickName_tf->setText(QStringLiteral("新名字"));
             },
             [this] { support::tap(m_nickName->naviBar()->detail_btn); }},
            {"avatar", "user/userInfo/update",
             [this] { m_profile = push(new MyInfoEditViewController); },
             [this] {
                 // An 8×8 red image is handed to imagePicked directly. The update request only
                 // follows other answered requests of the same tap.
                 QImage picture(8, 8, QImage::Format_RGB32);
                 picture.fill(Qt::red);
                 m_profile->imagePicked(picture);
             },
             true},
            {"address added", "user/userInfo/address/add", [openAddress] { openAddress(true); },
             [this] { support::tap(m_addressForm->sureButton); }},
            {"address changed", "user/userInfo/address/update",
             [openAddress] { openAddress(false); },
             [this] { support::tap(m_addressForm->sureButton); }},
            {"address deleted", "user/userInfo/address/delete",
             [openAddress] { openAddress(false); },
             [this] {
                 // Deleting starts from the bar's detail button and needs the alert confirmed.
                 support::tap(m_addressForm->naviBar()->detail_btn);
                 tapAlertButton(QStringLiteral("确认"));
             }},
            {"default address", "user/userInfo/address/update",
             [this] {
                 m_addresses = push(new ShippingAddressListViewController);
                 settle();
             },
             [this] {
                 // Making an address the default uses the select button of a listed cell and a
                 // confirming alert, and it goes out as an address update.
                 support::tap(qobject_cast<ShippingALTableViewCell*>(
                                  m_addresses->tableView()->cellForRowAtIndexPath({0, 1}))
                                  ->select_btn);
                 tapAlertButton(QStringLiteral("确认"));
             }},
            {"comment", "user/comment/add",
             [this] {
                 // The comment screen gets its waiting-comment model before it is pushed.
                 m_comment = new CommentViewController;
                 m_comment->setDatamodel(WaitCommentModel::modelWithDic(
                     QJsonObject{{"id", "W1"}, {"mchName", "途安汽修"}}));
                 push(m_comment);
                 support::type(m_comment->textView, QStringLiteral("很好"));
             },
             [this] { support::tap(m_comment->sureButton); }},
        };
    }

    // A linear search of a freshly built list. An unknown name records a test failure and returns
    // a default Change.
    Change change(const char* name) {
        for (const Change& c : changes())
            if (QByteArrayView(c.name) == QByteArrayView(name))
                return c;
        ADD_FAILURE() << "no change " << name;
        return {};
    }

    std::unique_ptr<kit::Window> window;
    kit::NavigationController* navigation = nullptr;

    // Set by the open steps and read by the tap steps of the same change.
    WithDrawalViewController* m_withdrawal = nullptr;
    WaitPayViewController* m_orders = nullptr;
    BingdingCardViewController* m_card = nullptr;
    SmsCodeFormViewController* m_smsForm = nullptr;
    EditPasswordViewController* m_password = nullptr;
    ReviseNickNameViewController* m_nickName = nullptr;
    MyInfoEditViewController* m_profile = nullptr;
    EditShippingAddressViewController* m_addressForm = nullptr;
    ShippingAddressListViewController* m_addresses = nullptr;
    CommentViewController* m_comment = nullptr;

private:
    // The session as it was before SetUp, put back in TearDown.
    QVBUserInfo m_savedSession;
};

// One tap, one request on the wire: when the server hangs up after reading it, the change is not
// sent again by itself, the customer sees the network message and may tap again.
TEST_F(ChangeScreensTest, AChangeReachesTheServerOncePerTapWhenTheServerHangsUp) {
    // Each change runs twice: once on a freshly emptied connection pool and once with a connection
    // to the peer already warm.
    for (const bool keptAlive : {false, true}) {
        const QList<Change> cases = changes();
        for (const Change& c : cases) {
            SCOPED_TRACE(std::string(c.name) +
                         (keptAlive ? ", kept-alive connection" : ", fresh connection"));
            newWindow();
            kit::HttpTransport::sharedManager()->clearConnectionCache();
            // The peer hangs up on c.path after reading the request. It answers the requests that
            // opening and tapping need beforehand: the orders list, two addresses, the upload
            // token, the upload and registration.
            support::ClosingPeer closing;
            closing.useAsApiServer();
            closing.hangUpOn(c.path);
            closing.answerEnvelope(
                "user/order/get",
                QJsonObject{{"data", QJsonArray{QJsonObject{{"orderId", "A1"}, {"state", "0"}}}}});
            closing.answerEnvelope("user/userInfo/address/get",
                                   QJsonArray{address("1", true), address("2", false)});
            closing.answerEnvelope("user/getQiniuToken", QStringLiteral("upload-token"));
            closing.answer("/upload", R"({"key":"avatar.jpg","hash":"h"})");
            closing.answerEnvelope("user/register", QJsonValue::Null);
            c.open();
            settle();
            advance(3); // toasts of the opening close

            // The pool is emptied again after opening, so only the warm-up below decides whether a
            // connection is waiting.
            kit::HttpTransport::sharedManager()->clearConnectionCache();
            if (keptAlive) {
                bool warm = false;
                // A GET to warm leaves a live connection to the peer before the tap; the wait
                // makes sure it has completed.
                kit::HttpTransport().GET(
                    nullptr, closing.url("warm"), {},
                    [&](const kit::HttpOperation&, const QByteArray&) { warm = true; }, {});
                ASSERT_TRUE(support::waitFor([&] { return warm; }));
            }
            c.tap();
            settle();
            const auto sent = closing.requestsTo(c.path);
            ASSERT_FALSE(sent.isEmpty());
            EXPECT_EQ(sent.size(), 1);
            // A request rides a reused connection when one was warmed, or, for changes marked
            // followsAnAnswer, when an earlier answer of the same tap left one open.
            EXPECT_EQ(sent.front().reused, keptAlive || c.followsAnAnswer);
            // The hang-up is reported with the lost-connection message.
            EXPECT_TRUE(isShown(QStringLiteral("失去网络连接...")));
            advance(2);

            // A second tap after the message must send exactly one more request, so the screen
            // accepts another try.
            const qsizetype before = closing.requestsTo(c.path).size();
            c.tap();
            settle();
            EXPECT_EQ(closing.requestsTo(c.path).size(), before + 1);
            advance(3);
            // Connections are dropped before the next case's new peer.
            kit::HttpTransport::sharedManager()->clearConnectionCache();
        }
    }
}

// The server carries a change out whatever becomes of the screen that sent it, so the app keeps
// what a successful one stores even when its screen went before the answer.
TEST_F(ChangeScreensTest, WhatAChangeStoresOutlivesItsScreen) {
    // expectKept checks the state a successful change leaves, and before sets a different starting
    // state so that check means something.
    struct Kept {
        const char* change;
        QJsonValue data; // of the held answer
        std::function<void()> before;
        std::function<void()> expectKept;
    };
    // A password change replaces the stored digest. A reset clears the stored password but keeps
    // the number as user name. Registration's login logs in with the answered token and stores the
    // credentials. Card binding sets the flag and the card's account and name, while nickname and
    // avatar come from the answer.
    const QList<Kept> cases{
        {"password change", QJsonValue::Null,
         [] { LoginSettings::store("13800138000", digestOf("old-secret")); },
         [] { EXPECT_EQ(LoginSettings::passwordDigest(), digestOf("new-secret")); }},
        {"password reset", QJsonValue::Null,
         [] { LoginSettings::store("13900139000", digestOf("forgotten")); },
         [] {
             EXPECT_FALSE(LoginSettings::hasPassword());
             EXPECT_EQ(LoginSettings::userName(), "13900139000");
         }},
        {"registration's login", QJsonObject{{"id", "42"}, {"token", "token-42"}},
         [] { session()->setCurrentLogined(false); },
         [] {
             EXPECT_TRUE(session()->currentLogined());
             EXPECT_EQ(session()->token(), "token-42");
             EXPECT_EQ(LoginSettings::userName(), "13900139000");
             EXPECT_EQ(LoginSettings::passwordDigest(), digestOf("secret1"));
         }},
        {"card binding", QJsonValue::Null, [] { session()->setBindingFlag("0"); },
         [] {
             EXPECT_EQ(session()->bindingFlag(), "1");
             EXPECT_EQ(session()->bankAccount(), "6222021234567890");
             EXPECT_EQ(session()->bankAccountRealName(), "王五");
         }},
        {"nickname", QJsonObject{{"nickName", "新名字"}}, [] { session()->setNickName("旧名字"); },
         [] { EXPECT_EQ(session()->nickName(), "新名字"); }},
        {"avatar", QJsonObject{{"avatar", "http://127.0.0.1/avatar.jpg"}},
         [] { session()->setAvatar({}); },
         [] { EXPECT_EQ(session()->avatar(), "http://127.0.0.1/avatar.jpg"); }},
    };
    for (const Kept& k : cases) {
        SCOPED_TRACE(k.change);
        newWindow();
        support::ApiPeer peer;
        peer.useAsApiServer();
        // The upload URL points at this peer so the avatar case can upload.
        QJsonObject config = kit::Application::configuration();
        config.insert("uploadUrl", peer.url("upload"));
        kit::Application::setConfiguration(config);
        peer.replyJson("/upload", QJsonObject{{"key", "avatar.jpg"}, {"hash", "h"}});
        peer.replyEnvelope("user/getQiniuToken", QStringLiteral("upload-token"));
        peer.replyEnvelope("user/register", QJsonValue::Null);
        const Change c = change(k.change);
        // held keeps the change's answer back until release; the envelope carries code 0 and the
        // case's data.
        HeldAnswer held;
        support::ApiPeer::Reply reply;
        reply.body = QJsonDocument(QJsonObject{{"code", "0"}, {"message", ""}, {"data", k.data}})
                         .toJson(QJsonDocument::Compact);
        peer.on(c.path, held.handler(reply));
        k.before();
        c.open();
        c.tap();
        // The request must reach the server before the screen is left, so the change is under way
        // when the screen goes.
        ASSERT_TRUE(support::waitFor([&] { return !peer.requestsTo(c.path).empty(); }));
        // A QPointer to the sending screen shows it destroyed after leave().
        QPointer<kit::ViewController> screen = navigation->topViewController();
        leave();
        ASSERT_FALSE(screen);
        // Only now does the answer go out, to a client whose screen no longer exists.
        held.release();
        settle();
        // settle has run the answer's handling, so the kept state can be checked.
        k.expectKept();
        advance(3);
        kit::HttpTransport::sharedManager()->clearConnectionCache();
    }
}

} // namespace
