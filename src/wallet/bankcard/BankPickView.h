#pragma once

#include "kit/lists/PickerView.h"

#include <QList>
#include <QVariantMap>

class BankPickViewDelegate;

// The one-wheel picker of the bank-card form: the issuing banks, or (address mode) the province
// names of the bundled list "city" in the list's numeric order. Each entry has a "bankName" and
// a "bankId" ("0" for every province).
class BankPickView : public kit::PickerView,
                     public kit::PickerViewDataSource,
                     public kit::PickerViewDelegate {
    Q_OBJECT
public:
    explicit BankPickView(QWidget* parent = nullptr);
    ~BankPickView() override;

    // Address mode; to be set before the rows are first used.
    bool isAddressPicker() const { return m_isAddressPicker; }
    void setIsAddressPicker(bool isAddressPicker);
    // Switches to the province rows when given true (no screen does).
    void initWithIsAddrss(bool isAddress);

    BankPickViewDelegate* bankdelegate() const { return m_bankdelegate; }
    void setBankdelegate(BankPickViewDelegate* delegate) { m_bankdelegate = delegate; }

    // The rows, filled on first use.
    const QList<QVariantMap>& dataSouceArray();

    static QList<QVariantMap> banks();
    static QList<QVariantMap> provinces();

    int numberOfComponents(kit::PickerView*) override { return 1; }
    int numberOfRowsInComponent(kit::PickerView*, int component) override;
    QString titleForRow(kit::PickerView*, int row, int component) override;
    QWidget* viewForRow(kit::PickerView*, int row, int component, QWidget* reusingView) override;
    qreal widthForComponent(kit::PickerView*, int) override { return kComponentWidth; }
    void didSelectRow(kit::PickerView*, int row, int component) override;

    static constexpr qreal kComponentWidth = 100;

private:
    QString nameAt(int row);

    bool m_isAddressPicker = false;
    bool m_filled = false;
    QList<QVariantMap> m_dataSouceArray;
    BankPickViewDelegate* m_bankdelegate = nullptr;
};
