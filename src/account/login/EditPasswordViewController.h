/*
 * Declares the change-password screen: three password fields, each inside a FieldBox, and a
 * rounded confirm button. sure_btn checks firstFailure through valueValidated before sending
 * anything, and a private guard allows one request in flight at a time. The field pointers are set
 * in viewDidLoad and stay null before it, which emptyTextOfTextField treats as empty.
 */
#pragma once

#include "ui/BaseViewController.h"

class FieldBox;
class InFlightGuard;
class QLineEdit;
class QPushButton;
class RoundedBox;

namespace kit {
class TextField;
struct TextChange;
} // namespace kit

// The logged-in user changes the password, giving the old one.
class EditPasswordViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit EditPasswordViewController(QWidget* parent = nullptr);
    ~EditPasswordViewController() override;

    void viewDidLoad() override;

    void sure_btn();
    bool valueValidated();
    QString firstFailure() const;
    static bool emptyTextOfTextField(const QLineEdit* textField);
    static void setViewLayer(RoundedBox* view);
    bool textField(const kit::TextField* field, const kit::TextChange& change) const;

    FieldBox* oldPassword_view = nullptr;
    kit::TextField* oldPassword_tf = nullptr;
    FieldBox* password_view = nullptr;
    kit::TextField* pasword_tf = nullptr;
    FieldBox* surePassword_view = nullptr;
    kit::TextField* surePassword_tf = nullptr;
    RoundedBox* sure_view = nullptr;
    QPushButton* sureButton = nullptr;

    // Inclusive bounds on the new password's length, checked in firstFailure.
    static constexpr int kShortestPassword = 6;
    static constexpr int kLongestPassword = 18;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutViews();
    InFlightGuard* m_sendGuard = nullptr;
};
