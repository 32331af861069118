// The login answer ("user/login", the first part of an input): the login screen signs in with
// it, the session store reads its user object, and the member grade shows what the store holds.
#include "account/grade/MyGradeViewController.h"
#include "account/login/LoginViewController.h"
#include "app/RootViewController.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/TextField.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    fuzz::answer(QStringLiteral("user/login"), fuzz::parts(data, size).value(0));
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    session->setCurrentLogined(false);

    kit::NavigationController* stack = LoginViewController::controller();
    root->presentViewController(stack, false);
    fuzz::settle();
    auto* login = qobject_cast<LoginViewController*>(stack->topViewController());
    FUZZ_CHECK(login);
    login->user_tf->setText(QStringLiteral("13800138000"));
    login->password_tf->setText(QStringLiteral("123456"));
    login->login_btn();
    fuzz::settle();

    if (session->currentLogined()) {
        // Every field is text once read: "0" at least for the counts the badges show.
        for (const QString& count : {session->messageCount(), session->withdrawCount(),
                                     session->feedbackCount(), session->orderCount()})
            FUZZ_CHECK(!count.isNull());
        FUZZ_CHECK(!session->token().isNull());
        root->pushViewController(new MyGradeViewController, false);
        fuzz::settle();
        fuzz::walkLists(fuzz::window());
    }
    session->setCurrentLogined(false);
    fuzz::finish();
    return 0;
}
