#pragma once

#include "ui/BaseViewController.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QVariantMap>

class FieldBox;
class InFlightGuard;
class QLabel;
class QLineEdit;
class QPushButton;
class RoundedBox;

namespace kit {
class NavigationController;
class TextField;
} // namespace kit

// Sign-in with a mobile number and a password. It is the first screen of a stack of its own
// (registration and password reset are pushed onto it), which is presented over the tab bar.
class LoginViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit LoginViewController(QWidget* parent = nullptr);
    ~LoginViewController() override;

    // A new login stack, its bar hidden, ready to be presented modally.
    static kit::NavigationController* controller();

    // The form of "user/login", shared with the login that follows a registration.
    static QVariantMap loginParameters(const QString& phone, const QString& passwordDigest);
    // Whether an answer to "user/login" opens a session: a success that carries the user.
    static bool opensSession(const QJsonValue& response);
    // What a login that opens a session keeps, whether or not its screen is still there: the
    // phone number and the password digest for the automatic login at the next start, and the
    // session of the answer's user. False, and nothing kept, when the answer holds no user.
    static bool keepLogin(const QString& phone, const QString& passwordDigest,
                          const QJsonObject& answer);

    void viewDidLoad() override;

    void login_btn();
    void cancelLogin();
    void registerTapped();
    void forgetTapped();
    bool valueValidated();
    static bool emptyTextOfTextField(const QLineEdit* textField);
    void setLoginConrest();

    FieldBox* user_view = nullptr;
    kit::TextField* user_tf = nullptr;
    QLabel* usernameImage = nullptr;
    FieldBox* password_view = nullptr;
    kit::TextField* password_tf = nullptr;
    QLabel* passwordImage = nullptr;
    RoundedBox* login_view = nullptr;
    QPushButton* loginButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* registerButton = nullptr;
    QPushButton* forgetButton = nullptr;
    QLabel* logoView = nullptr;

    double logHeight = 0;
    double usertop = 0;
    double passwordTop = 0;
    double loginTop = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutViews();
    void endEditing();

    InFlightGuard* m_loginGuard = nullptr;
};
