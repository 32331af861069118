#include "kit/core/NotificationCenter.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Screens come and go between posts: an observer whose owner went hears nothing, and what its
// handler holds is let go by the next registration, not kept until something is posted.
TEST(NotificationCenterTest, AnObserverGoesWithItsOwnerAndReleasesWhatItsHandlerHolds) {
    kit::NotificationCenter center;
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    int heard = 0;
    {
        QObject screen;
        center.addObserver(&screen, QStringLiteral("n"), [held, &heard](const auto&) { ++heard; });
        held.reset();
        center.postNotificationName(QStringLiteral("n"));
        EXPECT_EQ(heard, 1);
    }
    QObject next;
    center.addObserver(&next, QStringLiteral("other"), [](const auto&) {});
    EXPECT_TRUE(watch.expired());
    center.postNotificationName(QStringLiteral("n"));
    EXPECT_EQ(heard, 1);
}

} // namespace
