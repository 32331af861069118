#pragma once

#include "ui/BaseViewController.h"

class FieldBox;
class InFlightGuard;
class QLineEdit;
class QPushButton;
class RoundedBox;
class SmsCountdownButton;

namespace kit {
class TextField;
struct TextChange;
} // namespace kit

// The form that registration and password reset share: a mobile number, an SMS code with its
// get-code button and countdown, a password typed twice, and the button that sends them.
class SmsCodeFormViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit SmsCodeFormViewController(QWidget* parent = nullptr);
    ~SmsCodeFormViewController() override;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // The get-code button and the send button.
    void verifiBtnTapped();
    void login_btn();
    // The first failed check's text, shown for a second; true when every check passes.
    bool valueValidated();
    QString firstFailure() const;
    static bool emptyTextOfTextField(const QLineEdit* textField);
    // The typing rules of the four fields.
    bool textField(const kit::TextField* field, const kit::TextChange& change) const;
    virtual void setLoginConrest() = 0;

    FieldBox* phone_num_view = nullptr;
    kit::TextField* phone_num_tf = nullptr;
    FieldBox* verifiCode_view = nullptr;
    kit::TextField* verifi_tf = nullptr;
    SmsCountdownButton* verifi_btn = nullptr;
    FieldBox* password_view = nullptr;
    kit::TextField* password_tf = nullptr;
    FieldBox* surePassword_view = nullptr;
    kit::TextField* surePassword_tf = nullptr;
    RoundedBox* login_view = nullptr;
    QPushButton* sureButton = nullptr;

    double phoneTop = 0;
    double distance1 = 0;
    double distance2 = 0;
    double distance3 = 0;

    static constexpr int kPhoneLength = 11;
    static constexpr int kShortestPassword = 6;

protected:
    virtual QString screenTitle() const = 0;
    virtual QString codePath() const = 0;
    virtual QString sureTitle() const = 0;
    virtual QString passwordPlaceholder() const = 0;
    virtual QString repeatPlaceholder() const = 0;
    // The text of an empty repeated password.
    virtual QString repeatEmptyText() const = 0;
    // The space above the send button.
    virtual double sureSpacing() const = 0;
    // Sends the checked form; the password is already digested.
    virtual void submit(const QString& phone, const QString& code, const QString& digest) = 0;
    // Lays out what a screen adds below the send button.
    virtual void layoutBelow(int top) { Q_UNUSED(top); }

    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void endEditing();
    // One send per intent; registration keeps it closed from its request through the login
    // that follows.
    InFlightGuard* m_sendGuard = nullptr;

private:
    void layoutViews();
    InFlightGuard* m_codeGuard = nullptr;
};
