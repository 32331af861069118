/*
 * Shows the app's root screen in a window on the manual clock and takes it down again. For peer
 * tests, it also brings up an API peer the app talks to.
 */
#include "support/RootWindow.h"

#include "kit/data/UserDefaults.h"
#include "kit/screens/StatusOverlay.h"

namespace support {

void RootWindowTest::openRoot(QSize screen) {
    window = std::make_unique<kit::Window>(screen);
    root = new RootViewController;
    window->setContent(root);
    window->show();
    clock->flush();
}

void RootWindowTest::closeRoot() {
    advance(5);
    kit::StatusOverlay::dismiss();
    window.reset();
    // Cleared after the window goes, so no test keeps using the root through it.
    root = nullptr;
    clock->flush();
}

void RootWithPeerTest::SetUp() {
    RootWindowTest::SetUp();
    kit::UserDefaults::standardUserDefaults().setObject(QStringLiteral("1"), "isFirstLaunch");
    peer = std::make_unique<ApiPeer>();
    peer->useAsApiServer();
}

void RootWithPeerTest::TearDown() {
    closeRoot();
    peer.reset();
    putBack();
    RootWindowTest::TearDown();
}

} // namespace support
