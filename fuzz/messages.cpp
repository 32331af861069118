// The service's messages ("user/message/get", the first part of an input).
#include "account/messages/MessageTable.h"
#include "account/messages/MyMessageListViewController.h"
#include "app/RootViewController.h"
#include "support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    fuzz::logIn();
    fuzz::answer(QStringLiteral("user/message/get"), fuzz::parts(data, size).value(0));
    auto* screen = new MyMessageListViewController;
    root->pushViewController(screen, false);
    fuzz::settle();
    fuzz::pageThrough(screen->messages()->list(), screen);
    fuzz::finish();
    return 0;
}
