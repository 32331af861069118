#pragma once

#include "account/login/LoginSettings.h"
#include "account/login/LoginViewController.h"
#include "kit/data/UserDefaults.h"
#include "kit/screens/Application.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/StatusOverlay.h"
#include "kit/screens/Window.h"
#include "session/QVBUserInfo.h"
#include "support/ApiPeer.h"
#include "support/Harness.h"
#include "support/HeldAnswer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <memory>
#include <ostream>

// Failures show texts as texts.
inline std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text << '"';
}

// An answer envelope as the server sends it.
inline support::ApiPeer::Reply envelope(const QJsonValue& data,
                                        const QString& code = QStringLiteral("0"),
                                        const QString& message = {}) {
    support::ApiPeer::Reply reply;
    reply.body = QJsonDocument(QJsonObject{{"code", code}, {"message", message}, {"data", data}})
                     .toJson(QJsonDocument::Compact);
    return reply;
}

// A phone window whose root screen presents the login stack, with a peer as the API server, a
// logged-out session and nothing stored.
class LoginScreensTest : public support::ClockTest {
protected:
    void SetUp() override { setUpWindow(QSize(375, 667)); }

    void setUpWindow(QSize size) {
        support::ClockTest::SetUp();
        peer = std::make_unique<support::ApiPeer>();
        peer->useAsApiServer();
        QVBUserInfo* session = QVBUserInfo::shareUserInfos();
        session->setCurrentLogined(false);
        session->setDevicetoken(QStringLiteral("device-token-1"));
        session->setToken({});
        forgetStoredLogin();
        window = std::make_unique<kit::Window>(size);
        root = new kit::ViewController;
        rootStack = new kit::NavigationController(root);
        window->setContent(rootStack);
        window->show();
        clock->flush();
    }

    void TearDown() override {
        held.release();
        advance(5); // lets every toast and slide end
        kit::StatusOverlay::dismiss();
        window.reset();
        clock->flush();
        peer.reset();
        QVBUserInfo::shareUserInfos()->setCurrentLogined(false);
        forgetStoredLogin();
        support::ClockTest::TearDown();
    }

    static void forgetStoredLogin() {
        LoginSettings::removePassword();
        kit::UserDefaults::standardUserDefaults().removeObjectForKey(LoginSettings::kUserNameKey);
        kit::UserDefaults::standardUserDefaults().synchronize();
    }

    // Presents a new login stack as the app does and returns its first screen.
    LoginViewController* presentLogin() {
        stack = LoginViewController::controller();
        root->presentViewController(stack, true);
        advance(0.5);
        return qobject_cast<LoginViewController*>(stack->topViewController());
    }

    static QString digestOf(const QString& password) {
        const QByteArray salted =
            (password + kit::Application::setting(QStringLiteral("passwordSalt"))).toUtf8();
        return QString::fromLatin1(
            QCryptographicHash::hash(salted, QCryptographicHash::Md5).toHex().toUpper());
    }

    static QJsonObject user(const QString& id = QStringLiteral("42")) {
        return {{"id", id}, {"token", "token-" + id}, {"nickName", "小明"}};
    }

    bool shown(const QString& text) const {
        return support::visibleTexts(window.get()).contains(text);
    }
    QString shownList() const {
        return support::visibleTexts(window.get()).join(QStringLiteral(" | "));
    }
    std::vector<support::ApiPeer::Request> sent(const QString& path) const {
        return peer->requestsTo(path);
    }
    // Waits until the app has taken in the answers it waits for: the request layer hides its
    // overlay as an answer arrives (a success mark may follow).
    bool idle() {
        const bool done = support::waitFor([] {
            const kit::StatusOverlay* overlay = kit::StatusOverlay::current();
            return !overlay || !overlay->isVisible() || overlay->isShowingSuccess();
        });
        clock->flush();
        return done;
    }
    // The same for an answer that comes when nothing shows the overlay any more.
    bool answerTaken() {
        kit::StatusOverlay::showWithStatus(QStringLiteral("waiting"));
        return idle();
    }

    // Every byte the app wrote into its data folder.
    static QByteArray dataFolderBytes() {
        QByteArray all;
        QDirIterator files(kit::Application::dataDirectory(), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
    }

    void answer(const QString& path, const QJsonValue& data,
                const QString& code = QStringLiteral("0"), const QString& message = {}) {
        peer->on(path,
                 [=](const support::ApiPeer::Request&) { return envelope(data, code, message); });
    }

    // The answer to path waits on its way until the test releases held.
    void holdAnswer(const QString& path, const QJsonValue& data,
                    const QString& code = QStringLiteral("0"), const QString& message = {}) {
        peer->on(path, held.handler(envelope(data, code, message)));
    }

    std::unique_ptr<support::ApiPeer> peer;
    HeldAnswer held;
    std::unique_ptr<kit::Window> window;
    kit::ViewController* root = nullptr;
    kit::NavigationController* rootStack = nullptr;
    QPointer<kit::NavigationController> stack;
};
