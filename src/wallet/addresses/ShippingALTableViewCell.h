#pragma once

#include "kit/lists/TableViewCell.h"
#include "wallet/addresses/ShippingAddressModel.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class RoundedBox;

// One shipping address: the recipient, the address, and a button that marks it as the default.
class ShippingALTableViewCell : public kit::TableViewCell {
    Q_OBJECT
public:
    explicit ShippingALTableViewCell(const QString& reuseIdentifier = indentify(),
                                     QWidget* parent = nullptr);
    ~ShippingALTableViewCell() override;

    static QString indentify() { return QStringLiteral("ShippingALTableViewCell"); }
    static ShippingALTableViewCell* newCell();

    static constexpr int kRowHeight = 100;

    void awakeFromNib();
    void prepareForReuse() override;

    std::shared_ptr<ShippingAddressModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<ShippingAddressModel> dataModel);

    using AddressAction = std::function<void(const std::shared_ptr<ShippingAddressModel>& address)>;
    // Asked when the user taps the default button of an address that is not the default.
    void setMakeDefaultAction(AddressAction action) { m_makeDefaultAction = std::move(action); }
    // The default button's action.
    void select_btnAction();
    // Whether the default button shows this address as the default ("select_yes").
    bool isDefaultShown() const { return m_defaultShown; }

    RoundedBox* item_view = nullptr;
    QPushButton* select_btn = nullptr;
    QLabel* shippingPerson = nullptr;
    QLabel* shippingAddress = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    void showDefault(bool isDefault);

    bool m_defaultShown = false;
    std::shared_ptr<ShippingAddressModel> m_dataModel;
    AddressAction m_makeDefaultAction;
};
