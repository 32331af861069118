/*
 * Tests the shared user session: its fresh defaults, how withSessionToken merges the current token
 * into request parameters, and how setUserinfoWithdic turns a JSON object into text fields, counts
 * and a day number. Before each fixture test, SetUp assigns a default-constructed instance over
 * the shared one, so every test starts from defaults. The fixture's info pointer aims at that same
 * shared object. A last test, outside the fixture, checks that setjianpianColorwithView stacks
 * gradient layers behind a view's existing children.
 */
#include "session/QVBUserInfo.h"
#include "kit/drawing/GradientLayer.h"

#include <QImage>
#include <QJsonDocument>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Malformed JSON gives a null document whose object() is empty, so a typo in a case reads as an
// empty object instead of failing.
QJsonObject parse(const char* json) {
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

class UserInfoTest : public ::testing::Test {
protected:
    // Copy-assigns a default instance over the shared one, clearing the login flag, token, counts
    // and the rest before each test.
    void SetUp() override { *QVBUserInfo::shareUserInfos() = QVBUserInfo(); }
    // Set when the fixture is constructed, before SetUp runs; it stays usable because
    // shareUserInfos hands back the same address on every call.
    QVBUserInfo* info = QVBUserInfo::shareUserInfos();
};

TEST_F(UserInfoTest, aFreshSessionKnowsNothing) {
    QVBUserInfo fresh;
    EXPECT_FALSE(fresh.currentLogined());
    EXPECT_FALSE(fresh.islaunchFormNotifi());
    // isNull rather than isEmpty: a fresh token has never been set, unlike the empty but non-null
    // text the JSON path writes for null values.
    EXPECT_TRUE(fresh.token().isNull());
    EXPECT_TRUE(fresh.devicetoken().isNull());
    EXPECT_EQ(fresh.notConsumeDays(), 0);
    EXPECT_EQ(fresh.locationCoordinate().latitude, 0);
    EXPECT_TRUE(fresh.notificationParms().isEmpty());
    EXPECT_EQ(QVBUserInfo::shareUserInfos(), QVBUserInfo::shareUserInfos());
}

TEST_F(UserInfoTest, withSessionTokenAddsTheSharedTokenAndKeepsEveryOtherField) {
    info->setToken(QStringLiteral("t-1"));
    // With no argument the result holds only the token; a supplied token key is overwritten, so
    // {id: 7, token: stale} becomes {id: 7, token: t-1}.
    EXPECT_EQ(QVBUserInfo::withSessionToken(), (QVariantMap{{QStringLiteral("token"), "t-1"}}));
    const QVariantMap sent = QVBUserInfo::withSessionToken(
        {{QStringLiteral("id"), 7}, {QStringLiteral("token"), QStringLiteral("stale")}});
    EXPECT_EQ(sent, (QVariantMap{{QStringLiteral("id"), 7}, {QStringLiteral("token"), "t-1"}}));
    // The token is read at each call, so a later setToken shows up in the next map.
    info->setToken(QStringLiteral("t-2"));
    EXPECT_EQ(QVBUserInfo::withSessionToken().value(QStringLiteral("token")), "t-2");
}

TEST_F(UserInfoTest, nestedCountsReplaceAllFourTopLevelCounts) {
    // When unreadMsgCountVo is an object it replaces all four top-level counts: its messageCount 3
    // is taken, and the three keys it lacks fall back to "0" even though the top level gave 8, 7
    // and 6.
    info->setUserinfoWithdic(parse(R"({"messageCount":"9","withdrawCount":"8","feedbackCount":"7",
        "orderCount":"6","unreadMsgCountVo":{"messageCount":3}})"));
    EXPECT_EQ(info->messageCount(), "3");
    EXPECT_EQ(info->withdrawCount(), "0");
    EXPECT_EQ(info->feedbackCount(), "0");
    EXPECT_EQ(info->orderCount(), "0");
}

TEST_F(UserInfoTest, topLevelCountsStayWhenTheNestedObjectIsAbsentOrNotAnObject) {
    // The nested key is missing, null, a string, then an array; none of these is an object, so
    // each case keeps the top-level values.
    for (const char* nested : {"", R"(,"unreadMsgCountVo":null)", R"(,"unreadMsgCountVo":"5")",
                               R"(,"unreadMsgCountVo":[1])"}) {
        // messageCount and feedbackCount are JSON numbers here and must still read back as the
        // texts "9" and "7".
        const QByteArray json =
            QByteArray(R"({"messageCount":9,"withdrawCount":"8","feedbackCount":7,
            "orderCount":"6")") +
            nested + "}";
        info->setUserinfoWithdic(QJsonDocument::fromJson(json).object());
        EXPECT_EQ(info->messageCount(), "9") << nested;
        EXPECT_EQ(info->withdrawCount(), "8") << nested;
        EXPECT_EQ(info->feedbackCount(), "7") << nested;
        EXPECT_EQ(info->orderCount(), "6") << nested;
    }
}

TEST_F(UserInfoTest, numbersAndNullsBecomeTextsAndFallbacks) {
    // A number is stored as its decimal text; null becomes "0" for an amount and empty text for a
    // name; true becomes "1"; 12.5 keeps its fraction; the string "3.00" is kept as written.
    info->setUserinfoWithdic(parse(R"({"id":1234,"aviableBalance":null,"nickName":null,"grade":2,
        "bindingFlag":true,"totalConsumeAmount":12.5,"waitJoinAmount":"3.00"})"));
    EXPECT_EQ(info->userid(), "1234");
    EXPECT_EQ(info->aviableBalance(), "0");
    EXPECT_EQ(info->nickName(), "");
    EXPECT_FALSE(info->nickName().isNull());
    EXPECT_EQ(info->grade(), "2");
    EXPECT_EQ(info->bindingFlag(), "1");
    EXPECT_EQ(info->totalConsumeAmount(), "12.5");
    EXPECT_EQ(info->wiatJoinAmunt(), "3.00");
}

TEST_F(UserInfoTest, aBigIdKeepsEveryDigit) {
    // The id is 2^53 + 1, which a double cannot hold exactly, so userid must read back with its
    // last digit 3 rather than a rounded value.
    info->setUserinfoWithdic(parse(R"({"id":9007199254740993})"));
    EXPECT_EQ(info->userid(), "9007199254740993");
}

TEST_F(UserInfoTest, notConsumeDaysIsTheLeadingInteger) {
    // Leading spaces and a sign are accepted and parsing stops at the first non-digit ("12days"
    // gives 12, "days 12" gives 0). A fraction is dropped (7.9 gives 7), and a digit run beyond
    // range clamps to the largest qint64.
    const std::pair<const char*, qint64> cases[] = {
        {R"({"notConsumeDays":"7"})", 7},
        {R"({"notConsumeDays":7})", 7},
        {R"({})", 0},
        {R"({"notConsumeDays":null})", 0},
        {R"({"notConsumeDays":"12days"})", 12},
        {R"({"notConsumeDays":" -3"})", -3},
        {R"({"notConsumeDays":"days 12"})", 0},
        {R"({"notConsumeDays":7.9})", 7},
        {R"({"notConsumeDays":"99999999999999999999"})", std::numeric_limits<qint64>::max()},
    };
    for (const auto& [json, expected] : cases) {
        info->setUserinfoWithdic(parse(json));
        EXPECT_EQ(info->notConsumeDays(), expected) << json;
    }
}

TEST_F(UserInfoTest, everyKeyIsWrittenSoAMissingKeyResetsItsValue) {
    // These fields are set through setters, not from JSON, and must survive the reset further
    // down.
    info->setCurrentLogined(true);
    info->setDevicetoken(QStringLiteral("tok"));
    info->setLocationCoordinate({30.5, 104.1});
    info->setNotificationParms({{QStringLiteral("page"), QStringLiteral("order")}});
    info->setIslaunchFormNotifi(true);
    // Every key that setUserinfoWithdic reads is filled, including a non-ASCII city, so the later
    // empty-object call has values to erase.
    info->setUserinfoWithdic(parse(R"({"avatar":"a.png","aviableBalance":"5","city":"成都","id":"1",
        "nickName":"n","province":"p","token":"t","totalConsumeAmount":"1","totalExpectAmount":"2","zone":"z",
        "bindingFlag":"1","grade":"3","integral":"4","bankAccount":"6222","bankAccountRealName":"r",
        "messageCount":"1","withdrawCount":"1","feedbackCount":"1","orderCount":"1","notConsumeDays":5,
        "identityFlag":"1","waitJoinAmount":"9"})"));
    EXPECT_EQ(info->city(), "成都");
    EXPECT_EQ(info->bankAccount(), "6222");

    // Called on another instance: the shared one is filled all the same.
    QVBUserInfo other;
    // This instance's own token stays null after the call, showing that the write landed on the
    // shared instance instead.
    other.setUserinfoWithdic(QJsonObject());
    EXPECT_TRUE(other.token().isNull());

    // Text fields fall back to the empty string.
    for (const QString& text :
         {info->avatar(), info->city(), info->userid(), info->nickName(), info->province(),
          info->token(), info->zone(), info->bankAccount(), info->bankAccountRealName()})
        EXPECT_EQ(text, "");
    // Amounts, flags and counts fall back to "0".
    for (const QString& text :
         {info->aviableBalance(), info->totalConsumeAmount(), info->totalExpectAmount(),
          info->bindingFlag(), info->grade(), info->integral(), info->messageCount(),
          info->withdrawCount(), info->feedbackCount(), info->orderCount(), info->identityFlag(),
          info->wiatJoinAmunt()})
        EXPECT_EQ(text, "0");
    EXPECT_EQ(info->notConsumeDays(), 0);

    // The login flag, device token, coordinate, notification parameters and launch flag are not
    // touched by setUserinfoWithdic and keep their earlier values.
    EXPECT_TRUE(info->currentLogined());
    EXPECT_EQ(info->devicetoken(), "tok");
    EXPECT_EQ(info->locationCoordinate().longitude, 104.1);
    EXPECT_EQ(info->notificationParms().value(QStringLiteral("page")).toString(), "order");
    EXPECT_TRUE(info->islaunchFormNotifi());
}

TEST(GradientTest, eachCallAddsOneBackmostLayer) {
    QWidget view;
    view.resize(200, 40);
    // The label exists before either gradient, so it shows whether gradients are placed beneath
    // earlier children.
    auto* label = new QLabel(QStringLiteral("over"), &view);
    QVBUserInfo::setjianpianColorwithView(&view, 200, 40);
    QVBUserInfo::setjianpianColorwithView(&view, 100, 20);

    ASSERT_EQ(view.findChildren<GradientLayer*>(Qt::FindDirectChildrenOnly).size(), 2);
    // Children are listed from back to front: the newest gradient is the backmost, the label
    // stays in front of both.
    const QObjectList stack = view.children();
    auto* newest = qobject_cast<GradientLayer*>(stack.at(0));
    auto* first = qobject_cast<GradientLayer*>(stack.at(1));
    ASSERT_TRUE(newest && first);
    // Each layer takes the width and height it was given, anchored at the view's origin, not the
    // view's own 200x40 size.
    EXPECT_EQ(newest->geometry(), QRect(0, 0, 100, 20));
    EXPECT_EQ(first->geometry(), QRect(0, 0, 200, 40));
    EXPECT_EQ(stack.last(), label);
    // Mouse events pass through the layer to the widgets beneath.
    EXPECT_TRUE(first->testAttribute(Qt::WA_TransparentForMouseEvents));

    // The grab renders the layer alone; the left-edge and right-edge pixels on the middle row are
    // compared with fixed channel values, with a small tolerance for interpolation.
    const QImage image = first->grab().toImage();
    const QColor left = image.pixelColor(0, 20);
    const QColor right = image.pixelColor(199, 20);
    EXPECT_EQ(left.red(), 244);
    EXPECT_NEAR(left.green(), 91, 2);
    EXPECT_NEAR(left.blue(), 80, 1);
    EXPECT_NEAR(right.green(), 165, 2);
    EXPECT_EQ(right.alpha(), 255);
}

} // namespace
