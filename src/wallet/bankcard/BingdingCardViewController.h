#pragma once

#include "ui/BaseViewController.h"
#include "wallet/bankcard/BankPickViewDelegate.h"
#include "wallet/region/PSCityPickerView.h"

#include <QPointer>

class BankPickView;
class InFlightGuard;
class QLabel;
class QLineEdit;
class RoundedBox;
class WalletButton;
namespace kit {
class CardNumberField;
class TextField;
} // namespace kit

// The form that binds the one bank card cashback is withdrawn to: card number (grouped by four),
// bank and province from pickers, holder, phone number kept at the bank and identity-card
// number. A successful binding is written into the session, so the withdrawal page shows the card
// at once, and the form goes back.
class BingdingCardViewController : public BaseViewController,
                                   public BankPickViewDelegate,
                                   public PSCityPickerViewDelegate {
    Q_OBJECT
public:
    explicit BingdingCardViewController(QWidget* parent = nullptr);
    ~BingdingCardViewController() override;

    void viewDidLoad() override;

    // Opens the bank picker (the bank field takes the focus).
    void banLabelBtn();
    // Opens the province picker.
    void provincesBtn();
    // Checks the fields and sends the binding.
    void bingdingBtn();
    // The empty-field checks in the form's order, each with its toast; true when all pass.
    bool valueValidated();
    static bool emptyTextOfTextField(const QLineEdit* field);

    void bankPickerView(BankPickView* picker, const QString& bankName,
                        const QString& bankId) override;
    void cityPickerView(PSCityPickerView* picker, const QString& province, const QString& city,
                        const QString& district) override;

    BankPickView* bankPicker();
    BankPickView* cityPicker();

    QString bank_id() const { return m_bank_id; }
    QString tempBankName() const { return m_tempBankName; }
    QString tempProName() const { return m_tempProName; }

    kit::CardNumberField* bankCardNu = nullptr;
    kit::TextField* bankLabel = nullptr;
    kit::TextField* provincesTF = nullptr;
    kit::TextField* nameTF = nullptr;
    kit::TextField* phoneTF = nullptr;
    kit::TextField* idCardNUTF = nullptr;
    RoundedBox* editView = nullptr;
    RoundedBox* sureView = nullptr;
    WalletButton* sureBtn = nullptr;

    static constexpr int kRowHeight = 44;
    static constexpr int kPhoneLimit = 11;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void textFieldDidEndEditing(kit::TextField* field);
    void bound();
    void layoutForm();

    QPointer<BankPickView> m_bankPicker;
    QPointer<BankPickView> m_cityPicker;
    QString m_bank_id;
    QString m_tempBankName;
    QString m_tempProName;
    QList<QLabel*> m_captions;
    QList<QWidget*> m_separators;
    InFlightGuard* m_bindGuard = nullptr;
};
