/*
 * Checks the shared reachability monitor in two ways: a real interface probe must not report
 * NotReachable, and statuses forced with setStatusForTesting must reach the change handler only
 * when they differ from the current one. isReachable must be true for both WWAN and WiFi.
 */
#include "kit/network/ReachabilityMonitor.h"

#include <gtest/gtest.h>

using kit::ReachabilityMonitor;
using Status = ReachabilityMonitor::Status;

TEST(ReachabilityMonitorTest, LoopbackAloneCountsAsReachable) {
    // Tests run with at least the loopback interface up.
    EXPECT_NE(ReachabilityMonitor::probeInterfaces(), Status::NotReachable);
}

TEST(ReachabilityMonitorTest, TestedStatusesReachTheHandlerOncePerChange) {
    auto* monitor = ReachabilityMonitor::sharedMonitor();
    QList<Status> seen;
    monitor->setStatusChangeHandler([&](Status s) { seen << s; });
    // Forcing Unknown first gives a known start, whatever an earlier test left in the shared
    // monitor; anything the handler heard from that is then cleared.
    monitor->setStatusForTesting(Status::Unknown);
    seen.clear();
    EXPECT_FALSE(monitor->isReachable());
    monitor->setStatusForTesting(Status::ReachableViaWWAN);
    // The repeated WWAN status is no change, so the expected list holds it once.
    monitor->setStatusForTesting(Status::ReachableViaWWAN);
    EXPECT_TRUE(monitor->isReachable());
    monitor->setStatusForTesting(Status::NotReachable);
    EXPECT_FALSE(monitor->isReachable());
    monitor->setStatusForTesting(Status::ReachableViaWiFi);
    EXPECT_TRUE(monitor->isReachable());
    EXPECT_EQ(seen, (QList<Status>{Status::ReachableViaWWAN, Status::NotReachable,
                                   Status::ReachableViaWiFi}));
    // Clears the handler so the shared monitor stops calling a lambda that captures this test's
    // local list.
    monitor->setStatusChangeHandler({});
}
