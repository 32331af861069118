/*
 * Drives LocationManager against the scripted answer of kit::LocationService and a manual clock,
 * checking what it reports through the finish callback, what it stores as the shared user
 * coordinate and what it writes to the log. Each test starts from a configuration whose default
 * position and place the first test expects back as the fix, a stored coordinate of (-1,-1) and a
 * current city that differs from the configured one, so any write shows. Answers arrive on a later
 * turn of the loop, so tests call advance(0) before looking.
 */
#include "ui/LocationManager.h"
#include "session/QVBUserInfo.h"

#include "support/Harness.h"

#include "kit/screens/Application.h"

#include <QJsonObject>

#include <vector>

namespace {

// Every message logged while a test runs; cleared in SetUp.
QStringList g_log;
void collectLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_log << message;
}

class LocationManagerTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        saved = kit::Application::configuration();
        QJsonObject config = saved;
        config.insert(QStringLiteral("defaultLatitude"), 30.65742);
        config.insert(QStringLiteral("defaultLongitude"), 104.06584);
        config.insert(QStringLiteral("defaultCity"), QStringLiteral("绵阳市"));
        config.insert(QStringLiteral("defaultDistrict"), QStringLiteral("涪城区"));
        kit::Application::setConfiguration(config);
        QVBUserInfo::shareUserInfos()->setLocationCoordinate(kUntouched);
        manager.setCurrentCity(QStringLiteral("重庆市"));
        manager.setFinishLocation([this](const QString& city, const QString& district) {
            reports.push_back({city, district});
        });
        g_log.clear();
        // The handler goes in last, so only messages from the test body are collected; TearDown
        // puts the previous one back.
        previousHandler = qInstallMessageHandler(collectLog);
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler);
        // Clearing the scripted answer keeps one test's failure from reaching the next.
        kit::LocationService::setTestAnswer(std::nullopt);
        kit::Application::setConfiguration(saved);
        ClockTest::TearDown();
    }

    QJsonObject saved;
    QtMessageHandler previousHandler = nullptr;
    LocationManager manager;
    // A coordinate no path here writes, so a test can tell whether anything was stored.
    static constexpr LocationCoordinate kUntouched{-1, -1};
    static LocationCoordinate stored() { return QVBUserInfo::shareUserInfos()->locationCoordinate(); }
    std::vector<std::pair<QString, QString>> reports;
};

TEST_F(LocationManagerTest, AFixReportsTheCityLaterAndStoresTheCoordinate) {
    manager.startLocationWithGDManager();
    EXPECT_TRUE(reports.empty()); // the answer comes on a later turn of the main loop
    advance(0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(QStringLiteral("绵阳市"), QStringLiteral("涪城区")));
    EXPECT_EQ(manager.currentCity(), QStringLiteral("绵阳市"));
    EXPECT_DOUBLE_EQ(stored().latitude, 30.65742);
    EXPECT_DOUBLE_EQ(stored().longitude, 104.06584);
    EXPECT_DOUBLE_EQ(manager.gdLocationManager()->desiredAccuracy(), 100);
    // Where the customer is stays out of the log.
    for (const QString& line : g_log) {
        // Neither the coordinate digits nor the place names may appear in any logged line.
        EXPECT_FALSE(line.contains(QStringLiteral("30.6")) ||
                     line.contains(QStringLiteral("104.0")) ||
                     line.contains(QStringLiteral("绵阳")) || line.contains(QStringLiteral("涪城")))
            << line.toStdString();
    }
}

TEST_F(LocationManagerTest, ErrorTwoFallsBackToChengduWithoutChangingTheCity) {
    kit::LocationService::setTestAnswer(kit::LocationService::TestAnswer{2, false, false});
    manager.startLocationWithGDManager();
    advance(0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, QStringLiteral("成都市"));
    EXPECT_TRUE(reports[0].second.isEmpty());
    EXPECT_EQ(manager.currentCity(), QStringLiteral("重庆市"));
    // 0,0 rather than the untouched -1,-1 shows a coordinate was written even on this failure.
    EXPECT_EQ(stored().latitude, 0);
    EXPECT_EQ(stored().longitude, 0);
    ASSERT_FALSE(g_log.isEmpty());
    // Only the start of the line is fixed: the error code comes first, and the text after the dash
    // may vary.
    EXPECT_TRUE(g_log.last().startsWith(QStringLiteral("locError:{2 - ")))
        << g_log.last().toStdString();
}

TEST_F(LocationManagerTest, ErrorTwoPassesOnTheDistrictWhenThereIsOne) {
    // With both flags set, code 2 still reports 成都市 but passes on the district that came with the
    // answer.
    kit::LocationService::setTestAnswer(kit::LocationService::TestAnswer{2, true, true});
    manager.startLocationWithGDManager();
    advance(0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(QStringLiteral("成都市"), QStringLiteral("涪城区")));
    EXPECT_EQ(manager.currentCity(), QStringLiteral("重庆市"));
}

TEST_F(LocationManagerTest, OtherErrorsGoOnWithWhateverPlaceCame) {
    // Code 4 does not fall back: the place from the answer is reported and becomes currentCity.
    kit::LocationService::setTestAnswer(kit::LocationService::TestAnswer{4, true, true});
    manager.startLocationWithGDManager();
    advance(0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, QStringLiteral("绵阳市"));
    EXPECT_EQ(manager.currentCity(), QStringLiteral("绵阳市"));

    // Without a place, the reported city is empty rather than a fallback.
    kit::LocationService::setTestAnswer(kit::LocationService::TestAnswer{4, true, false});
    manager.startLocationWithGDManager();
    advance(0);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].first.isEmpty());
}

// The fix is stored even without a place, and the callback still fires with empty strings.
TEST_F(LocationManagerTest, AFixWithoutAPlaceReportsNoCitySoNoScreenWaitsForEver) {
    kit::LocationService::setTestAnswer(
        kit::LocationService::TestAnswer{std::nullopt, true, false});
    manager.startLocationWithGDManager();
    advance(0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].first.isEmpty());
    EXPECT_TRUE(reports[0].second.isEmpty());
    EXPECT_EQ(manager.currentCity(), QStringLiteral("重庆市"));
    EXPECT_DOUBLE_EQ(stored().latitude, 30.65742);
}

// A missing default latitude is handled like error code 2, reporting 成都市.
TEST_F(LocationManagerTest, NoConfiguredPositionFailsWithCodeTwo) {
    QJsonObject config = kit::Application::configuration();
    config.remove(QStringLiteral("defaultLatitude"));
    kit::Application::setConfiguration(config);
    manager.startLocationWithGDManager();
    advance(0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, QStringLiteral("成都市"));
}

TEST_F(LocationManagerTest, WithoutAListenerOrASinkNothingBreaks) {
    // A null callback is allowed; currentCity is still updated.
    manager.setFinishLocation(nullptr);
    manager.startLocationWithGDManager();
    advance(0);
    EXPECT_EQ(manager.currentCity(), QStringLiteral("绵阳市"));
}

TEST_F(LocationManagerTest, AnAnswerForAManagerThatIsGoneIsDropped) {
    auto* other = new LocationManager;
    bool called = false;
    other->setFinishLocation([&](const QString&, const QString&) { called = true; });
    other->startLocationWithGDManager();
    // Deleted before the loop turns, the manager's pending answer must never reach its callback.
    delete other;
    advance(0);
    EXPECT_FALSE(called);
}

TEST_F(LocationManagerTest, PlatformPathStopsAfterTheFirstPlaceWithACity) {
    manager.startLocation();
    // An update with no placemark reports nothing and keeps updates going.
    manager.locationManagerDidUpdateLocations({1, 2}, std::nullopt);
    EXPECT_TRUE(reports.empty());
    manager.locationManagerDidUpdateLocations(
        {3, 4}, LocationManager::Placemark{QStringLiteral("四川省"), QStringLiteral("成都市"),
                                           QStringLiteral("武侯区")});
    ASSERT_EQ(reports.size(), 1u);
    // location joins province, city and district with no separator; areaName is the district
    // alone.
    EXPECT_EQ(manager.location(), QStringLiteral("四川省成都市武侯区"));
    EXPECT_EQ(manager.areaName(), QStringLiteral("武侯区"));
    EXPECT_TRUE(manager.stopedUpdateLocation());
    // After stopping, later updates still store their coordinate but report nothing.
    manager.locationManagerDidUpdateLocations(
        {5, 6},
        LocationManager::Placemark{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(stored().latitude, 5);
    EXPECT_EQ(stored().longitude, 6);
    // A failure after that still reports, with a null city rather than an empty one.
    manager.locationManagerDidFailWithError();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_TRUE(reports[1].first.isNull());
}

TEST(SharedLocationManager, IsOneInstance) {
    // Two calls give the same non-null pointer.
    EXPECT_EQ(LocationManager::sharedLocationManager(), LocationManager::sharedLocationManager());
    EXPECT_NE(LocationManager::sharedLocationManager(), nullptr);
}

} // namespace
