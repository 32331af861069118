#pragma once

#include "kit/core/Money.h"
#include "ui/BaseNavigationBar.h"
#include "ui/BaseViewController.h"

#include <QPointer>

#include <optional>

class InFlightGuard;
class QLabel;
class RoundedBox;
class SmsCountdownButton;
class WalletButton;
class WithDrawalResultView;
namespace kit {
class TextField;
}

// The withdrawal form: the withdrawable balance on the gradient band, the amount, an SMS code
// with its countdown and, for accounts in 重庆, the amount that arrives (95 %). A successful
// withdrawal covers the form with the result view.
class WithDrawalViewController : public BaseViewController, public BasenavigationDelegate {
    Q_OBJECT
public:
    explicit WithDrawalViewController(QWidget* parent = nullptr);
    ~WithDrawalViewController() override;

    void viewDidLoad() override;

    // The bar's "提现说明": the withdrawal notice page.
    void detailBtnClick() override;
    // Checks the amount and asks the server for a code.
    void sendCodeBtn();
    // Checks amount and code and sends the withdrawal.
    void commentBtn();

    // The amount checks of both steps, each refusal with its toast; the amount when it passes.
    std::optional<qint64> checkedAmount();
    static bool emptyTextOfTextField(const kit::TextField* field);
    // Shows or hides the arrival line by the session's province.
    void setIsBlowCongqing();
    static bool myContainsString(const QString& text, const QString& part);
    // The arrival line for the amount as it stands.
    void textFieldChanged();
    void withDrawalSuccess();

    // Why an amount is refused; none when it may be withdrawn from the balance.
    enum class AmountFault { None, Empty, OverBalance, NotMultipleOfTen, OutOfRange };
    static AmountFault amountFault(const QString& text, kit::Money balance);
    static QString faultMessage(AmountFault fault);
    static double faultSeconds(AmountFault fault);

    QWidget* showMoneyView = nullptr;
    QLabel* moneyLabel = nullptr;
    RoundedBox* editView = nullptr;
    RoundedBox* sureView = nullptr;
    WalletButton* sure_btn = nullptr;
    kit::TextField* editMoneyTF = nullptr;
    kit::TextField* codeTF = nullptr;
    RoundedBox* sendCodeView = nullptr;
    SmsCountdownButton* send_code_btn = nullptr;
    QWidget* actualView = nullptr;
    QLabel* actualLabel = nullptr;
    QLabel* alerLabel = nullptr;
    int actualViewHeight = 0;
    int editViewHeight = 101;
    WithDrawalResultView* resultView() const;

    static constexpr int kBandHeight = 120;
    static constexpr int kRowHeight = 50;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutForm();
    // After a lost answer: the balance the server holds now shows whether the money has gone.
    void readBalance();
    void showBalance(kit::Money balance);

    QPointer<WithDrawalResultView> m_resultView;
    QList<QWidget*> m_separators;
    InFlightGuard* m_codeGuard = nullptr;
    InFlightGuard* m_withdrawGuard = nullptr;
    bool m_withdrawn = false;
    // The balance shown, which the amount is checked against.
    kit::Money m_balance;
};
