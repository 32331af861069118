#pragma once

#include "account/login/SmsCodeFormViewController.h"

// Sets a new password for an account whose number gets an SMS code; the user then logs in on the
// login screen with it.
class ForgetPasswordViewController : public SmsCodeFormViewController {
    Q_OBJECT
public:
    explicit ForgetPasswordViewController(QWidget* parent = nullptr);
    ~ForgetPasswordViewController() override;

    void setLoginConrest() override;

    double sureBtnheight = 0;

protected:
    QString screenTitle() const override { return QStringLiteral("找回密码"); }
    QString codePath() const override { return QStringLiteral("sms/sendForgetPwdCode"); }
    QString sureTitle() const override { return QStringLiteral("确定"); }
    QString passwordPlaceholder() const override {
        return QStringLiteral("请输入新密码(不少于6位)");
    }
    QString repeatPlaceholder() const override { return QStringLiteral("请重复新密码"); }
    QString repeatEmptyText() const override { return QStringLiteral("请重复新密码"); }
    double sureSpacing() const override { return sureBtnheight; }
    void submit(const QString& phone, const QString& code, const QString& digest) override;
};
