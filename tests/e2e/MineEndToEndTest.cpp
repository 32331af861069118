/*
 * The demo account logs in through the login screen and walks its Mine tab in one long test. The
 * walk covers the badges, the QR code, an avatar upload, the nickname, the grade, invitations,
 * messages and the logout, and each step starts from the screen the previous step left. SetUp
 * starts logged out and saves the demo profile from the store. TearDown writes that profile back,
 * clears any pending photo choice and logs out, because the walk changes the store that the other
 * tests share.
 */
#include "EndToEndFixture.h"

#include "DemoStore.h"
#include "DemoUser.h"

#include "account/grade/GradeTableViewCell.h"
#include "account/grade/MyGradeViewController.h"
#include "account/invitations/MyInvitationViewController.h"
#include "account/login/LoginSettings.h"
#include "account/login/LoginViewController.h"
#include "account/messages/MessageTable.h"
#include "account/messages/MyMessageView.h"
#include "account/mine/HeaderImageView.h"
#include "account/mine/MineViewController.h"
#include "account/mine/MyQrCodeView.h"
#include "account/profile/MyInfoEditViewController.h"
#include "account/profile/ReviseNickNameViewController.h"
#include "kit/data/UserDefaults.h"
#include "kit/screens/TabBarController.h"
#include "kit/services/PhotoPicker.h"
#include "kit/text/TextField.h"
#include "session/QVBUserInfo.h"
#include "support/Pixels.h"
#include "ui/HomeVerticalBtn.h"
#include "ui/PagedRecordList.h"
#include "wallet/records/InnitationModel.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The demo account logs in through the login screen and walks its Mine tab.
class MineEndToEndTest : public EndToEndTest {
protected:
    void SetUp() override {
        // This runs before the base SetUp, so the app starts with no one logged in.
        startLoggedOut();
        EndToEndTest::SetUp();
        std::lock_guard lock(store().mutex());
        m_profile = store().user(kDemoPhone)->profile;
    }
    void TearDown() override {
        {
            // Other tests of this program see the demo account as it was.
            std::lock_guard lock(store().mutex());
            store().user(kDemoPhone)->profile = m_profile;
        }
        kit::PhotoPicker::setPendingChoice({});
        QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
        LoginSettings::removePassword();
        EndToEndTest::TearDown();
    }

    kit::TabBarController* tabs() const { return root->mainTabBarController(); }
    void logIn() {
        // A fatal failure returns from logIn here, so the Mine tab is not opened.
        ASSERT_NO_FATAL_FAILURE(logInThroughTheLoginScreen(kDemoPhone, QStringLiteral("123456")));
        openMineTab();
    }
    QString badge(MineViewController::Item item) const {
        HomeVerticalBtn* button = mine()->items.at(item);
        // A "-" marks a hidden badge, so a missing badge and a badge with empty text give
        // different results.
        return button->alerLabel->isVisible() ? button->alerLabel->text() : QStringLiteral("-");
    }
    MyInfoEditViewController* openProfile() {
        tapText(QStringLiteral("个人信息"));
        // The result is null if the screen never shows; the 0.4 s lets its transition finish.
        EXPECT_TRUE(until([&] { return top<MyInfoEditViewController>() != nullptr; }));
        advance(0.4);
        return top<MyInfoEditViewController>();
    }

    QJsonObject m_profile;
};

TEST_F(MineEndToEndTest, LogInAndWalkTheMineTabToTheLogout) {
    logIn();
    ASSERT_TRUE(untilShown(QStringLiteral("科维兰会员"))) << shownList().toStdString();
    // These counts, the VIP level and the balance are those of the demo account.
    EXPECT_EQ(badge(MineViewController::Wallet), "3");
    EXPECT_EQ(badge(MineViewController::Orders), "4");
    EXPECT_EQ(badge(MineViewController::Messages), "3");
    EXPECT_TRUE(isShown(QStringLiteral("  VIP 2")));
    EXPECT_TRUE(isShown(QStringLiteral("860.50")));

    // The QR code of the phone number that logged in.
    tapNamed(QStringLiteral("detail_btn"));
    advance(0.6);
    auto* qr = root->findChild<MyQrCodeView*>();
    ASSERT_TRUE(qr);
    EXPECT_EQ(MyQrCodeView::codeText(), kDemoPhone);
    EXPECT_TRUE(isShown(QStringLiteral("我的二维码")));
    support::tap(qr->closeButton);
    // Flushing the clock finishes the close animation before the text is checked.
    clock->flush();
    EXPECT_FALSE(isShown(QStringLiteral("我的二维码")));

    // A new avatar from the photo library, a picture this test makes.
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("avatar.png"));
    // A single solid colour lets the header's centre pixel identify the uploaded picture.
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(QColor(30, 140, 200));
    ASSERT_TRUE(image.save(picture));
    // The photo picker returns this file instead of asking.
    kit::PhotoPicker::setPendingChoice(picture);
    MyInfoEditViewController* profile = openProfile();
    ASSERT_TRUE(profile);
    tapText(QStringLiteral("修改头像"));
    advance(0.5);
    tapText(QStringLiteral("从手机选择"));
    ASSERT_TRUE(untilShown(QStringLiteral("头像修改成功"))) << shownList().toStdString();
    ASSERT_TRUE(until([&] { return top<kit::TabBarController>() != nullptr; }));
    const QString avatar = QVBUserInfo::shareUserInfos()->avatar();
    // The uploaded name must be 14 digits, then six digits from 0 to 8, under /files/ with .jpg.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/files/\\d{14}[0-8]{6}\\.jpg$"))
                    .match(avatar)
                    .hasMatch())
        << avatar.toStdString();
    // The new avatar address must be served.
    EXPECT_EQ(statusOf(avatar), 200);
    // The header shows it.
    ASSERT_TRUE(until([&] {
        const QImage shown = support::grabShown(mine()->headerImageview);
        // The colour tolerance of 12 allows for scaling and the JPEG round trip.
        return support::sameColor(shown.pixelColor(shown.rect().center()), QColor(30, 140, 200),
                                  12);
    })) << "the avatar does not show";

    // A new nickname, cut to eight and trimmed.
    profile = openProfile();
    ASSERT_TRUE(profile);
    tapText(QStringLiteral("修改昵称"));
    ASSERT_TRUE(until([&] { return top<ReviseNickNameViewController>() != nullptr; }));
    advance(0.4);
    auto* nickName = top<ReviseNickNameViewController>();
    nickName->nickName_tf->clear();
    // The eight characters kept include the two leading spaces ("  新的昵称ab"), and trimming then
    // leaves the six checked below.
    support::type(nickName->nickName_tf, QStringLiteral("  新的昵称abdefg"));
    tapText(QStringLiteral("保存"));
    ASSERT_TRUE(untilShown(QStringLiteral("昵称修改成功"))) << shownList().toStdString();
    ASSERT_TRUE(until([&] { return top<MyInfoEditViewController>() != nullptr; }));
    advance(0.4);
    {
        std::lock_guard lock(store().mutex());
        EXPECT_EQ(store().user(kDemoPhone)->profile.value("nickName").toString(),
                  QStringLiteral("新的昵称ab"));
    }

    // The grade of 1280 points.
    tapText(QStringLiteral("我的等级"));
    ASSERT_TRUE(until([&] { return top<MyGradeViewController>() != nullptr; }));
    advance(2);
    // 1280 points and the bounds 1001 and 5000 are those shown for the demo account.
    EXPECT_TRUE(isShown(QStringLiteral("1280积分")));
    EXPECT_TRUE(isShown(QStringLiteral("1001")));
    EXPECT_TRUE(isShown(QStringLiteral("5000")));
    // Two backs return from the grade screen through the profile to the Mine tab.
    back();
    back();
    ASSERT_TRUE(untilShown(QStringLiteral("新的昵称ab"))) << shownList().toStdString();

    // The invitations from the wallet page, all merchants then one.
    tapText(QStringLiteral("我的邀请"));
    ASSERT_TRUE(until([&] { return top<MyInvitationViewController>() != nullptr; }));
    auto* invitations = top<MyInvitationViewController>();
    ASSERT_TRUE(until([&] {
        // The first page holds 20 records across the account's 4 merchants.
        return invitations->records()->count() == 20 &&
               invitations->mchDataSouceArray().size() == 4;
    })) << shownList().toStdString();
    // The unfiltered total is kept, to show that choosing one merchant changes it.
    const QString allTotal = invitations->moneyLabel->text();
    tapNamed(QStringLiteral("select_btn"));
    advance(0.3);
    ASSERT_TRUE(invitations->isDropDownOpen());
    // The row of the drop-down, not the card of the same merchant beneath it.
    QWidget* row =
        support::findByText(invitations->tableView(), QStringLiteral("蜀香火锅（一环路店）"));
    ASSERT_TRUE(row);
    support::tap(row);
    clock->flush();
    ASSERT_TRUE(until([&] {
        // The filtered page has loaded once records and a total show.
        return invitations->records()->count() > 0 && !invitations->moneyLabel->text().isEmpty();
    }));
    EXPECT_EQ(invitations->mchLabel->text(), QStringLiteral("蜀香火锅（一环路店）"));
    EXPECT_NE(invitations->moneyLabel->text(), allTotal);
    for (qsizetype i = 0; i < invitations->records()->count(); ++i)
        EXPECT_EQ(invitations->records()->itemAt<InnitationModel>(i)->mchCode, "CD010");
    back();

    // The messages: the badge goes, the newest message shows.
    support::tap(mine()->items.at(MineViewController::Messages));
    // Opening the messages clears their badge at once.
    EXPECT_EQ(badge(MineViewController::Messages), "-");
    ASSERT_TRUE(untilShown(QStringLiteral("返现到账通知"))) << shownList().toStdString();
    // The message list's first page is 20 rows.
    EXPECT_EQ(mine()->myMessageView->tableView()->numberOfRowsInSection(0), 20);

    // Logging out: back on the home tab, the phone number kept, the password gone.
    openProfile();
    tapText(QStringLiteral("退出登录"));
    advance(0.5);
    EXPECT_EQ(tabs()->selectedIndex(), 0);
    EXPECT_FALSE(QVBUserInfo::shareUserInfos()->currentLogined());
    // Logout clears the token, keeps the user name and drops the saved password.
    EXPECT_EQ(QVBUserInfo::shareUserInfos()->token(), "");
    EXPECT_EQ(LoginSettings::userName(), kDemoPhone);
    EXPECT_TRUE(LoginSettings::passwordDigest().isNull());
    // Only one controller stays on root's stack after logout.
    EXPECT_EQ(root->viewControllers().size(), 1);
}

} // namespace
