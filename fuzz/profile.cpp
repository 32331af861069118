// The profile menu's changes: a new avatar (the upload token of "user/getQiniuToken", the cloud
// storage's answer to the upload, then "user/userInfo/update") and a new nickname (the same
// "user/userInfo/update").
#include "account/profile/MyInfoEditViewController.h"
#include "account/profile/ReviseNickNameViewController.h"
#include "app/RootViewController.h"
#include "kit/screens/Application.h"
#include "kit/services/PhotoPicker.h"
#include "kit/text/TextField.h"
#include "session/QVBUserInfo.h"
#include "support/Harness.h"

#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QPointer>

namespace {

// A picture in the data folder for the photo library to choose, made once.
QString picture() {
    static const QString path = [] {
        const QString file =
            QDir(kit::Application::dataDirectory()).filePath(QStringLiteral("fuzz-avatar.png"));
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(file);
        return file;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RootViewController* root = fuzz::root();
    const QList<QByteArray> parts = fuzz::parts(data, size);
    fuzz::answer(QStringLiteral("user/getQiniuToken"), parts.value(0));
    fuzz::answer(QStringLiteral("/upload"), parts.value(1));
    fuzz::answer(QStringLiteral("user/userInfo/update"), parts.value(2));
    QVBUserInfo* session = QVBUserInfo::shareUserInfos();
    session->setUserinfoWithdic(QJsonObject{{QStringLiteral("token"), QStringLiteral("fuzz")},
                                            {QStringLiteral("nickName"), QStringLiteral("旧")},
                                            {QStringLiteral("avatar"), QStringLiteral("a")}});
    session->setCurrentLogined(true);
    QPointer<MyInfoEditViewController> menu = new MyInfoEditViewController;
    root->pushViewController(menu, false);
    fuzz::settle();

    if (fuzz::choice(data, size, 0)) {
        kit::PhotoPicker::setPendingChoice(picture());
        menu->prsentAlbum();
        fuzz::settle();
        // The avatar is what was known or a text the update answered; the change has ended.
        FUZZ_CHECK(!session->avatar().isNull());
        FUZZ_CHECK(!menu || !menu->isSavingAvatar());
    } else {
        auto* nickName = new ReviseNickNameViewController;
        root->pushViewController(nickName, false);
        fuzz::settle();
        nickName->nickName_tf->setText(QStringLiteral("  新的名字很长很长  "));
        nickName->detailBtnClick();
        FUZZ_CHECK(nickName->nickName_tf->text() == QStringLiteral("新的名字很长"));
        fuzz::settle();
        FUZZ_CHECK(!session->nickName().isNull());
    }
    kit::PhotoPicker::setPendingChoice({});
    session->setCurrentLogined(false);
    fuzz::finish();
    return 0;
}
