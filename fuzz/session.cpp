// The user object of the login answer ("user/login"), read into the session store as the login
// and the user-information answers are; the Mine tab then shows what the store holds.
#include "app/RootViewController.h"
#include "kit/TabBarController.h"
#include "net/HttpClient.h"
#include "net/TextDigest.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"

#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kit::TabBarController* tabs = fuzz::root()->mainTabBarController();
    fuzz::answer(QStringLiteral("user/login"), fuzz::parts(data, size).value(0));
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    int callbacks = 0;
    HttpClient::POST(
        nullptr, QStringLiteral("user/login"),
        {{QStringLiteral("phone"), QStringLiteral("13800138000")},
         {QStringLiteral("password"), passwordDigest(QStringLiteral("123456"))}},
        [&](const kit::HttpOperation&, const QJsonValue& response) {
            ++callbacks;
            if (!HttpClient::isSuccessResponse(response))
                return;
            session->setUserinfoWithdic(
                response.toObject().value(QStringLiteral("data")).toObject());
            session->setCurrentLogined(true);
        },
        [&](const kit::HttpOperation&, const kit::HttpError&) { ++callbacks; });
    fuzz::settle();
    FUZZ_CHECK(callbacks == 1);
    if (session->currentLogined()) {
        // Every field is text once read: "0" at least for the counts the badges show.
        for (const QString& count : {session->messageCount(), session->withdrawCount(),
                                     session->feedbackCount(), session->orderCount()})
            FUZZ_CHECK(!count.isNull());
        FUZZ_CHECK(!session->token().isNull());
        tabs->setSelectedIndex(2);
        fuzz::settle();
        fuzz::walkLists(fuzz::window());
        tabs->setSelectedIndex(0);
    }
    session->setCurrentLogined(false);
    fuzz::finish();
    return 0;
}
