#pragma once

#include "wallet/orders/OrderModel.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <memory>

class InFlightGuard;
class MoView;
class PayViewDelegate;
class QLabel;
class RoundedBox;
class WalletButton;
namespace kit {
class TextField;
}

// The overlay in which an unpaid order is paid with the login password. It lies over the whole
// navigation view, bar included, sends the confirm request itself and shows the result: a tick,
// the wrong-password state, or it closes.
//
// One overlay serves every order of its screen: each setDataModel() is a new showing and puts it
// back to its entry state once. An answer that comes after its showing ended (the overlay was
// closed, or shows another order now) changes nothing on screen; the list is still reloaded when
// that answer says the order was paid or can no longer be paid.
class PayView : public QWidget {
    Q_OBJECT
public:
    explicit PayView(QWidget* parent = nullptr);
    ~PayView() override;

    std::shared_ptr<OrderModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<OrderModel> dataModel);
    PayViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PayViewDelegate* delegate) { m_delegate = delegate; }

    // The actions: confirm, close, forgotten password, and a tap on the dimmed background.
    void sureBtnAction();
    void cancelBtnAction();
    void forgetBtnAction();
    void tap();

    // Closed: taken off the screen until the next order is shown.
    bool isClosed() const { return isHidden(); }
    bool isWrongPasswordShown() const;
    // The password box's frame: grey, or the accent colour after a wrong password.
    QColor passwordBorderColor() const { return m_borderColor; }

    RoundedBox* backView = nullptr;
    RoundedBox* item_view = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* amountLabel = nullptr;
    RoundedBox* password_view = nullptr;
    kit::TextField* password_tf = nullptr;
    QLabel* passorError = nullptr;
    WalletButton* forgetBtn = nullptr;
    WalletButton* cancelBtn = nullptr;
    WalletButton* sureBtn = nullptr;
    RoundedBox* successView = nullptr;
    QLabel* successLabel = nullptr;
    MoView* anmintionView() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resetToEntry();
    void layoutParts();
    void placeMark();
    void setWrongPassword(bool wrong);
    void close();
    void answered(quint64 showing, const QJsonValue& response);
    void showSuccess();

    RoundedBox* m_buttonLine = nullptr;
    RoundedBox* m_buttonDivider = nullptr;
    QColor m_borderColor;
    std::shared_ptr<OrderModel> m_dataModel;
    PayViewDelegate* m_delegate = nullptr;
    QPointer<MoView> m_anmintionView;
    InFlightGuard* m_payGuard = nullptr;
    // Counts the showings; an answer carries the one it was sent in.
    quint64 m_showing = 0;
    bool m_paid = false;
};
