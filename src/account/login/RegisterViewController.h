#pragma once

#include "account/login/SmsCodeFormViewController.h"

class QLabel;

// Creates an account from a mobile number confirmed by an SMS code, then logs the new user in.
class RegisterViewController : public SmsCodeFormViewController {
    Q_OBJECT
public:
    explicit RegisterViewController(QWidget* parent = nullptr);
    ~RegisterViewController() override;

    void viewDidLoad() override;
    void setLoginConrest() override;

    void autoLogin();
    void clickProLabel();

    // The terms line: its own text, with the characters that name the terms in red.
    static QString protocolText() {
        return QStringLiteral("注册即表示同意《用户使用条款及服务协议》");
    }
    // The terms line as rich text: the 13 characters from index 7 red, as far as the text goes.
    static QString protocolRichText(const QString& text);

    QLabel* protocolLabel = nullptr;
    double sureBtnHeight = 0;

protected:
    QString screenTitle() const override { return QStringLiteral("注册"); }
    QString codePath() const override { return QStringLiteral("sms/sendCommonCode"); }
    QString sureTitle() const override { return QStringLiteral("注册"); }
    QString passwordPlaceholder() const override { return QStringLiteral("请输入密码(不少于6位)"); }
    QString repeatPlaceholder() const override { return QStringLiteral("请确认密码"); }
    QString repeatEmptyText() const override { return QStringLiteral("请确认密码"); }
    double sureSpacing() const override { return sureBtnHeight; }
    void submit(const QString& phone, const QString& code, const QString& digest) override;
    void layoutBelow(int top) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
