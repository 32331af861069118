#pragma once

#include "kit/lists/TableView.h"
#include "kit/screens/AlertView.h"
#include "ui/BaseViewController.h"
#include "wallet/addresses/ShippingAddressModel.h"

#include <QPointer>

#include <memory>

class ChangeFollower;
class InFlightGuard;

// The user's shipping addresses, each with a button that makes it the default, and a row for
// adding one while there are fewer than five. Reloaded whole each time the screen shows.
class ShippingAddressListViewController : public BaseViewController,
                                          public kit::TableViewDataSource,
                                          public kit::TableViewDelegate,
                                          public kit::AlertViewDelegate {
    Q_OBJECT
public:
    explicit ShippingAddressListViewController(QWidget* parent = nullptr);
    ~ShippingAddressListViewController() override;

    static constexpr int kMaxAddresses = 5;

    kit::TableView* tableView() const { return m_tableView; }
    const ShippingAddressList& dataSouceArray() const { return m_dataSouceArray; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void addressRequest();
    // The add row: the form for a new address, or the limit's message.
    void addAddress();
    // The default button of an address that is not the default: asks first.
    void askToMakeDefault(const std::shared_ptr<ShippingAddressModel>& address);

    int numberOfRowsInSection(kit::TableView* tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView* tableView,
                                              const kit::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(kit::TableView* tableView,
                                  const kit::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView* tableView,
                                 const kit::IndexPath& indexPath) override;
    void alertViewClickedButtonAtIndex(kit::AlertView* alertView, int buttonIndex) override;

private:
    void makeDefault(const std::shared_ptr<ShippingAddressModel>& address);

    kit::TableView* m_tableView = nullptr;
    ShippingAddressList m_dataSouceArray;
    // Answers of an earlier list request than the last one sent are stale.
    quint64 m_listGeneration = 0;
    ChangeFollower* m_changes = nullptr;
    InFlightGuard* m_defaultGuard = nullptr;
    QPointer<kit::AlertView> m_defaultAlert;
    // The address whose button was tapped, kept from the moment the alert showed: a reload while
    // the alert is up may put another address in that row.
    std::shared_ptr<ShippingAddressModel> m_pendingDefault;
};
