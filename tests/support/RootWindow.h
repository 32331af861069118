#pragma once

#include "app/RootViewController.h"
#include "kit/screens/Window.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"

#include <QSize>

#include <memory>

namespace support {

// The app's root screen in a window of its own, on the manual clock.
class RootWindowTest : public ClockTest {
protected:
    // Shows the root as the app does on start, and runs what its first showing queued.
    void openRoot(QSize screen = QSize(375, 667));
    // Lets every toast close before the window goes, so that none is left over for the next test,
    // then runs what the window's going queued.
    void closeRoot();

    std::unique_ptr<kit::Window> window;
    RootViewController* root = nullptr;
};

// The root talking to an API peer, for a customer who has seen the guide. A test sets up its
// customer and the peer's answers between SetUp() and openRoot(), and puts back what it changed
// outside the window in putBack().
class RootWithPeerTest : public RootWindowTest {
protected:
    void SetUp() override;
    // The window goes first, while the peer still answers what the screens asked, then the peer;
    // only then is the customer's state put back, with no screen left to react to it.
    void TearDown() override;
    // What the test changed for its customer (the session, stored settings), as it was.
    virtual void putBack() {}

    std::unique_ptr<ApiPeer> peer;
};

} // namespace support
