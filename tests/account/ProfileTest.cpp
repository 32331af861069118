/*
 * Tests profile editing: the NickNameText and AvatarUpload helpers on their own, then the
 * MyInfoEditViewController menu and the nickname screen against a fake API peer. The fixture logs
 * a session in with known fields, points "uploadUrl" at the peer, records three notifications into
 * heard and pushes the menu. A new avatar takes three requests in turn: a token, an upload to
 * "/upload" with that token, then "user/userInfo/update" with the object name. Tests stall one
 * step with a mutex and condition variable or a HeldAnswer. They check that repeated picks are not
 * duplicated, that isSavingAvatar clears after a failure, and that a menu popped midway cancels
 * the steps not yet sent.
 */
#include "AccountFixture.h"

#include "account/grade/MyGradeViewController.h"
#include "account/login/EditPasswordViewController.h"
#include "account/login/LoginSettings.h"
#include "account/profile/AvatarUpload.h"
#include "account/profile/LogOutTableViewCell.h"
#include "account/profile/MyInfoEditViewController.h"
#include "account/profile/NickNameText.h"
#include "account/profile/ReviseNickNameViewController.h"
#include "kit/core/NotificationCenter.h"
#include "kit/data/UserDefaults.h"
#include "kit/screens/ActionSheet.h"
#include "kit/services/AnalyticsService.h"
#include "kit/services/PhotoPicker.h"
#include "kit/text/TextField.h"
#include "ui/CountBadgeLabel.h"
#include "ui/MyWalletTableViewCell.h"

#include "support/HeldAnswer.h"

#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>

namespace {

// cut keeps the first eight UTF-16 units and drops a character that would be split: "  abcdefgh"
// keeps both spaces and six letters. Seven ideographs plus an emoji make nine units, and the pair
// would straddle unit eight, so the emoji goes. "abcdefg" plus e and a combining accent also drops
// the whole e. trimmed strips ideographic, no-break and em spaces and tabs, but keeps a trailing
// newline.
TEST(NickNameTextTest, CutKeepsWholeCharactersAndTrimKeepsLineBreaks) {
    struct Case {
        QString text, cut;
    };
    const Case cuts[] = {
        {"  abcdefgh", "  abcdef"},
        {"短名字", "短名字"},
        {"一二三四五六七八九", "一二三四五六七八"},
        // An emoji whose pair would be split at the eighth unit stays out whole.
        {QString("一二三四五六七") + QString::fromUtf8("😀"), "一二三四五六七"},
        {QString("一二三四五六") + QString::fromUtf8("😀") + "x",
         QString("一二三四五六") + QString::fromUtf8("😀")},
        // So does a letter with its combining mark.
        {QString("abcdefg") + QString::fromUtf8("e\u0301"), "abcdefg"},
    };
    for (const Case& c : cuts)
        EXPECT_EQ(NickNameText::cut(c.text), c.cut) << c.text.toStdString();

    const Case trims[] = {
        {"  abcdef", "abcdef"},
        {QString::fromUtf8("\u3000名字\t"), "名字"},
        {QString::fromUtf8("\u00a0\u2003名 字\u2002"), "名 字"},
        {"名字\n", "名字\n"},
        {" \t ", ""},
    };
    for (const Case& c : trims)
        EXPECT_EQ(NickNameText::trimmed(c.text), c.cut) << c.text.toStdString();
}

// The name is the time as yyyyMMddHHmmss, six random digits from 0 to 8, a dot and the kind. Two
// hundred runs exercise the random part. encode yields JPEG bytes starting with the JPEG start
// marker, and a null image gives empty bytes.
TEST(AvatarUploadTest, NamesAreTimeSixDigitsBelowNineAndTheKind) {
    const QDateTime time(QDate(2016, 8, 9), QTime(7, 5, 3));
    const QRegularExpression form(QStringLiteral("^20160809070503[0-8]{6}\\.jpg$"));
    for (int i = 0; i < 200; ++i)
        EXPECT_TRUE(form.match(AvatarUpload::objectName(time, "jpg")).hasMatch());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const AvatarUpload::Encoded encoded = AvatarUpload::encode(picture);
    EXPECT_EQ(encoded.extension, "jpg");
    EXPECT_TRUE(encoded.bytes.startsWith("\xff\xd8"));
    EXPECT_TRUE(AvatarUpload::encode(QImage()).bytes.isEmpty());
}

class ProfileTest : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        QJsonObject config = kit::Application::configuration();
        // The upload goes to the configured URL, so pointing it at the peer lets the tests see and
        // answer the upload.
        config.insert("uploadUrl", peer->url("upload"));
        kit::Application::setConfiguration(config);
        // The old avatar points at a port nothing listens on; tests compare against it to prove a
        // failed or empty save kept it.
        session()->setUserinfoWithdic(QJsonObject{{"token", "token-1"},
                                                  {"nickName", "旧名字"},
                                                  {"avatar", "http://127.0.0.1:1/old.png"},
                                                  {"bankAccount", "6222000011112222"},
                                                  {"aviableBalance", "860.50"}});
        session()->setCurrentLogined(true);
        // observer is the context for all three observers, and heard records each notification
        // name in the order it arrives.
        kit::NotificationCenter::defaultCenter().addObserver(
            &observer, "ChangeHeadImageSuccess",
            [this](const kit::Notification&) { heard << "ChangeHeadImageSuccess"; });
        kit::NotificationCenter::defaultCenter().addObserver(
            &observer, "ChangeNickNameSucces",
            [this](const kit::Notification&) { heard << "ChangeNickNameSucces"; });
        kit::NotificationCenter::defaultCenter().addObserver(
            &observer, "LogOutNSNotification",
            [this](const kit::Notification&) { heard << "LogOutNSNotification"; });
        menu = push(new MyInfoEditViewController);
    }
    void TearDown() override {
        // Clears the pending library choice so a picked path cannot reach the next test.
        kit::PhotoPicker::setPendingChoice({});
        AccountFixture::TearDown();
    }
    // Writes a 64×64 PNG into the temporary folder and returns its path for the library picker.
    QString picture() {
        const QString path = folder.filePath("avatar.png");
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(30, 140, 200));
        image.save(path);
        return path;
    }
    void serveUploads(const QString& token = QStringLiteral("upload-token-1")) {
        peer->replyEnvelope("user/getQiniuToken", token);
        peer->on("/upload", [](const support::ApiPeer::Request& r) {
            support::ApiPeer::Reply reply;
            reply.body =
                QJsonDocument(QJsonObject{{"key", r.form.value("key")}, {"hash", "h1"}}).toJson();
            return reply;
        });
        peer->on("user/userInfo/update", [](const support::ApiPeer::Request& r) {
            return envelopeReply(QJsonObject{{"avatar", "http://files/" + r.form.value("avatar")}});
        });
    }
    // Sets the path the picker will return, opens the avatar action sheet and taps the library
    // choice, with clock advances for the sheet's animation.
    void chooseFromLibrary(const QString& path) {
        kit::PhotoPicker::setPendingChoice(path);
        menu->didSelectRowAtIndexPath(menu->tableView(), {0, MyInfoEditViewController::Avatar});
        advance(0.5);
        support::tap(support::findByText(window.get(), "从手机选择"));
        advance(1);
    }

    QObject observer;
    QStringList heard;
    QTemporaryDir folder;
    MyInfoEditViewController* menu = nullptr;
};

// Checks that the five labelled rows show no count badge and are 66 high, and that the last row is
// the logout cell.
TEST_F(ProfileTest, SixRowsWithoutBadgesAndTheirScreens) {
    EXPECT_TRUE(isShown("个人信息"));
    const QStringList titles = {"修改头像", "修改昵称", "修改密码", "我的等级", "收货地址"};
    for (int row = 0; row < 5; ++row) {
        auto* cell = qobject_cast<MyWalletTableViewCell*>(
            menu->tableView()->cellForRowAtIndexPath({0, row}));
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->detail_titel->text(), titles.at(row));
        EXPECT_FALSE(cell->count_label->isVisible());
        EXPECT_EQ(menu->tableView()->rectForRowAtIndexPath({0, row}).height(), 66);
    }
    EXPECT_TRUE(qobject_cast<LogOutTableViewCell*>(
        menu->tableView()->cellForRowAtIndexPath({0, MyInfoEditViewController::LogOut})));
    EXPECT_TRUE(isShown("退出登录"));

    // Selects a row, waits for the push, records the top screen's class name, then pops it without
    // animation so the next row starts from the menu.
    const auto opens = [&](int row) {
        menu->didSelectRowAtIndexPath(menu->tableView(), {0, row});
        advance(0.4);
        const QString top =
            QString::fromLatin1(navigation->topViewController()->metaObject()->className());
        navigation->popViewControllerAnimated(false);
        advance(0.1);
        return top;
    };
    EXPECT_EQ(opens(1), "ReviseNickNameViewController");
    EXPECT_EQ(opens(2), "EditPasswordViewController");
    EXPECT_EQ(opens(3), "MyGradeViewController");
    EXPECT_EQ(opens(4), "ShippingAddressListViewController");
}

// On success the menu itself pops, so the top screen ends as the one named "Root". The upload's
// file and key match, and the saved avatar name follows the objectName pattern.
TEST_F(ProfileTest, AnAvatarFromTheLibraryIsUploadedSavedAndAnnounced) {
    serveUploads();
    chooseFromLibrary(picture());
    ASSERT_TRUE(waitForRequests("user/userInfo/update", 1));
    ASSERT_TRUE(until([&] { return heard.contains("ChangeHeadImageSuccess"); }));
    // The upload token is asked for without any parameter.
    const auto tokenRequest = peer->requestsTo("user/getQiniuToken").front();
    EXPECT_TRUE(tokenRequest.form.isEmpty());
    const auto upload = peer->requestsTo("/upload").front();
    EXPECT_EQ(upload.form.value("token"), "upload-token-1");
    EXPECT_EQ(upload.form.value("file"), upload.form.value("key"));
    const auto update = peer->requestsTo("user/userInfo/update").front();
    EXPECT_TRUE(
        QRegularExpression("^\\d{14}[0-8]{6}\\.jpg$").match(update.form.value("avatar")).hasMatch())
        << update.form.value("avatar").toStdString();
    EXPECT_EQ(update.form.value("token"), "token-1");
    EXPECT_EQ(session()->avatar(), "http://files/" + update.form.value("avatar"));
    EXPECT_TRUE(until([&] { return isShown("头像修改成功"); }));
    advance(0.5);
    EXPECT_EQ(navigation->topViewController()->objectName(), "Root");
}

// Both picks arrive before the token is answered, so the second must be dropped while
// isSavingAvatar is true; each endpoint sees one request.
TEST_F(ProfileTest, ASecondPictureWaitsForTheFirstToBeSaved) {
    serveUploads();
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    // The peer answers on its own thread, so this handler blocks there until open is set while the
    // test thread keeps polling.
    peer->on("user/getQiniuToken", [&](const support::ApiPeer::Request&) {
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return open; });
        return envelopeReply("upload-token-1");
    });
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    menu->imagePicked(image);
    menu->imagePicked(image);
    ASSERT_TRUE(waitForRequests("user/getQiniuToken", 1));
    EXPECT_TRUE(menu->isSavingAvatar());
    {
        std::lock_guard lock(gate);
        open = true;
    }
    opened.notify_all();
    ASSERT_TRUE(waitForRequests("user/userInfo/update", 1));
    ASSERT_TRUE(until([&] { return heard.contains("ChangeHeadImageSuccess"); }));
    EXPECT_EQ(peer->requestsTo("user/getQiniuToken").size(), 1u);
    EXPECT_EQ(peer->requestsTo("/upload").size(), 1u);
    EXPECT_EQ(peer->requestsTo("user/userInfo/update").size(), 1u);
}

// The save is held until another screen covers the menu; the success path must then pop nothing.
TEST_F(ProfileTest, AnAvatarSavedAfterTheMenuWasCoveredPopsNothing) {
    serveUploads();
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    peer->on("user/userInfo/update", [&](const support::ApiPeer::Request& r) {
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return open; });
        return envelopeReply(QJsonObject{{"avatar", "http://files/" + r.form.value("avatar")}});
    });
    chooseFromLibrary(picture());
    ASSERT_TRUE(waitForRequests("user/userInfo/update", 1));
    // While the picture is being saved the customer opens another screen from the menu.
    menu->didSelectRowAtIndexPath(menu->tableView(), {0, MyInfoEditViewController::Password});
    advance(0.4);
    kit::ViewController* above = navigation->topViewController();
    ASSERT_NE(above, menu);
    {
        std::lock_guard lock(gate);
        open = true;
    }
    opened.notify_all();
    ASSERT_TRUE(until([&] { return heard.contains("ChangeHeadImageSuccess"); }));
    // Saved and announced, but the screen on top and the menu under it both stay.
    EXPECT_TRUE(session()->avatar().startsWith("http://files/"));
    // The message comes by a queued call after the announcement.
    EXPECT_TRUE(until([&] { return isShown("头像修改成功"); }));
    advance(0.5);
    EXPECT_EQ(navigation->topViewController(), above);
    // Three screens remain: root, the menu, and the password screen opened above it.
    ASSERT_EQ(navigation->viewControllers().size(), 3);
    EXPECT_EQ(navigation->viewControllers().at(1), menu);
    EXPECT_FALSE(menu->isSavingAvatar());
}

// Both halves must leave isSavingAvatar clear and the old avatar in place, and must never reach
// "/upload".
TEST_F(ProfileTest, NoUploadWithoutAToken) {
    // A refusal: the request layer shows the server's message, nothing is uploaded.
    peer->replyEnvelope("user/getQiniuToken", QJsonValue::Null, "1", "服务繁忙");
    chooseFromLibrary(picture());
    ASSERT_TRUE(waitForRequests("user/getQiniuToken", 1));
    settle();
    EXPECT_TRUE(peer->requestsTo("/upload").empty());
    EXPECT_FALSE(menu->isSavingAvatar());

    // A success without a token text: the upload is reported as failed, nothing is sent.
    peer->replyEnvelope("user/getQiniuToken", QJsonObject{{"token", "x"}});
    chooseFromLibrary(picture());
    ASSERT_TRUE(until([&] { return isShown("头像上传失败,请稍后重试"); }));
    EXPECT_TRUE(peer->requestsTo("/upload").empty());
    EXPECT_EQ(session()->avatar(), "http://127.0.0.1:1/old.png");
}

// The first half refuses the upload with 401, so no save is sent. The second half's save answers
// with an empty object: it is still announced, but the session keeps the old avatar.
TEST_F(ProfileTest, AFailedUploadSavesNothingAndASuccessWithoutAvatarKeepsTheOld) {
    serveUploads();
    peer->on("/upload", [](const support::ApiPeer::Request&) {
        support::ApiPeer::Reply reply;
        reply.status = 401;
        reply.body = R"({"error":"bad token"})";
        return reply;
    });
    chooseFromLibrary(picture());
    ASSERT_TRUE(until([&] { return isShown("头像上传失败,请稍后重试"); }));
    EXPECT_TRUE(peer->requestsTo("user/userInfo/update").empty());
    EXPECT_FALSE(menu->isSavingAvatar());
    advance(2);

    serveUploads();
    peer->replyEnvelope("user/userInfo/update", QJsonObject{});
    chooseFromLibrary(picture());
    ASSERT_TRUE(until([&] { return heard.contains("ChangeHeadImageSuccess"); }));
    EXPECT_EQ(session()->avatar(), "http://127.0.0.1:1/old.png");
}

// The token, the upload and the save are one intent: whichever of them fails, the customer may
// choose again at once, and the next picture goes its whole road once, however often it is chosen
// while on its way.
TEST_F(ProfileTest, AFailureAtAnyStepLetsTheNextPictureGoItsWholeRoadOnce) {
    // A 500 reply and a dropped connection show messages that are not in their bodies, which
    // covers the request layer's own failure texts.
    support::ApiPeer::Reply busy{500, "busy", "text/plain"};
    support::ApiPeer::Reply badToken{401, R"({"error":"bad token"})"};
    support::ApiPeer::Reply lost;
    lost.dropConnection = true;
    struct Case {
        const char* name;
        QString path;
        support::ApiPeer::Reply reply;
        QString shownText;
    };
    const Case cases[] = {
        {"no token", "user/getQiniuToken", busy, "服务器忙"},
        {"the upload refused", "/upload", badToken, "头像上传失败,请稍后重试"},
        {"the save's answer lost", "user/userInfo/update", lost, "失去网络连接..."},
        {"the save refused", "user/userInfo/update",
         envelopeReply(QJsonValue::Null, "1", "头像保存失败"), "头像保存失败"},
    };
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh menu is pushed in each case because the previous case's success popped the old
        // one.
        menu = push(new MyInfoEditViewController);
        serveUploads();
        peer->on(c.path, [reply = c.reply](const support::ApiPeer::Request&) { return reply; });
        menu->imagePicked(image);
        ASSERT_TRUE(until([&] { return isShown(c.shownText); }));
        settle();
        EXPECT_FALSE(menu->isSavingAvatar());
        advance(2);

        serveUploads();
        // The token answer is held so the second pick arrives while the first is on its way; only
        // one token request may be outstanding.
        HeldAnswer token;
        peer->on("user/getQiniuToken", token.handler(envelopeReply("upload-token-2")));
        peer->clearRequests();
        heard.clear();
        menu->imagePicked(image);
        ASSERT_TRUE(waitForRequests("user/getQiniuToken", 1));
        menu->imagePicked(image);
        EXPECT_TRUE(menu->isSavingAvatar());
        EXPECT_EQ(requestsOnTheirWay("user/getQiniuToken"), 1);
        token.release();
        ASSERT_TRUE(until([&] { return heard.contains("ChangeHeadImageSuccess"); }));
        ASSERT_TRUE(until([&] { return isShown("头像修改成功"); }));
        settle();
        EXPECT_EQ(peer->requestsTo("user/getQiniuToken").size(), 1u);
        EXPECT_EQ(peer->requestsTo("/upload").size(), 1u);
        EXPECT_EQ(peer->requestsTo("user/userInfo/update").size(), 1u);
        advance(2);
    }
}

// A menu that goes while its picture is on its way takes the token and the upload with it; a save
// already sent is kept, only what the menu would show is not.
TEST_F(ProfileTest, AMenuThatGoesMidwayTakesItsStepsButNotASentSave) {
    // Each round pops the menu while one step's answer is held. Gone at the token: no upload and
    // no save. Gone at the upload: the upload finishes but no save follows. Gone at the save: the
    // save lands and is announced. No round shows the success message.
    const char* steps[] = {"user/getQiniuToken", "/upload", "user/userInfo/update"};
    const support::ApiPeer::Reply answers[] = {
        envelopeReply("upload-token-1"),
        {200, R"({"key":"20160809070503123456.jpg","hash":"h1"})"},
        envelopeReply(QJsonObject{{"avatar", "http://files/20160809070503123456.jpg"}}),
    };
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int goneAt = 0; goneAt < 3; ++goneAt) {
        SCOPED_TRACE(steps[goneAt]);
        QPointer<MyInfoEditViewController> doomed = push(new MyInfoEditViewController);
        serveUploads();
        HeldAnswer held;
        peer->on(steps[goneAt], held.handler(answers[goneAt]));
        peer->clearRequests();
        heard.clear();
        doomed->imagePicked(image);
        ASSERT_TRUE(waitForRequests(steps[goneAt], 1));
        navigation->popViewControllerAnimated(false);
        ASSERT_TRUE(until([&] { return !doomed; }));
        held.release();
        settle();
        advance(2);
        EXPECT_EQ(peer->requestsTo("/upload").size(), goneAt >= 1 ? 1u : 0u);
        EXPECT_EQ(peer->requestsTo("user/userInfo/update").size(), goneAt >= 2 ? 1u : 0u);
        EXPECT_EQ(heard.contains("ChangeHeadImageSuccess"), goneAt == 2);
        EXPECT_FALSE(isShown("头像修改成功"));
    }
    // Only the last round's save reached the session, so its avatar is the echoed URL.
    EXPECT_EQ(session()->avatar(), "http://files/20160809070503123456.jpg");
}

// The test has no camera, so choosing to take a photo sends no request and leaves the menu on top.
TEST_F(ProfileTest, TakingAPhotoFindsNoCameraAndSendsNothing) {
    menu->didSelectRowAtIndexPath(menu->tableView(), {0, MyInfoEditViewController::Avatar});
    advance(0.5);
    EXPECT_TRUE(isShown("从手机选择"));
    EXPECT_TRUE(isShown("拍照"));
    EXPECT_TRUE(isShown("取消"));
    support::tap(support::findByText(window.get(), "拍照"));
    advance(1);
    settle();
    EXPECT_TRUE(peer->requests().empty());
    EXPECT_EQ(navigation->topViewController(), menu);
}

// A name of only ideographic space, space and tab trims to nothing and gets the prompt with no
// request. "  abcdefgh" is first cut to "  abcdef" and then trimmed to "abcdef". Clicking twice
// while the save is held must send once, with realName and token.
TEST_F(ProfileTest, TheNicknameIsCutTrimmedSentOnceAndAnnounced) {
    auto* screen = push(new ReviseNickNameViewController);
    EXPECT_TRUE(isShown("修改昵称"));
    EXPECT_EQ(screen->nickName_tf->text(), "旧名字");

    screen->nickName_tf->setText(QString::fromUtf8("\u3000 \t"));
    screen->detailBtnClick();
    clock->flush();
    EXPECT_TRUE(isShown("请输入新的昵称"));
    settle();
    EXPECT_TRUE(peer->requests().empty());
    advance(2);

    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    peer->on("user/userInfo/update", [&](const support::ApiPeer::Request& r) {
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return open; });
        return envelopeReply(QJsonObject{{"nickName", r.form.value("realName")}});
    });
    screen->nickName_tf->setText("  abcdefgh");
    screen->detailBtnClick();
    screen->detailBtnClick();
    ASSERT_TRUE(waitForRequests("user/userInfo/update", 1));
    EXPECT_EQ(screen->nickName_tf->text(), "abcdef");
    {
        std::lock_guard lock(gate);
        open = true;
    }
    opened.notify_all();
    ASSERT_TRUE(until([&] { return heard.contains("ChangeNickNameSucces"); }));
    EXPECT_EQ(peer->requestsTo("user/userInfo/update").size(), 1u);
    const auto request = peer->requestsTo("user/userInfo/update").front();
    EXPECT_EQ(request.form, (QMap<QString, QString>{{"realName", "abcdef"}, {"token", "token-1"}}));
    EXPECT_EQ(session()->nickName(), "abcdef");
    EXPECT_TRUE(until([&] { return isShown("昵称修改成功"); }));
    advance(0.5);
    EXPECT_EQ(navigation->topViewController(), menu);
}

// An answer without a nickname is still announced, yet the session keeps the old name.
TEST_F(ProfileTest, ANicknameAnswerWithoutTheNameOrAfterLeavingKeepsThingsAsTheyAre) {
    peer->replyEnvelope("user/userInfo/update", QJsonObject{});
    auto* screen = push(new ReviseNickNameViewController);
    screen->nickName_tf->setText("新名字");
    screen->detailBtnClick();
    ASSERT_TRUE(until([&] { return heard.contains("ChangeNickNameSucces"); }));
    EXPECT_EQ(session()->nickName(), "旧名字");
    advance(0.5);

    // A refusal: the screen stays.
    peer->replyEnvelope("user/userInfo/update", QJsonValue::Null, "1", "昵称不能超过20个字");
    screen = push(new ReviseNickNameViewController);
    screen->nickName_tf->setText("新名字");
    screen->detailBtnClick();
    ASSERT_TRUE(until([&] { return isShown("昵称不能超过20个字"); }));
    EXPECT_EQ(navigation->topViewController(), screen);

    // The answer comes after another screen went on top: nothing is popped.
    peer->replyEnvelope("user/userInfo/update", QJsonObject{{"nickName", "新名字"}});
    screen->detailBtnClick();
    push(new kit::ViewController);
    kit::ViewController* top = navigation->topViewController();
    ASSERT_TRUE(until([&] { return session()->nickName() == "新名字"; }));
    advance(0.5);
    EXPECT_EQ(navigation->topViewController(), top);
}

// Logout clears the session fields, sets balance to "0", nulls the stored digest but keeps the
// phone number, signs analytics out and posts only the logout notification. It sends nothing, and
// the stack returns to its single root.
TEST_F(ProfileTest, LogoutForgetsTheAccountButKeepsThePhoneNumber) {
    LoginSettings::store("13800138000", "DIGEST");
    kit::AnalyticsService::shared().signIn("10001");
    push(new kit::ViewController); // a screen above the menu goes too
    navigation->popViewControllerAnimated(false);
    advance(0.1);
    menu->didSelectRowAtIndexPath(menu->tableView(), {0, MyInfoEditViewController::LogOut});
    EXPECT_FALSE(session()->currentLogined());
    EXPECT_EQ(session()->token(), "");
    EXPECT_EQ(session()->bankAccount(), "");
    EXPECT_EQ(session()->nickName(), "");
    EXPECT_EQ(session()->aviableBalance(), "0");
    EXPECT_TRUE(LoginSettings::passwordDigest().isNull());
    EXPECT_EQ(LoginSettings::userName(), "13800138000");
    EXPECT_EQ(kit::AnalyticsService::shared().record().signedInUser, "");
    EXPECT_EQ(heard, QStringList{"LogOutNSNotification"});
    advance(0.5);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_TRUE(peer->requests().empty());
    // Removes the "LoginUserName" key, which this test leaves set, so later tests start without
    // it.
    kit::UserDefaults::standardUserDefaults().removeObjectForKey("LoginUserName");
}

} // namespace
