#pragma once

#include "kit/screens/AlertView.h"
#include "net/HttpCallbacks.h"
#include "ui/BaseNavigationBar.h"
#include "ui/BaseViewController.h"
#include "wallet/addresses/ShippingAddressModel.h"
#include "wallet/region/PSCityPickerView.h"

#include <QPointer>

#include <memory>

class InFlightGuard;
class QLabel;
class RoundedBox;
class WalletButton;
namespace kit {
class TextField;
}

// The form of one shipping address: adds a new one, or changes or deletes the one given. The
// region comes from the province, city and district picker in the keyboard's place.
class EditShippingAddressViewController : public BaseViewController,
                                          public BasenavigationDelegate,
                                          public PSCityPickerViewDelegate,
                                          public kit::AlertViewDelegate {
    Q_OBJECT
public:
    explicit EditShippingAddressViewController(QWidget* parent = nullptr);
    ~EditShippingAddressViewController() override;

    static constexpr int kNameLimit = 11;
    static constexpr int kStreetLimit = 26;
    static constexpr int kPhoneLimit = 11;

    bool isAddAddress() const { return m_isAddAddress; }
    void setIsAddAddress(bool isAddAddress) { m_isAddAddress = isAddAddress; }
    std::shared_ptr<ShippingAddressModel> addressModel() const { return m_addressModel; }
    void setAddressModel(std::shared_ptr<ShippingAddressModel> model) {
        m_addressModel = std::move(model);
    }

    QString proStr() const { return m_proStr; }
    QString shiStr() const { return m_shiStr; }
    QString quStr() const { return m_quStr; }
    // The picker, made on first use.
    PSCityPickerView* cityPicker();

    void viewDidLoad() override;

    // The save button: trims, checks, sends.
    void sure_btn();
    // The checks in their order; a failed one shows its message and gives false.
    bool valueValidated();
    static bool emptyTextOfTextField(const kit::TextField* field);
    // The bar's right-hand button: deletes the address, once the user confirms.
    void detailBtnClick() override;

    void cityPickerView(PSCityPickerView* picker, const QString& province, const QString& city,
                        const QString& district) override;
    void alertViewClickedButtonAtIndex(kit::AlertView* alertView, int buttonIndex) override;

    RoundedBox* edit_view = nullptr;
    kit::TextField* shippingPersonTF = nullptr;
    kit::TextField* provincesTF = nullptr;
    kit::TextField* detailAddressTF = nullptr;
    kit::TextField* ZipCodeTF = nullptr;
    kit::TextField* phoneTF = nullptr;
    RoundedBox* sureView = nullptr;
    WalletButton* sureButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void layoutForm();
    void showRegion();
    void send(const QString& path, const QVariantMap& parameters, const QString& doneMessage);
    // After an add whose answer was lost: the add is done when the list holds the address now,
    // and sent only when it does not.
    void addUnlessListed(const QVariantMap& parameters);
    void done(const QString& doneMessage);
    HttpSuccess doneOnSuccess(const QString& doneMessage);
    HttpFailure failed(bool adding);

    bool m_isAddAddress = false;
    std::shared_ptr<ShippingAddressModel> m_addressModel;
    QPointer<PSCityPickerView> m_cityPicker;
    QString m_proStr;
    QString m_shiStr;
    QString m_quStr;
    QList<QLabel*> m_captions;
    QList<RoundedBox*> m_lines;
    InFlightGuard* m_sendGuard = nullptr;
    QPointer<kit::AlertView> m_deleteAlert;
    // The last add's answer was lost: the server may hold the address already.
    bool m_addMayHaveGone = false;
};
