/*
 * Shows the addresses from "user/userInfo/address/get" as rows, followed by one add row, and opens
 * the edit form for a new or a tapped address. The list is fetched again on each appearance and on
 * each kShippingAddressChanged notice. Each request takes a generation number, so only the answer
 * to the latest one replaces the list. Making an address the default first asks for confirmation
 * in an alert and holds the tapped address in m_pendingDefault. It then sends the update through
 * m_defaultGuard and reloads on success.
 */
#include "wallet/addresses/ShippingAddressListViewController.h"

#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "net/HttpClient.h"
#include "net/InFlightGuard.h"
#include "session/QVBUserInfo.h"
#include "ui/BaseNavigationBar.h"
#include "ui/ChangeFollower.h"
#include "ui/ChangeNotice.h"
#include "ui/ListScreen.h"
#include "ui/NotificationNames.h"
#include "wallet/addresses/AddShippingATableViewCell.h"
#include "wallet/addresses/EditShippingAddressViewController.h"
#include "wallet/addresses/ShippingALTableViewCell.h"

#include <QJsonArray>
#include <QJsonObject>

ShippingAddressListViewController::ShippingAddressListViewController(QWidget* parent)
    : BaseViewController(parent)
    , m_defaultGuard(new InFlightGuard(this)) {}

ShippingAddressListViewController::~ShippingAddressListViewController() {
    // Deletes an alert still open when the screen goes; m_defaultAlert is a QPointer to an alert
    // that deletes itself on close, so it is null once the alert is gone and nothing is deleted
    // twice.
    if (m_defaultAlert)
        delete m_defaultAlert.data();
}

void ShippingAddressListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("收货地址"));
    m_tableView = ui::addListTable(this, QStringLiteral("addressTable"), this, this);
    // The add row shows at once, whatever becomes of the list's request.
    m_tableView->reloadData();
    // Made after the table; addressRequest calls reading() only once it exists.
    m_changes = new ChangeFollower(this, {NotificationNames::kShippingAddressChanged},
                                   [this] { addressRequest(); });
}

void ShippingAddressListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    addressRequest();
}

void ShippingAddressListViewController::addressRequest() {
    // If requests 3 and 4 are both in flight and 3 answers last, its generation is no longer
    // m_listGeneration and its answer is dropped.
    const quint64 generation = ++m_listGeneration;
    if (m_changes)
        m_changes->reading();
    HttpClient::read(
        this, QStringLiteral("user/userInfo/address/get"), QVBUserInfo::withSessionToken(),
        [this, generation](const kit::HttpOperation&, const QJsonValue& response) {
            // A failed or stale answer leaves the shown list as it was; there is no failure
            // handler.
            if (generation != m_listGeneration || !HttpClient::isSuccessResponse(response))
                return;
            m_dataSouceArray.clear();
            for (const QJsonValue& element :
                 response.toObject().value(QStringLiteral("data")).toArray()) {
                // Elements that are not objects are skipped, so the list can be shorter than
                // "data".
                if (element.isObject())
                    m_dataSouceArray.append(ShippingAddressModel::modelWithDic(element.toObject()));
            }
            m_tableView->reloadData();
        },
        nullptr);
}

void ShippingAddressListViewController::addAddress() {
    // The limit counts the loaded list; before any answer arrives the list is empty and the form
    // opens.
    if (m_dataSouceArray.size() >= kMaxAddresses) {
        JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("您最多只能有5个收货地址"),
                                                       1.5);
        return;
    }
    auto* form = new EditShippingAddressViewController;
    form->setIsAddAddress(true);
    // With no navigation controller, nothing would own the form, so it is deleted.
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(form, true);
    else
        delete form;
}

void ShippingAddressListViewController::askToMakeDefault(
    const std::shared_ptr<ShippingAddressModel>& address) {
    // No alert for a missing or already default address, or while one is up: a second tap cannot
    // replace the address being asked about.
    if (!address || address->isDefault() || m_defaultAlert)
        return;
    m_pendingDefault = address;
    auto* alert =
        new kit::AlertView(QStringLiteral("提醒"), QStringLiteral("您确认要修改默认收货地址吗？"),
                           this, QStringLiteral("不要了"), {QStringLiteral("确认")});
    // Deleting on close empties the QPointer, which lets the next tap open a new alert.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    m_defaultAlert = alert;
    alert->show();
}

void ShippingAddressListViewController::alertViewClickedButtonAtIndex(kit::AlertView* alertView,
                                                                      int buttonIndex) {
    // Buttons of any other alert are ignored.
    if (alertView != m_defaultAlert)
        return;
    // The pending address is taken out, whichever button was pressed, so a later alert starts
    // empty.
    std::shared_ptr<ShippingAddressModel> address = std::move(m_pendingDefault);
    m_pendingDefault.reset();
    // Only index 1 sends the update; any other index just drops the pending address.
    if (buttonIndex == 1 && address)
        makeDefault(address);
}

void ShippingAddressListViewController::makeDefault(
    const std::shared_ptr<ShippingAddressModel>& address) {
    const QVariantMap parameters = QVBUserInfo::withSessionToken(
        {{QStringLiteral("id"), address->addressId},
         {QStringLiteral("defaultFlag"), QStringLiteral("1")},
         {QStringLiteral("userId"), QVBUserInfo::shareUserInfos()->userid()}});
    // The notice names kShippingAddressChanged, which this screen's own ChangeFollower also
    // follows; the success handler reloads as well, and the generation check keeps only the latest
    // of these reloads.
    HttpClient::change(
        *m_defaultGuard, this, QStringLiteral("user/userInfo/address/update"), parameters,
        ui::postWhenStored(NotificationNames::kShippingAddressChanged),
        [this](const kit::HttpOperation&, const QJsonValue& response) {
            if (HttpClient::isSuccessResponse(response))
                addressRequest();
        },
        nullptr);
}

int ShippingAddressListViewController::numberOfRowsInSection(kit::TableView*, int) {
    // The add row is always last, even at kMaxAddresses; addAddress shows the limit's message
    // instead of the form.
    return int(m_dataSouceArray.size()) + 1;
}

kit::TableViewCell*
ShippingAddressListViewController::cellForRowAtIndexPath(kit::TableView* table,
                                                         const kit::IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row >= 0 && row < m_dataSouceArray.size()) {
        auto* cell = qobject_cast<ShippingALTableViewCell*>(
            table->dequeueReusableCellWithIdentifier(ShippingALTableViewCell::indentify()));
        if (!cell)
            cell = ShippingALTableViewCell::newCell();
        cell->setDataModel(m_dataSouceArray.at(row));
        // The action is set each time a cell is handed out, since a reused cell may come from
        // another row.
        cell->setMakeDefaultAction([this](const std::shared_ptr<ShippingAddressModel>& address) {
            askToMakeDefault(address);
        });
        return cell;
    }
    // Every row at or past the address count becomes the add cell.
    auto* cell = qobject_cast<AddShippingATableViewCell*>(
        table->dequeueReusableCellWithIdentifier(AddShippingATableViewCell::indentify()));
    if (!cell)
        cell = AddShippingATableViewCell::newCell();
    // Set again on each reuse, like the address cells' action.
    cell->setAddAction([this] { addAddress(); });
    return cell;
}

qreal ShippingAddressListViewController::heightForRowAtIndexPath(kit::TableView*,
                                                                 const kit::IndexPath& indexPath) {
    // With two addresses, rows 0 and 1 get the address height and row 2, the add row, gets its own
    // height.
    return indexPath.row < m_dataSouceArray.size() ? ShippingALTableViewCell::kRowHeight
                                                   : AddShippingATableViewCell::kRowHeight;
}

void ShippingAddressListViewController::didSelectRowAtIndexPath(kit::TableView* table,
                                                                const kit::IndexPath& indexPath) {
    // Deselected at once; the add row is left to its cell's add action.
    table->deselectRowAtIndexPath(indexPath);
    const int row = indexPath.row;
    if (row < 0 || row >= m_dataSouceArray.size())
        return;
    auto* form = new EditShippingAddressViewController;
    form->setIsAddAddress(false);
    // The form gets the same model object the list holds, not a copy.
    form->setAddressModel(m_dataSouceArray.at(row));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(form, true);
    else
        delete form;
}
