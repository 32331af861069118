/*
 * Starts a SandboxServer in the test process on a fresh temporary data folder and checks its
 * answers over HTTP through an httplib client, signing each request and digesting each password
 * the way the app does. The fixture shares an atomic clock with the server, so advance() moves
 * time for tokens, codes and throttles without waiting. startServer() can be called again to
 * restart on the same folder. Tests that touch the store directly take its mutex while they do.
 * FullDiskSandbox instead runs the built program as a child under a file-size limit, and
 * SandboxUploadTest adds helpers for /upload and /files.
 */
#include "SandboxServer.h"
#include "DemoStore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <csignal>
#include <map>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The settings each fixture server is started with; signOf, digest and FullDiskSandbox's settings
// file use the same values, so requests sign and passwords digest as the server expects.
const QString appKey = QStringLiteral("20160818");
const QString appSecret = QStringLiteral("5fa19aa16714bb4902282ec65e224d7d");
const QString salt = QStringLiteral("QVB2016SA");

using Params = std::map<QString, QString>;

QString md5Upper(const QString& text) {
    // The UTF-8 bytes hashed with MD5, as 32 upper-case hex digits.
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

QString digest(const QString& password) {
    // The digest the app sends as password: the password with the salt appended, then md5Upper, so
    // "123456" hashes "123456QVB2016SA".
    return md5Upper(password + salt);
}

// Signed as the app signs: secret, then key and value of every parameter and "appkey", in byte
// order of the keys.
QString signOf(const Params& params) {
    // QByteArray keys sort by bytes, which is the order the signature needs.
    std::map<QByteArray, QByteArray> sorted;
    for (const auto& [k, v] : params)
        sorted[k.toUtf8()] = v.toUtf8();
    // Set after the parameters, so any "appkey" among them is replaced by the configured key.
    sorted["appkey"] = appKey.toUtf8();
    // For {city: X} the text is secret + "appkey" + key + "city" + X, since "appkey" sorts first;
    // with no parameters only the secret and the appkey pair are hashed.
    QByteArray text = appSecret.toUtf8();
    for (const auto& [k, v] : sorted)
        text += k + v;
    return QString::fromLatin1(
        QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper());
}

std::string formOf(const Params& params) {
    QByteArray body;
    // std::map gives the keys in sorted order; keys and values are percent-encoded from UTF-8, and
    // an empty map gives an empty string.
    for (const auto& [k, v] : params) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v);
    }
    return body.toStdString();
}

// Each test gets a server on port 0 with a seven-day token lifetime, a client bound to it, and a
// temporary data folder that lasts through every restart in the test.
class SandboxServerTest : public ::testing::Test {
protected:
    // 7 * 24 * 3600 = 604800 seconds, the lifetime SessionsLiveThroughARestart moves the clock
    // past.
    void SetUp() override { startServer(7 * 24 * 3600); }

    void startServer(int tokenLifetime, qint64 uploadQuota = qint64(256) << 20) {
        // The old server is destroyed first, so it lets go of the data folder before the new one
        // opens it.
        server.reset();
        sandbox::SandboxConfig config;
        // The lambda holds its own copy of the shared pointer, so each advance() is seen by the
        // server at once.
        config.clock = [now = clockNow] { return now->load(); };
        // By default 256 << 20 = 268435456 bytes; the quota test passes 1000.
        config.uploadQuotaBytes = uploadQuota;
        config.port = 0;
        config.appKey = appKey;
        config.appSecret = appSecret;
        config.passwordSalt = salt;
        config.dataDir = dataDir.path();
        config.tokenLifetimeSeconds = tokenLifetime;
        server = std::make_unique<sandbox::SandboxServer>(config);
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
        // Port 0 gives a new port on each start, so the client is made again each time.
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_read_timeout(10, 0);
    }

    QJsonObject parse(const httplib::Result& res) {
        // A missing answer fails the test here and returns an empty object, so callers read an
        // empty code instead of touching a null result.
        EXPECT_TRUE(res) << "no answer";
        if (!res)
            return {};
        return QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
    }

    httplib::Result send(const char* method, const QString& path, const Params& params,
                         const QString& sign = {}, const QString& key = appKey) {
        httplib::Headers headers{{"appkey", key.toStdString()},
                                 {"sign", (sign.isNull() ? signOf(params) : sign).toStdString()}};
        const std::string target = ("/qvb-api/1.1.1/" + path).toStdString();
        // GET carries the form in the query, with no "?" when there are no parameters; anything
        // else posts it as a url-encoded body; the signature always travels in headers.
        if (QByteArray(method) == "GET") {
            const std::string query = formOf(params);
            return client->Get((query.empty() ? target : target + '?' + query).c_str(), headers);
        }
        return client->Post(target.c_str(), headers, formOf(params),
                            "application/x-www-form-urlencoded");
    }
    QJsonObject call(const char* method, const QString& path, const Params& params,
                     const QString& sign = {}, const QString& key = appKey) {
        return parse(send(method, path, params, sign, key));
    }

    // Empty when the login fails, since the missing fields read as empty; callers assert on that.
    QString loginToken(const QString& phone = "13800138000", const QString& password = "123456") {
        const QJsonObject answer = call("POST", "user/login",
                                        {{"phone", phone},
                                         {"password", digest(password)},
                                         {"deviceType", "ios"},
                                         {"deviceToken", "00"}});
        return answer.value("data").toObject().value("token").toString();
    }

    // The sandbox's clock, moved by hand.
    void advance(int seconds) { *clockNow += qint64(seconds) * 1000; }

    QJsonObject profile(const QString& token) {
        return call("POST", "user/userBaseInfo/get", {{"token", token}});
    }

    // Starts at the real time; only advance() moves it afterwards.
    std::shared_ptr<std::atomic<qint64>> clockNow =
        std::make_shared<std::atomic<qint64>>(QDateTime::currentMSecsSinceEpoch());
    QTemporaryDir dataDir;
    std::unique_ptr<sandbox::SandboxServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(SandboxServerTest, SignedRequestSucceeds) {
    // An empty parameter set is still signed, over the secret and the appkey pair alone.
    const QJsonObject answer = call("GET", "mch/trades", {});
    EXPECT_EQ(answer.value("code").toString(), "0");
    const QJsonArray trades = answer.value("data").toArray();
    ASSERT_FALSE(trades.isEmpty());
    QSet<QString> names;
    for (const QJsonValue& t : trades)
        names.insert(t.toObject().value("name").toString());
    // The home screen's quick items filter by these names.
    for (const char* name : {"美食餐饮", "酒店住宿", "通讯数码"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
}

TEST_F(SandboxServerTest, WrongSignatureIsRefused) {
    const Params params{{"city", "成都市"}};
    // Each case differs from a valid request in one thing only.
    struct Case {
        const char* what;
        QString sign;
        QString key;
    } cases[] = {
        {"wrong sign", QString(32, 'A'), appKey},
        {"empty sign", QStringLiteral(""), appKey},
        {"other app key", signOf(params), QStringLiteral("99999999")},
        {"signed for other parameters", signOf({{"city", "北京市"}}), appKey},
    };
    for (const Case& c : cases) {
        // Each refusal has code -1, a fixed message and a null data field.
        const QJsonObject answer = call("GET", "mch/recommend", params, c.sign, c.key);
        EXPECT_EQ(answer.value("code").toString(), "-1") << c.what;
        EXPECT_EQ(answer.value("message").toString(), QStringLiteral("签名错误")) << c.what;
        EXPECT_TRUE(answer.value("data").isNull()) << c.what;
    }
}

TEST_F(SandboxServerTest, AnAppkeyParameterIsSignedWithTheConfiguredKey) {
    // The app signs its own key in place of any "appkey" form field.
    Params params{{"appkey", "123"}};
    // signOf replaces "appkey" anyway, so signing the empty set gives the same value as signing
    // params; the server must likewise ignore the 123 that is sent.
    Params signedParams{};
    const QJsonObject answer = call("GET", "mch/trades", params, signOf(signedParams));
    EXPECT_EQ(answer.value("code").toString(), "0");
}

TEST_F(SandboxServerTest, UnknownPathIs404) {
    // Sent with no signature headers; an unknown path still gets 404 and code "404", not a
    // signature error.
    const auto res = client->Get("/qvb-api/1.1.1/no/such/path");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    EXPECT_EQ(parse(res).value("code").toString(), "404");
    // The version in the path is matched as written: its dots are no wildcards.
    const auto elsewhere = client->Get("/qvb-api/1x1x1/mch/trades");
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->status, 404);
}

TEST_F(SandboxServerTest, LoginWithTheDemoAccountGivesAToken) {
    const QJsonObject answer = call("POST", "user/login",
                                    {{"phone", "13800138000"},
                                     {"password", digest("123456")},
                                     {"deviceType", "ios"},
                                     {"deviceToken", "00"}});
    ASSERT_EQ(answer.value("code").toString(), "0");
    const QJsonObject user = answer.value("data").toObject();
    EXPECT_FALSE(user.value("token").toString().isEmpty());
    EXPECT_EQ(user.value("nickName").toString(), QStringLiteral("科维兰会员"));
    EXPECT_TRUE(user.value("unreadMsgCountVo").isObject());

    // Sent without deviceType and deviceToken; the refusal must carry a message the app can show.
    const QJsonObject wrong =
        call("POST", "user/login", {{"phone", "13800138000"}, {"password", digest("654321")}});
    EXPECT_NE(wrong.value("code").toString(), "0");
    EXPECT_FALSE(wrong.value("message").toString().isEmpty());
}

TEST_F(SandboxServerTest, ProtectedPathsRefuseUnknownTokens) {
    // A token never issued and no token field at all must both get -300 on every protected path.
    for (const QString& token : {QStringLiteral("not-a-token"), QString()}) {
        for (const char* path :
             {"user/userBaseInfo/get", "user/order/get", "user/wallet/feedback/get",
              "user/userInfo/address/get", "user/message/get"}) {
            // Paging and search fields go to each path, so only the token decides the answer.
            Params params{{"pageNo", "1"}, {"pageSize", "10"}, {"searchFlag", "1"}};
            if (!token.isEmpty())
                params["token"] = token;
            EXPECT_EQ(call("POST", path, params).value("code").toString(), "-300") << path;
        }
    }
    const QString token = loginToken();
    EXPECT_EQ(call("POST", "user/userBaseInfo/get", {{"token", token}}).value("code").toString(),
              "0");
}

TEST_F(SandboxServerTest, ExpiredTokenGetsMinus300) {
    startServer(0); // every token is stale the moment it is issued
    const QString token = loginToken();
    ASSERT_FALSE(token.isEmpty());
    EXPECT_EQ(call("POST", "user/userBaseInfo/get", {{"token", token}}).value("code").toString(),
              "-300");
}

TEST_F(SandboxServerTest, RecommendedMerchantsPage) {
    QSet<QString> seen;
    int total = -1;
    // Up to 19 pages of 5, ending at the first empty page; each merchant code must appear once,
    // and the number of distinct codes must equal totalCount.
    for (int page = 1; page < 20; ++page) {
        const QJsonObject answer =
            call("GET", "mch/recommend",
                 {{"city", "成都市"}, {"pageNo", QString::number(page)}, {"pageSize", "5"}});
        ASSERT_EQ(answer.value("code").toString(), "0");
        const QJsonObject data = answer.value("data").toObject();
        total = data.value("totalCount").toInt();
        const QJsonArray items = data.value("data").toArray();
        if (items.isEmpty())
            break;
        EXPECT_LE(items.size(), 5);
        for (const QJsonValue& v : items) {
            const QJsonObject m = v.toObject();
            EXPECT_FALSE(seen.contains(m.value("code").toString())) << "repeated across pages";
            seen.insert(m.value("code").toString());
            EXPECT_EQ(m.value("recommend").toString(), "1");
            EXPECT_TRUE(m.value("slidePic").isArray());
        }
    }
    // More than one page's worth, so the paging itself was exercised.
    EXPECT_GT(total, 5);
    EXPECT_EQ(seen.size(), total);
}

TEST_F(SandboxServerTest, DefaultListPagesThroughTheCityWithDistances) {
    // Page 4 of 20 holds items 61 to 80; with the caller's position given, each item carries a
    // distance in metres.
    const QJsonObject page4 = call("GET", "mch/highQuality",
                                   {{"city", "成都市"},
                                    {"pageNo", "4"},
                                    {"pageSize", "20"},
                                    {"latitude", "30.657420"},
                                    {"longitude", "104.065840"}});
    ASSERT_EQ(page4.value("code").toString(), "0");
    const QJsonArray items = page4.value("data").toObject().value("data").toArray();
    ASSERT_FALSE(items.isEmpty()); // more than 60 merchants in the city
    EXPECT_TRUE(items.first().toObject().value("distance").toString().endsWith("m"));

    // A page number that is no number, zero or negative is refused with a message rather than
    // answered empty.
    for (const char* bad : {"x", "0", "-2"}) {
        const QJsonObject answer =
            call("GET", "mch/highQuality", {{"city", "成都市"}, {"pageNo", bad}});
        EXPECT_NE(answer.value("code").toString(), "0") << bad;
        EXPECT_FALSE(answer.value("message").toString().isEmpty()) << bad;
    }
}

TEST_F(SandboxServerTest, ListItemsCarryWhatTheDetailCarries) {
    const Params where{{"latitude", "30.657420"}, {"longitude", "104.065840"}};
    for (const char* path : {"mch/highQuality", "mch/recommend", "mch/search"}) {
        Params params = where;
        // Search takes the city as mchCity; the other lists take it as city.
        params[path == QLatin1String("mch/search") ? "mchCity" : "city"] = "成都市";
        const QJsonObject page = call("POST", path, params);
        ASSERT_EQ(page.value("code").toString(), "0") << path;
        const QJsonArray items = page.value("data").toObject().value("data").toArray();
        ASSERT_FALSE(items.isEmpty()) << path;
        for (const QJsonValue& v : items) {
            const QJsonObject item = v.toObject();
            Params detailParams = where;
            detailParams["code"] = item.value("code").toString();
            QJsonObject detail = call("POST", "mch/get", detailParams).value("data").toObject();
            ASSERT_TRUE(detail.contains("morePic")) << path;
            detail.remove("morePic");
            // Each list item must equal the merchant's detail for the same position once the
            // detail's extra morePic field is taken out.
            EXPECT_EQ(item, detail) << path << ' ' << item.value("code").toString().toStdString();
        }
    }
}

TEST_F(SandboxServerTest, ChangesMadeThroughTheApiSurviveARestart) {
    const QString token = loginToken();
    ASSERT_EQ(call("POST", "user/userInfo/update", {{"token", token}, {"realName", "新名字"}})
                  .value("code")
                  .toString(),
              "0");
    // Restarts on the same data folder; the fresh login reads the name back from the store.
    startServer(7 * 24 * 3600);
    const QJsonObject user =
        call("POST", "user/userBaseInfo/get", {{"token", loginToken()}}).value("data").toObject();
    // The realName sent in the update comes back as nickName.
    EXPECT_EQ(user.value("nickName").toString(), QStringLiteral("新名字"));
}

TEST_F(SandboxServerTest, RegistrationNeedsTheSmsCode) {
    const QString phone = QStringLiteral("13912345678");
    // 123456 is the code the sandbox sends; registering with it before any code was asked for is
    // refused.
    const Params form{{"phone", phone}, {"verifyCode", "123456"}, {"password", digest("abcdef")}};
    EXPECT_NE(call("POST", "user/register", form).value("code").toString(), "0")
        << "no code was sent";

    // Only after a code was asked for does the form succeed, and one wrong guess before it does
    // not spend the code.
    ASSERT_EQ(call("POST", "sms/sendCommonCode", {{"phone", phone}}).value("code").toString(), "0");
    Params wrongCode = form;
    wrongCode["verifyCode"] = "000000";
    EXPECT_NE(call("POST", "user/register", wrongCode).value("code").toString(), "0");
    EXPECT_EQ(call("POST", "user/register", form).value("code").toString(), "0");

    EXPECT_FALSE(loginToken(phone, "abcdef").isEmpty());
    EXPECT_NE(call("POST", "sms/sendCommonCode", {{"phone", phone}}).value("code").toString(), "0")
        << "the number is taken now";
    // A five-digit number is refused a code.
    EXPECT_NE(call("POST", "sms/sendCommonCode", {{"phone", "12345"}}).value("code").toString(),
              "0");
}

TEST_F(SandboxServerTest, OrderConfirmationChecksThePassword) {
    const QString token = loginToken();
    const QJsonObject unpaid =
        call("POST", "user/order/get",
             {{"token", token}, {"pageNo", "1"}, {"pageSize", "10"}, {"searchFlag", "1"}});
    const QJsonArray orders = unpaid.value("data").toObject().value("data").toArray();
    // The demo account holds at least two unpaid orders: one is paid, the other cancelled.
    ASSERT_GE(orders.size(), 2);
    const QString first = orders.at(0).toObject().value("orderId").toString();
    const QString second = orders.at(1).toObject().value("orderId").toString();

    auto pay = [&](const QString& id, const QString& password) {
        return call("POST", "user/order/confirm",
                    {{"token", token},
                     {"orderId", id},
                     {"flag", "true"},
                     {"password", digest(password)}})
            .value("code")
            .toString();
    };
    // -1 for a wrong password, 0 for the payment, -2 for an order no longer open.
    EXPECT_EQ(pay(first, "wrong!"), "-1");
    EXPECT_EQ(pay(first, "123456"), "0");
    EXPECT_EQ(pay(first, "123456"), "-2") << "already paid";

    // flag false cancels without a password, and a cancelled order can no longer be paid.
    EXPECT_EQ(call("POST", "user/order/confirm",
                   {{"token", token}, {"orderId", second}, {"flag", "false"}})
                  .value("code")
                  .toString(),
              "0");
    EXPECT_EQ(pay(second, "123456"), "-2") << "cancelled";
}

TEST_F(SandboxServerTest, AtMostFiveAddresses) {
    const QString token = loginToken();
    int count = call("POST", "user/userInfo/address/get", {{"token", token}})
                    .value("data")
                    .toArray()
                    .size();
    // Fills up from however many addresses the demo account starts with; empty zipCode and
    // defaultFlag are taken.
    for (; count < 5; ++count) {
        ASSERT_EQ(call("POST", "user/userInfo/address/add",
                       {{"token", token},
                        {"name", "王五"},
                        {"phone", "13700000000"},
                        {"address", "一环路1号"},
                        {"province", "四川省"},
                        {"city", "成都市"},
                        {"zone", "武侯区"},
                        {"zipCode", ""},
                        {"defaultFlag", ""}})
                      .value("code")
                      .toString(),
                  "0");
    }
    // The sixth is refused, and the count stays at five.
    const QJsonObject sixth =
        call("POST", "user/userInfo/address/add",
             {{"token", token}, {"name", "王五"}, {"phone", "13700000000"}, {"address", "x"}});
    EXPECT_NE(sixth.value("code").toString(), "0");
    EXPECT_EQ(call("POST", "user/userInfo/address/get", {{"token", token}})
                  .value("data")
                  .toArray()
                  .size(),
              5);
}

TEST_F(SandboxServerTest, AvatarUploadIsServedAndSaved) {
    const QString token = loginToken();
    // The upload token is asked for without any login token.
    const QString uploadToken = call("POST", "user/getQiniuToken", {}).value("data").toString();
    ASSERT_FALSE(uploadToken.isEmpty());

    const std::string bytes = "\x89PNG fake picture bytes";
    // A token the sandbox never issued gives 401.
    httplib::MultipartFormDataItems refused{{"token", "forged", "", ""},
                                            {"file", bytes, "a.png", "image/png"}};
    EXPECT_EQ(client->Post("/upload", refused)->status, 401);
    // A key that climbs out of the files folder gives 400.
    httplib::MultipartFormDataItems escaping{{"token", uploadToken.toStdString(), "", ""},
                                             {"key", "../escape.png", "", ""},
                                             {"file", bytes, "a.png", "image/png"}};
    EXPECT_EQ(client->Post("/upload", escaping)->status, 400);

    httplib::MultipartFormDataItems items{{"token", uploadToken.toStdString(), "", ""},
                                          {"key", "avatar1.png", "", ""},
                                          {"file", bytes, "a.png", "image/png"}};
    const QJsonObject uploaded = parse(client->Post("/upload", items));
    ASSERT_EQ(uploaded.value("key").toString(), "avatar1.png");
    // A kept file is served under /files/ with its key as name, byte for byte.
    const auto served = client->Get("/files/avatar1.png");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->body, bytes);

    // The profile takes the key and answers with a URL that ends in the served path.
    const QJsonObject update =
        call("POST", "user/userInfo/update", {{"token", token}, {"avatar", "avatar1.png"}});
    ASSERT_EQ(update.value("code").toString(), "0");
    EXPECT_TRUE(
        update.value("data").toObject().value("avatar").toString().endsWith("/files/avatar1.png"));
}

TEST_F(SandboxServerTest, PictureRevalidatesWithItsETag) {
    const auto first = client->Get("/images/mch-CD001-0.png");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    EXPECT_EQ(first->get_header_value("Content-Type"), "image/png");
    EXPECT_FALSE(first->get_header_value("Cache-Control").empty());
    const std::string etag = first->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());
    // Bytes 1 to 3 of a PNG signature spell "PNG"; the first byte is skipped as it is no letter.
    EXPECT_EQ(first->body.substr(1, 3), "PNG");

    // The same ETag sent back gives 304 with no body; another tag gives the whole picture again.
    const auto again = client->Get("/images/mch-CD001-0.png", {{"If-None-Match", etag}});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 304);
    EXPECT_TRUE(again->body.empty());

    const auto stale = client->Get("/images/mch-CD001-0.png", {{"If-None-Match", "\"old\""}});
    EXPECT_EQ(stale->status, 200);
    // A merchant code that does not exist gives 404.
    EXPECT_EQ(client->Get("/images/mch-XX999-0.png")->status, 404);
}

TEST_F(SandboxServerTest, RouteServiceAnswersSteps) {
    // Coordinates are longitude first, then latitude.
    const auto res = client->Get(
        "/route/driving?origin=104.065840,30.657420&destination=104.10,30.70&extensions=all");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const QJsonObject answer = parse(res);
    const QJsonArray steps = answer.value("route")
                                 .toObject()
                                 .value("paths")
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value("steps")
                                 .toArray();
    // 4 to 10 steps, each with an instruction and a polyline of at least two points separated by
    // ";".
    ASSERT_GE(steps.size(), 4);
    ASSERT_LE(steps.size(), 10);
    for (const QJsonValue& v : steps) {
        const QJsonObject step = v.toObject();
        EXPECT_FALSE(step.value("instruction").toString().isEmpty());
        EXPECT_GE(step.value("polyline").toString().split(';').size(), 2);
    }
    // The route starts at the origin as given and ends at the destination written with six
    // decimals, so 104.10 comes back as 104.100000.
    EXPECT_TRUE(
        steps.first().toObject().value("polyline").toString().startsWith("104.065840,30.657420"));
    EXPECT_TRUE(
        steps.last().toObject().value("polyline").toString().endsWith("104.100000,30.700000"));

    // An origin that is no coordinate gives 400.
    EXPECT_EQ(client->Get("/route/driving?origin=abc&destination=104.1,30.7")->status, 400);
}

TEST_F(SandboxServerTest, WebPagesAreServed) {
    // One of these lies under the API prefix, yet it answers HTML like the rest.
    for (const char* path :
         {"/html5/forapp/xy_user.html", "/html5/forapp/introduce-notice.html",
          "/html5/forapp/getMoney-roler.html", "/html5/forapp/getMoney-notice.html",
          "/qvb-api/1.1.1/user/activity/list", "/html5/news/1.html"}) {
        const auto res = client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_NE(res->body.find("<html"), std::string::npos) << path;
    }
}

} // namespace

TEST_F(SandboxServerTest, TheChongqingAccountHasACardAndWithdrawsWithItsCode) {
    // The second demo account, signed in with the default password 123456.
    const QString token = loginToken("13900139000");
    ASSERT_FALSE(token.isEmpty());
    const QJsonObject user =
        call("POST", "user/userBaseInfo/get", {{"token", token}}).value("data").toObject();
    EXPECT_TRUE(user.value("province").toString().contains(QStringLiteral("重庆")));
    // bindingFlag "1" is taken here as the bound card.
    EXPECT_EQ(user.value("bindingFlag").toString(), "1");

    // A withdrawal needs a code asked for first; 123456 is the one the sandbox sends.
    EXPECT_EQ(
        call("POST", "user/withdraw/sendVerifyCode", {{"token", token}}).value("code").toString(),
        "0");
    const QJsonObject added =
        call("POST", "user/withdraw/add",
             {{"token", token}, {"verifyCode", "123456"}, {"withdrawAmount", "100"}});
    EXPECT_EQ(added.value("code").toString(), "0")
        << added.value("message").toString().toStdString();
    const QJsonArray records = call("POST", "user/wallet/withdraw/get",
                                    {{"token", token}, {"pageNo", "1"}, {"pageSize", "10"}})
                                   .value("data")
                                   .toObject()
                                   .value("data")
                                   .toArray();
    // The new withdrawal is the only record, in state "0".
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.at(0).toObject().value("state").toString(), "0");
}

namespace {

int modeOf(const QString& path) {
    struct stat info {};
    // Permission bits with setuid, setgid and sticky kept, so 07755 never passes for 0755; -1 when
    // stat fails, which no expected mode equals.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    // Empty when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sandbox program on a data folder, as on a disk that is full: no file it writes may grow
// beyond `mostFileBytes`.
class FullDiskSandbox {
public:
    FullDiskSandbox(const QString& dataDir, qint64 mostFileBytes) {
        // Settings sit in a folder of their own and carry the fixture's key, secret and salt, so
        // the fixture's requests sign and digest as the child expects.
        QFile settings(m_settings.filePath("settings.json"));
        // On failure the constructor returns with port 0, which the test asserts against.
        if (!settings.open(QIODevice::WriteOnly))
            return;
        settings.write(
            QJsonDocument(
                QJsonObject{{"appKey", appKey}, {"appSecret", appSecret}, {"passwordSalt", salt}})
                .toJson());
        settings.close();
        // Runs in the child before the program: soft and hard limits are both set, so the program
        // cannot raise them.
        m_program.setChildProcessModifier([mostFileBytes] {
            const rlimit limit{rlim_t(mostFileBytes), rlim_t(mostFileBytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // Past the limit a write fails, as on a full disk, instead of ending the program.
            ::signal(SIGXFSZ, SIG_IGN);
        });
        // A quit-after of 120 s ends the child even if the test never stops it.
        m_program.start(QStringLiteral(QVB_SANDBOX_PROGRAM),
                        {"--port", "0", "--quit-after", "120", "--data", dataDir, "--config",
                         settings.fileName()});
        QByteArray out;
        const QRegularExpression listening(QStringLiteral("listening on http://[^:]*:(\\d+)"));
        QRegularExpressionMatch match;
        while (!(match = listening.match(QString::fromUtf8(out))).hasMatch() &&
               m_program.waitForReadyRead(15000))
            out += m_program.readAllStandardOutput();
        m_port = match.hasMatch() ? match.captured(1).toInt() : 0;
    }
    // Ends the child on every way out of a test, also after a failed ASSERT.
    ~FullDiskSandbox() {
        m_program.terminate();
        m_program.waitForFinished(15000);
    }
    int port() const { return m_port; }
    // What it has logged, once it has stopped.
    QString stop() {
        m_program.terminate();
        m_program.waitForFinished(15000);
        // Read after the child ended, so it holds everything it logged.
        return QString::fromUtf8(m_program.readAllStandardError());
    }

private:
    QTemporaryDir m_settings;
    QProcess m_program;
    int m_port = 0;
};

} // namespace

TEST_F(SandboxServerTest, AChangeThatCannotBeSavedIsRefusedAndTheSavedStateStaysWhole) {
    const QString token = loginToken();
    // Addresses that make the account's record outgrow the file-size limit below when one more
    // is added, while the store's own files (its shared-memory index takes 32 KB) and reads stay
    // within it; a form takes at most 8 KB.
    constexpr int limit = 33 * 1024;
    // Each address is 7000 characters, so two make the store larger than 33 * 1024 = 33792 bytes,
    // while each form still fits within 8 KB.
    const Params bigAddress{{"token", token},
                            {"name", "张三"},
                            {"phone", "13700000000"},
                            {"address", QString(7000, 'x')}};
    auto addressCount = [&] {
        return call("POST", "user/userInfo/address/get", {{"token", token}})
            .value("data")
            .toArray()
            .size();
    };
    // Both large addresses are added under the fixture's own server, with no limit.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(call("POST", "user/userInfo/address/add", bigAddress).value("code").toString(),
                  "0");
    const qsizetype addressesBefore = addressCount();
    // The in-process server is destroyed, so the child opens the store alone.
    server.reset();
    const QString storePath = dataDir.filePath("store.sqlite");
    const QByteArray saved = contentOf(storePath);
    // The premise of the test: the saved store is already larger than the limit.
    ASSERT_GT(saved.size(), limit);

    FullDiskSandbox full(dataDir.path(), limit);
    ASSERT_GT(full.port(), 0);
    // The fixture's helpers now talk to the child, still with the token from before the restart.
    client = std::make_unique<httplib::Client>("127.0.0.1", full.port());
    client->set_read_timeout(10, 0);
    // The add must fail as a whole: status 500, and the address count as before.
    const httplib::Result refused = send("POST", "user/userInfo/address/add", bigAddress);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 500); // the app says "服务器忙"
    // Not done at all: the running server, whose session lived through the restart, still
    // holds the addresses before.
    EXPECT_EQ(addressCount(), addressesBefore);

    // An upload that cannot be kept whole is refused, and not served half.
    const QString uploadToken = call("POST", "user/getQiniuToken", {}).value("data").toString();
    ASSERT_FALSE(uploadToken.isEmpty());
    // A file of twice the limit, 67584 bytes, cannot be written within it.
    const httplib::MultipartFormDataItems upload{
        {"token", uploadToken.toStdString(), "", ""},
        {"key", "big.png", "", ""},
        {"file", std::string(size_t(limit) * 2, 'x'), "big.png", "image/png"}};
    const httplib::Result uploaded = client->Post("/upload", upload);
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(uploaded->status, 500);
    // The key must not be served in part.
    EXPECT_EQ(client->Get("/files/big.png")->status, 404);

    // The child's standard error must name the refused path and the refused key.
    const QString log = full.stop();
    EXPECT_TRUE(log.contains("user/userInfo/address/add")) << log.toStdString();
    EXPECT_TRUE(log.contains("big.png")) << log.toStdString();
    // Nothing of the upload is left behind.
    EXPECT_EQ(QDir(dataDir.filePath("files")).entryList(QDir::Files | QDir::Hidden), QStringList{});

    // The next start reads its own store, and the session lives on.
    startServer(7 * 24 * 3600);
    // The fixture's server reads the store the child left and, under the old token, still finds
    // the same addresses.
    EXPECT_EQ(addressCount(), addressesBefore);
}

// The store holds password digests: the folder and every file the sandbox writes are the
// owner's alone, also where an earlier run left them open.
TEST_F(SandboxServerTest, TheDataFolderAndItsFilesAreTheOwnersAlone) {
    // With a umask of 022 new files would be 0644 and folders 0755, so any tighter mode seen below
    // is set by the sandbox itself; the old umask is put back at the end.
    const mode_t umaskBefore = ::umask(022);
    // "fresh" does not exist yet; "older" is made open to all beforehand, as an earlier run could
    // have left it.
    const QString fresh = dataDir.filePath("fresh");
    const QString older = dataDir.filePath("older");
    ASSERT_TRUE(QDir().mkpath(older));
    // In Qt's permission flags 0x7755 is read, write and execute for owner and user and read and
    // execute for group and others, 0755 on disk; 0x6644 below gives 0644 the same way.
    QFile::setPermissions(older, QFileDevice::Permissions(0x7755));
    {
        QFile state(older + "/state.json");
        ASSERT_TRUE(state.open(QIODevice::WriteOnly));
        state.write("{}");
    }
    QFile::setPermissions(older + "/state.json", QFileDevice::Permissions(0x6644));
    // Each folder gets its own server, a profile update that writes the store, and an upload that
    // writes into files/.
    for (const QString& folder : {fresh, older}) {
        SCOPED_TRACE(folder.toStdString());
        sandbox::SandboxConfig config;
        config.port = 0;
        config.appKey = appKey;
        config.appSecret = appSecret;
        config.passwordSalt = salt;
        config.dataDir = folder;
        server = std::make_unique<sandbox::SandboxServer>(config);
        QString error;
        ASSERT_TRUE(server->start(&error)) << error.toStdString();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        ASSERT_EQ(
            call("POST", "user/userInfo/update", {{"token", loginToken()}, {"realName", "新名字"}})
                .value("code")
                .toString(),
            "0");
        const QString uploadToken = call("POST", "user/getQiniuToken", {}).value("data").toString();
        const httplib::MultipartFormDataItems upload{{"token", uploadToken.toStdString(), "", ""},
                                                     {"key", "a.png", "", ""},
                                                     {"file", "png", "a.png", "image/png"}};
        // The upload must succeed before the modes of files/ and its file are checked.
        ASSERT_EQ(client->Post("/upload", upload)->status, 200);
        EXPECT_EQ(modeOf(folder), 0700);
        // The database and its write-ahead log and shared-memory files must all be 0600.
        for (const char* file : {"/store.sqlite", "/store.sqlite-wal", "/store.sqlite-shm"})
            EXPECT_EQ(modeOf(folder + file), 0600) << file;
        if (folder == older) {
            // Kept as it was, beside the store made from it.
            EXPECT_EQ(modeOf(older + "/state.json"), 0600);
            // Its content stays "{}" even though its mode is tightened.
            EXPECT_EQ(contentOf(older + "/state.json"), "{}");
        }
        // The files folder and each upload in it are the owner's alone as well.
        EXPECT_EQ(modeOf(folder + "/files"), 0700);
        EXPECT_EQ(modeOf(folder + "/files/a.png"), 0600);
    }
    ::umask(umaskBefore);
}

TEST_F(SandboxServerTest, ACoordinateThatIsNoNumberIsRefused) {
    for (const char* path : {"mch/highQuality", "mch/recommend", "mch/search", "mch/get"}) {
        // NaN in three spellings and inf, in either coordinate.
        for (const auto& [latitude, longitude] :
             {std::pair{"NaN", "104.065840"}, std::pair{"30.657420", "nan"},
              std::pair{"-NaN", "inf"}}) {
            // Each form carries city, mchCity and code, so the coordinates are the only thing
            // wrong for any of the four paths.
            const QJsonObject answer = call("POST", path,
                                            {{"city", "成都市"},
                                             {"mchCity", "成都市"},
                                             {"code", "CD001"},
                                             {"latitude", latitude},
                                             {"longitude", longitude}});
            EXPECT_NE(answer.value("code").toString(), "0") << path << ' ' << latitude;
            EXPECT_FALSE(answer.value("message").toString().isEmpty()) << path;
        }
    }
}

// Cents, not doubles: however many withdrawals, the balance is exact to the cent, also where a
// double has no room left for the cents.
TEST_F(SandboxServerTest, WithdrawalsKeepTheBalanceExactToTheCent) {
    {
        // The lock is held only inside the block: the calls below write to the store and would
        // wait on it.
        std::lock_guard lock(server->store().mutex());
        // In cents the balance is 9007199254740993, one past 2^53, which a double cannot hold.
        server->store().user("13900139000")->profile.insert("aviableBalance", "90071992547409.93");
    }
    const QString token = loginToken("13900139000");
    for (int i = 0; i < 5; ++i) {
        // Each turn waits out the resend interval, so another code may be sent.
        advance(sandbox::SmsCodes::resendSeconds);
        ASSERT_EQ(call("POST", "user/withdraw/sendVerifyCode", {{"token", token}})
                      .value("code")
                      .toString(),
                  "0");
        const QJsonObject answer =
            call("POST", "user/withdraw/add",
                 {{"token", token}, {"verifyCode", "123456"}, {"withdrawAmount", "100"}});
        ASSERT_EQ(answer.value("code").toString(), "0") << i;
    }
    // Five withdrawals of 100 take off 500: 90071992547409.93 becomes 90071992546909.93, exact to
    // the cent.
    EXPECT_EQ(call("POST", "user/userBaseInfo/get", {{"token", token}})
                  .value("data")
                  .toObject()
                  .value("aviableBalance")
                  .toString(),
              "90071992546909.93");
}

// The store: a data folder of the earlier format is turned into the store once, at start, and
// its file is left as it was.
TEST_F(SandboxServerTest, AStateFileOfTheEarlierFormatIsTakenOverOnceAndKept) {
    // The store the SetUp server made is removed with the folder's other top-level files, so only
    // state.json is found at the next start.
    server.reset();
    for (const QString& file : QDir(dataDir.path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::remove(dataDir.filePath(file)));
    // The earlier format: one JSON file with nextId, a users list and comments keyed by merchant
    // code.
    const QJsonObject user{
        {"phone", "13800138000"},
        {"passwordDigest", digest("oldpass1")},
        {"profile", QJsonObject{{"id", "7"}, {"nickName", "旧名字"}, {"aviableBalance", "1.00"}}},
        {"unread", QJsonObject{{"messageCount", 0}}}};
    const QJsonObject comment{{"id", "U9"},
                              {"mchCode", "CD001"},
                              {"content", "老评论"},
                              {"userNickName", "旧名字"},
                              {"createTime", "2016-09-01 10:00:00"}};
    const QByteArray state =
        QJsonDocument(
            QJsonObject{{"nextId", 200000},
                        {"users", QJsonArray{user}},
                        {"merchantComments", QJsonObject{{"CD001", QJsonArray{comment}}}}})
            .toJson();
    {
        QFile file(dataDir.filePath("state.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(state);
    }
    // With no store but a state.json, the start builds the store from the file.
    startServer(7 * 24 * 3600);
    // The account's password is the one in the file, not the shipped one.
    const QString token = loginToken("13800138000", "oldpass1");
    ASSERT_FALSE(token.isEmpty());
    EXPECT_EQ(profile(token).value("data").toObject().value("nickName").toString(),
              QStringLiteral("旧名字"));
    const QJsonArray comments =
        call("POST", "mch/comment", {{"mchCode", "CD001"}, {"code", "CD001"}})
            .value("data")
            .toObject()
            .value("data")
            .toArray();
    ASSERT_FALSE(comments.isEmpty());
    EXPECT_EQ(comments.first().toObject().value("content").toString(), QStringLiteral("老评论"));
    // The other demo account was not in the file: it is there as shipped.
    EXPECT_FALSE(loginToken("13900139000").isEmpty());

    // Once: what changes now is the store's, the file is not read again.
    ASSERT_EQ(call("POST", "user/userInfo/update", {{"token", token}, {"realName", "新名字"}})
                  .value("code")
                  .toString(),
              "0");
    // After this restart the name comes from the store, not the file, and the file's bytes are
    // untouched.
    startServer(7 * 24 * 3600);
    EXPECT_EQ(profile(token).value("data").toObject().value("nickName").toString(),
              QStringLiteral("新名字"));
    EXPECT_EQ(contentOf(dataDir.filePath("state.json")), state);
}

// A read never waits for a write: with the writer taken (as by a long change), another user's
// profile and the merchant list are still answered.
TEST_F(SandboxServerTest, ReadsAreAnsweredWhileTheWriterIsBusy) {
    const QString token = loginToken("13900139000");
    // The login comes before the lock, since it writes a session; the lock is held to the end of
    // the test, as by a writer that does not finish.
    std::lock_guard writing(server->store().mutex());
    // Five seconds instead of ten: a read that waited on the lock would fail by timeout.
    client->set_read_timeout(5, 0);
    EXPECT_EQ(profile(token).value("code").toString(), "0");
    EXPECT_EQ(call("GET", "mch/highQuality", {{"city", "成都市"}}).value("code").toString(), "0");
}

// Sessions are kept in the store: the app's screens stay signed in across a restart.
TEST_F(SandboxServerTest, SessionsLiveThroughARestart) {
    const QString token = loginToken();
    startServer(7 * 24 * 3600);
    EXPECT_EQ(profile(token).value("code").toString(), "0");
    // And they still end when their time is up.
    advance(7 * 24 * 3600);
    // Exactly the lifetime after the login counts as ended.
    EXPECT_EQ(profile(token).value("code").toString(), "-300");
}

TEST_F(SandboxServerTest, APasswordChangeEndsTheOtherSessionsAndAResetEndsAll) {
    const QString phone = QStringLiteral("13800138000");
    const QString changing = loginToken();
    const QString other = loginToken();
    const QString elsewhere = loginToken("13900139000");
    // The token that made the change stays valid, the account's other session ends, and another
    // account's session is untouched.
    ASSERT_EQ(call("POST", "user/updatePassword",
                   {{"token", changing},
                    {"oldPassword", digest("123456")},
                    {"newPassword", digest("second1")}})
                  .value("code")
                  .toString(),
              "0");
    EXPECT_EQ(profile(changing).value("code").toString(), "0") << "the app goes on with it";
    EXPECT_EQ(profile(other).value("code").toString(), "-300");
    EXPECT_EQ(profile(elsewhere).value("code").toString(), "0") << "another account's";

    // A reset by SMS code ends every session of the account, both the one that changed the
    // password and one made after it.
    const QString again = loginToken(phone, "second1");
    ASSERT_EQ(call("POST", "sms/sendForgetPwdCode", {{"phone", phone}}).value("code").toString(),
              "0");
    ASSERT_EQ(call("POST", "user/findPassword",
                   {{"phone", phone}, {"verifyCode", "123456"}, {"password", digest("123456")}})
                  .value("code")
                  .toString(),
              "0");
    for (const QString& token : {changing, again})
        EXPECT_EQ(profile(token).value("code").toString(), "-300");
    EXPECT_EQ(profile(elsewhere).value("code").toString(), "0");
    // The reset set the password back to 123456, so the default login works again.
    EXPECT_FALSE(loginToken().isEmpty());
}

// Money: a payment takes its account share off the withdrawable balance, to the cent, and is
// refused when the balance does not cover it.
TEST_F(SandboxServerTest, APaymentTakesItsAccountShareOffTheBalance) {
    const QString token = loginToken();
    auto balance = [&] {
        return profile(token).value("data").toObject().value("aviableBalance").toString();
    };
    auto pay = [&](const QString& id) {
        return call(
            "POST", "user/order/confirm",
            {{"token", token}, {"orderId", id}, {"flag", "true"}, {"password", digest("123456")}});
    };
    auto unpaid = [&] {
        QStringList ids;
        for (const QJsonValue& v :
             call("POST", "user/order/get",
                  {{"token", token}, {"pageNo", "1"}, {"pageSize", "10"}, {"searchFlag", "1"}})
                 .value("data")
                 .toObject()
                 .value("data")
                 .toArray())
            ids << v.toObject().value("orderId").toString();
        return ids;
    };
    // The demo account starts with 860.50; paying O20160001 takes its 8.00 account share off,
    // leaving 852.50.
    ASSERT_EQ(balance(), "860.50");
    ASSERT_TRUE(unpaid().contains("O20160001")); // 账户扣款8.00元
    EXPECT_EQ(pay("O20160001").value("code").toString(), "0");
    EXPECT_EQ(balance(), "852.50");

    {
        // The balance is set one cent short of the next order's share, under the store's lock,
        // which is released before the next request.
        std::lock_guard lock(server->store().mutex());
        server->store().user("13800138000")->profile.insert("aviableBalance", "12.69");
    }
    const QString short1 = unpaid().at(0); // 12.70 from the account
    const QJsonObject refused = pay(short1);
    // Code 1 with a message; nothing is taken, and the order stays unpaid.
    EXPECT_EQ(refused.value("code").toString(), "1");
    EXPECT_TRUE(refused.value("message").toString().contains(QStringLiteral("余额不足")))
        << refused.value("message").toString().toStdString();
    EXPECT_EQ(balance(), "12.69");
    EXPECT_TRUE(unpaid().contains(short1)) << "the order is still to be paid";
}

// An amount in a form the app never sends is refused as it is, never rounded into one the
// rules would take.
TEST_F(SandboxServerTest, AWithdrawalAmountOfAnotherFormIsRefused) {
    const QString token = loginToken("13900139000");
    // Each differs from a plain amount with at most two decimals: three decimals, an exponent, a
    // sign, a leading zero, a trailing or leading dot, a comma, full-width digits, hex, a space.
    for (const char* amount : {"99.995", "100.001", "100.000", "1e2", "+100", "-100", "0100",
                               "100.", ".5", "100,00", "１００", "0x64", "100 00"}) {
        // No code was asked for before these calls, yet each gets the amount message: the amount
        // is checked before the code.
        const QJsonObject answer =
            call("POST", "user/withdraw/add",
                 {{"token", token}, {"verifyCode", "123456"}, {"withdrawAmount", amount}});
        EXPECT_EQ(answer.value("code").toString(), "1") << amount;
        EXPECT_EQ(answer.value("message").toString(), QStringLiteral("请输入正确的提现金额"))
            << amount;
    }
    // The balance of 1250.00 is unchanged.
    EXPECT_EQ(profile(token).value("data").toObject().value("aviableBalance").toString(),
              "1250.00");
    // Once a code is asked for, 110.00 with two decimals is taken.
    ASSERT_EQ(
        call("POST", "user/withdraw/sendVerifyCode", {{"token", token}}).value("code").toString(),
        "0");
    EXPECT_EQ(call("POST", "user/withdraw/add",
                   {{"token", token}, {"verifyCode", "123456"}, {"withdrawAmount", "110.00"}})
                  .value("code")
                  .toString(),
              "0");
}

// Codes: ten minutes, five guesses, the last code asked for is the one that counts.
TEST_F(SandboxServerTest, ACodeLivesTenMinutesAndTakesFiveGuesses) {
    const QString phone = QStringLiteral("13800138000");
    // Each case asks for a code, may guess wrong, lets time pass, and then sends the right code.
    struct Case {
        const char* what;
        int wrongGuesses;
        int secondsAfterSending;
        bool resendBefore; // a new code asked for 500 s after the first
        bool taken;
        const char* refusal;
    } cases[] = {
        {"right at once", 0, 0, false, true, ""},
        {"four wrong, then right", 4, 0, false, true, ""},
        {"five wrong", 5, 0, false, false, "验证码错误或已失效"},
        {"within ten minutes", 0, 599, false, true, ""},
        {"after ten minutes", 0, 600, false, false, "验证码错误或已失效"},
        {"the new code's ten minutes", 0, 599, true, true, ""},
        {"the new code's guesses", 4, 0, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Waiting out the resend interval first lets each case ask for a new code.
        advance(sandbox::SmsCodes::resendSeconds);
        ASSERT_EQ(
            call("POST", "sms/sendForgetPwdCode", {{"phone", phone}}).value("code").toString(),
            "0");
        Params reset{{"phone", phone}, {"verifyCode", "000000"}, {"password", digest("123456")}};
        // Three wrong guesses on the first code, then a new one 500 s later: the new code has
        // fresh guesses and its own ten minutes, so 599 s after it, 1099 s after the first, it
        // still holds.
        if (c.resendBefore) {
            for (int i = 0; i < 3; ++i)
                call("POST", "user/findPassword", reset);
            advance(500);
            ASSERT_EQ(
                call("POST", "sms/sendForgetPwdCode", {{"phone", phone}}).value("code").toString(),
                "0");
        }
        for (int i = 0; i < c.wrongGuesses; ++i) {
            const QJsonObject wrong = call("POST", "user/findPassword", reset);
            EXPECT_EQ(wrong.value("code").toString(), "1");
            // One message for guesses before the mostWrong-th, another from that guess on, after
            // which the code is void.
            EXPECT_EQ(wrong.value("message").toString(),
                      i + 1 < sandbox::SmsCodes::mostWrong
                          ? QStringLiteral("验证码错误，请重新输入")
                          : QStringLiteral("验证码错误次数过多，请重新获取"));
        }
        // 599 s is within the ten minutes; 600 s is not.
        advance(c.secondsAfterSending);
        reset["verifyCode"] = "123456";
        const QJsonObject answer = call("POST", "user/findPassword", reset);
        EXPECT_EQ(answer.value("code").toString(), c.taken ? "0" : "1");
        if (!c.taken) {
            EXPECT_EQ(answer.value("message").toString(), QString::fromUtf8(c.refusal));
        }
    }
}

// A code is sent at most once a minute for one phone and purpose, also after it was taken or
// voided by wrong guesses; the refusal says how long to wait, and the code sent last still holds.
TEST_F(SandboxServerTest, ACodeIsSentAtMostOnceAMinute) {
    const QString withdrawer = loginToken("13900139000");
    struct Case {
        const char* path;
        Params ask;
        const char* use; // the path that takes the code
        Params form;     // its form but the code
    } cases[] = {
        {"sms/sendCommonCode",
         {{"phone", "13912300001"}},
         "user/register",
         {{"phone", "13912300001"}, {"password", digest("123456")}}},
        {"sms/sendForgetPwdCode",
         {{"phone", "13800138000"}},
         "user/findPassword",
         {{"phone", "13800138000"}, {"password", digest("123456")}}},
        {"user/withdraw/sendVerifyCode",
         {{"token", withdrawer}},
         "user/withdraw/add",
         {{"token", withdrawer}, {"withdrawAmount", "100"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto ask = [&] { return call("POST", c.path, c.ask); };
        auto take = [&](const char* code) {
            Params form = c.form;
            form["verifyCode"] = code;
            return call("POST", c.use, form);
        };
        // The second ask right after the first is refused with the full 60 s to wait.
        ASSERT_EQ(ask().value("code").toString(), "0");
        const QJsonObject again = ask();
        EXPECT_EQ(again.value("code").toString(), "1");
        EXPECT_EQ(again.value("message").toString(),
                  QStringLiteral("验证码已发送，请60秒后再获取"));
        // One second short of the interval, the message counts down to 1 s.
        advance(sandbox::SmsCodes::resendSeconds - 1);
        EXPECT_EQ(ask().value("message").toString(), QStringLiteral("验证码已发送，请1秒后再获取"));
        // Voiding the code with mostWrong wrong guesses does not reset the wait.
        for (int i = 0; i < sandbox::SmsCodes::mostWrong; ++i)
            take("000000");
        EXPECT_EQ(ask().value("code").toString(), "1") << "a voided code does not shorten it";
        advance(1);
        // Once the interval has passed, a new code is sent and can be taken.
        ASSERT_EQ(ask().value("code").toString(), "0");
        EXPECT_EQ(take("123456").value("code").toString(), "0");
        EXPECT_EQ(ask().value("code").toString(), "1") << "nor does a code taken";
        // Clears the interval before the next case.
        advance(sandbox::SmsCodes::resendSeconds);
    }
    EXPECT_EQ(
        call("POST", "sms/sendCommonCode", {{"phone", "13912300002"}}).value("code").toString(),
        "0")
        << "another phone";
}

// Asks for ever new numbers end the oldest codes instead of growing the store without end.
TEST_F(SandboxServerTest, PastTheCapOfCodesTheOldestEnds) {
    const auto ask = [&](const QString& phone) {
        return call("POST", "sms/sendCommonCode", {{"phone", phone}}).value("code").toString();
    };
    const auto registers = [&](const QString& phone) {
        return call("POST", "user/register",
                    {{"phone", phone}, {"password", digest("123456")}, {"verifyCode", "123456"}})
            .value("code")
            .toString();
    };
    ASSERT_EQ(ask("13912300001"), "0");
    ASSERT_EQ(ask("13912300002"), "0");
    // Two codes plus mostCodes − 2 more, each for a new number from 13920000002 up, so exactly
    // mostCodes codes are held.
    for (int i = 2; i < sandbox::SmsCodes::mostCodes; ++i)
        ASSERT_EQ(ask(QString::number(13920000000LL + i)), "0") << i;
    // One more pushes out the oldest, the first number; the second and the newest still register.
    ASSERT_EQ(ask("13912300003"), "0");
    EXPECT_NE(registers("13912300001"), "0") << "the oldest code has ended";
    EXPECT_EQ(registers("13912300002"), "0");
    EXPECT_EQ(registers("13912300003"), "0");
}

// Signing in again and again keeps the account's newest sessions and ends the oldest; other
// accounts keep theirs.
TEST_F(SandboxServerTest, AnAccountKeepsItsNewestSessions) {
    // Signed in before the run, so it is the oldest session of all, but on another account.
    const QString other = loginToken("13900139000");
    std::vector<QString> tokens;
    // mostPerAccount + 1 logins: only the first is ended.
    for (int i = 0; i <= sandbox::SessionBook::mostPerAccount; ++i)
        tokens.push_back(loginToken());
    EXPECT_EQ(profile(tokens.front()).value("code").toString(), "-300");
    for (size_t i = 1; i < tokens.size(); ++i)
        EXPECT_EQ(profile(tokens[i]).value("code").toString(), "0") << i;
    EXPECT_EQ(profile(other).value("code").toString(), "0");
}

// After a run of wrong passwords an account waits a minute between tries, whatever is tried
// meanwhile; a right one ends the run, and other accounts sign in as before.
TEST_F(SandboxServerTest, WrongPasswordsInARunAreSlowed) {
    auto signIn = [&](const QString& phone, const QString& password) {
        return call("POST", "user/login",
                    {{"phone", phone},
                     {"password", digest(password)},
                     {"deviceType", "ios"},
                     {"deviceToken", "00"}});
    };
    auto message = [&](const QString& phone, const QString& password) {
        return signIn(phone, password).value("message").toString();
    };
    const QString wrong = QStringLiteral("用户名或密码错误");
    const QString phone = QStringLiteral("13800138000");
    // The number of wrong passwords in a row that starts the wait.
    constexpr int run = sandbox::PasswordThrottle::mostWrong;
    // run − 1 wrong passwords get the plain message, and a right one after them signs in and ends
    // the run.
    for (int i = 1; i < run; ++i)
        EXPECT_EQ(message(phone, "wrong"), wrong) << i;
    EXPECT_EQ(signIn(phone, "123456").value("code").toString(), "0") << "a short run";

    for (int i = 1; i < run; ++i)
        EXPECT_EQ(message(phone, "wrong"), wrong) << i;
    // The run-th wrong password starts a 60 s wait.
    EXPECT_EQ(message(phone, "wrong"), QStringLiteral("密码错误次数过多，请60秒后再试"));
    advance(20);
    // 20 s later even the right password is refused, with 40 s to go; another account and an
    // unknown number are answered as usual.
    EXPECT_EQ(message(phone, "123456"), QStringLiteral("密码错误次数过多，请40秒后再试"));
    EXPECT_EQ(message("13900139000", "123456"), QStringLiteral("登录成功"));
    EXPECT_EQ(message("13912300009", "wrong"), wrong) << "no such account";
    advance(40);
    // When the wait ends one try is allowed, and a wrong one starts another 60 s wait.
    EXPECT_EQ(message(phone, "wrong"), QStringLiteral("密码错误次数过多，请60秒后再试"))
        << "one guess a minute while the run goes on";
    advance(60);
    // A right password after the wait signs in and clears the run, so the next wrong one gets the
    // plain message again.
    EXPECT_EQ(signIn(phone, "123456").value("code").toString(), "0");
    EXPECT_EQ(message(phone, "wrong"), wrong) << "a right password ended the run";
}

// Counts fall when read: the first page of a list marks what it counts read.
TEST_F(SandboxServerTest, ReadingTheFirstPageOfAListMarksItRead) {
    const QString token = loginToken();
    struct Case {
        const char* path;
        const char* count;
    } cases[] = {
        {"user/message/get", "messageCount"},
        {"user/wallet/feedback/get", "feedbackCount"},
        {"user/wallet/withdraw/get", "withdrawCount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The count is read two ways, as a number in unreadMsgCountVo and as a string in the
        // profile's own field, and the two must agree.
        auto count = [&] {
            const QJsonObject user = profile(token).value("data").toObject();
            EXPECT_EQ(user.value("unreadMsgCountVo").toObject().value(c.count).toInt(),
                      user.value(c.count).toString().toInt());
            return user.value(c.count).toString().toInt();
        };
        ASSERT_GT(count(), 0);
        // Page 2 leaves the count as it was; only page 1 sets it to 0.
        ASSERT_EQ(call("POST", c.path, {{"token", token}, {"pageNo", "2"}, {"pageSize", "5"}})
                      .value("code")
                      .toString(),
                  "0");
        EXPECT_GT(count(), 0) << "a later page is not what the list shows first";
        ASSERT_EQ(call("POST", c.path, {{"token", token}, {"pageNo", "1"}, {"pageSize", "10"}})
                      .value("code")
                      .toString(),
                  "0");
        EXPECT_EQ(count(), 0);
    }
}

// Helpers for /upload and /files, each upload with a token and key of its own.
class SandboxUploadTest : public SandboxServerTest {
protected:
    QString newToken() { return call("POST", "user/getQiniuToken", {}).value("data").toString(); }
    httplib::Result upload(const QString& token, const QString& key, const std::string& bytes) {
        const httplib::MultipartFormDataItems items{{"token", token.toStdString(), "", ""},
                                                    {"key", key.toStdString(), "", ""},
                                                    {"file", bytes, "a.png", "image/png"}};
        return client->Post("/upload", items);
    }
    // -1 when no answer came.
    int status(const httplib::Result& res) { return res ? res->status : -1; }
    std::string served(const QString& key) {
        const auto res = client->Get(("/files/" + key).toStdString());
        // Empty unless the file is served with 200.
        return res && res->status == 200 ? res->body : std::string();
    }
};

// A token stores one file; the same file again is done already, so a resent upload succeeds.
TEST_F(SandboxUploadTest, ATokenStoresOneFile) {
    // The same key and bytes again give 200; other bytes or another key under the same token give
    // 401, and only the first file is served.
    const QString token = newToken();
    EXPECT_EQ(status(upload(token, "one.png", "first")), 200);
    EXPECT_EQ(status(upload(token, "one.png", "first")), 200);
    EXPECT_EQ(status(upload(token, "one.png", "other")), 401);
    EXPECT_EQ(status(upload(token, "two.png", "first")), 401);
    EXPECT_EQ(served("one.png"), "first");
    EXPECT_EQ(served("two.png"), "");
}

// Insert-only: another user's key is not replaced, whatever token comes with it.
TEST_F(SandboxUploadTest, AKeptKeyIsNeverReplacedByOtherBytes) {
    // A new token cannot put other bytes under a kept key: 409 "file exists", and the first bytes
    // stay; the same bytes are taken.
    ASSERT_EQ(status(upload(newToken(), "avatar.png", "mine")), 200);
    const httplib::Result taken = upload(newToken(), "avatar.png", "theirs");
    EXPECT_EQ(status(taken), 409);
    EXPECT_EQ(parse(taken).value("error").toString(), "file exists");
    EXPECT_EQ(served("avatar.png"), "mine");
    EXPECT_EQ(status(upload(newToken(), "avatar.png", "mine")), 200) << "the same bytes";
}

TEST_F(SandboxUploadTest, ATokenLivesAnHour) {
    const QString early = newToken();
    const QString kept = newToken();
    EXPECT_EQ(status(upload(kept, "kept.png", "bytes")), 200);
    // One second short of tokenSeconds, a token that already stored its file can resend it.
    advance(sandbox::UploadShelf::tokenSeconds - 1);
    EXPECT_EQ(status(upload(kept, "kept.png", "bytes")), 200) << "resent within its hour";
    // At exactly tokenSeconds, a token that stored nothing has ended.
    advance(1);
    EXPECT_EQ(status(upload(early, "late.png", "bytes")), 401);
    EXPECT_EQ(served("late.png"), "");
}

// Tokens are asked for without a login: past the cap of those that stored nothing, only the
// oldest of them ends, and a token that stored its file is no such token.
TEST_F(SandboxUploadTest, PastTheCapOfUnusedTokensTheOldestEnds) {
    // A token that has stored a file does not count among the unused.
    const QString used = newToken();
    ASSERT_EQ(status(upload(used, "used.png", "bytes")), 200);
    const QString oldest = newToken();
    const QString next = newToken();
    // oldest, next and mostUnusedTokens − 2 more make exactly the cap of unused tokens; newest is
    // one past it.
    for (int i = 2; i < sandbox::UploadShelf::mostUnusedTokens; ++i)
        ASSERT_FALSE(newToken().isEmpty());

    const QString newest = newToken();
    // Only oldest has ended; next and newest still store, and the used token still resends.
    EXPECT_EQ(status(upload(oldest, "oldest.png", "bytes")), 401);
    EXPECT_EQ(status(upload(next, "next.png", "bytes")), 200);
    EXPECT_EQ(status(upload(newest, "newest.png", "bytes")), 200);
    EXPECT_EQ(status(upload(used, "used.png", "bytes")), 200) << "a resent upload";
    EXPECT_EQ(served("oldest.png"), "");
}

TEST_F(SandboxUploadTest, AllUploadsTogetherStayWithinTheQuota) {
    // A quota of 1000 bytes: 600 fit, 600 + 401 = 1001 does not and gets 507, and 600 + 400 = 1000
    // fits exactly.
    startServer(7 * 24 * 3600, 1000);
    EXPECT_EQ(status(upload(newToken(), "a.png", std::string(600, 'a'))), 200);
    const httplib::Result full = upload(newToken(), "b.png", std::string(401, 'b'));
    EXPECT_EQ(status(full), 507);
    EXPECT_FALSE(parse(full).value("error").toString().isEmpty());
    EXPECT_EQ(served("b.png"), "");
    EXPECT_EQ(status(upload(newToken(), "c.png", std::string(400, 'c'))), 200);
}
