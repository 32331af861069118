// The configuration file (`--config FILE`): read over the built-in settings as the entry point
// does, then used as start-up and the screens use it: the outside services' keys, a signed
// request to the API, the configured position on the home list and on a merchant's map with its
// route.
#include "app/AppDelegate.h"
#include "app/RootViewController.h"
#include "discovery/home/HomePageViewController.h"
#include "discovery/map/BussessMapViewController.h"
#include "kit/screens/Application.h"
#include "kit/screens/TabBarController.h"
#include "net/HttpClient.h"
#include "net/TextDigest.h"
#include "support/Harness.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    static const QJsonObject builtIn = kit::Application::configuration();
    static const QString path = kit::Application::dataFile(QStringLiteral("fuzz-config.json"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    QString error;
    if (!kit::Application::loadConfiguration(path, &error)) {
        // Refused whole: the settings the app had stay.
        FUZZ_CHECK(kit::Application::configuration() == builtIn);
        return 0;
    }
    const QJsonObject loaded = kit::Application::configuration();
    for (auto it = loaded.begin(); it != loaded.end(); ++it)
        kit::Application::setting(it.key());

    AppDelegate launch;
    launch.SetTheThirdParty({});
    passwordDigest(QStringLiteral("123456"));
    fuzz::answer(QStringLiteral("user/login"), R"({"code":"0","data":{}})");
    int callbacks = 0;
    HttpClient::POST(
        nullptr, QStringLiteral("user/login"),
        {{QStringLiteral("phone"), QStringLiteral("13800138000")}},
        [&](const kit::HttpOperation&, const QJsonValue&) { ++callbacks; },
        [&](const kit::HttpOperation&, const kit::HttpError&) { ++callbacks; });
    fuzz::settle();
    FUZZ_CHECK(callbacks == 1);

    auto* home = qobject_cast<HomePageViewController*>(
        root->mainTabBarController()->viewControllers().value(0));
    home->loadDataUseLocation();
    fuzz::settle();
    fuzz::answer(QStringLiteral("route/driving"),
                 R"({"route":{"paths":[{"steps":[{"polyline":"104.06,30.65;104.08,30.66"}]}]}})");
    root->pushViewController(BussessMapViewController::screenForMerchant(30.6581, 104.0805, {}),
                             false);
    fuzz::settle();
    fuzz::walkLists(fuzz::window());
    fuzz::finish();
    kit::Application::setConfiguration(builtIn);
    return 0;
}
