#pragma once

#include "discovery/merchant/BussessDetailModel.h"
#include "ui/BaseTableViewCell.h"

#include <memory>

class QLabel;
class QPushButton;

// The merchant's address, with buttons to call it and to see it on the map.
class BussessInfoTableViewCell : public BaseTableViewCell {
    Q_OBJECT
public:
    explicit BussessInfoTableViewCell(const QString& reuseIdentifier = indentify(),
                                      QWidget* parent = nullptr);
    ~BussessInfoTableViewCell() override;

    static QString indentify() { return indentifyOf<BussessInfoTableViewCell>(); }
    static BussessInfoTableViewCell* newCell() { return newCellOf<BussessInfoTableViewCell>(); }

    // The tag of the page view that places calls, kept in the owning screen's view.
    static constexpr int kCallWebViewTag = 1000;
    // What a merchant's phone text dials: its digits, a leading "+", and a pause (",") before an
    // extension that follows "转" or a comma; nothing else of the text reaches the "tel:" address.
    // Empty when the text holds no digit.
    static QString dialledNumber(const QString& phone);

    void awakeFromNib() override;

    std::shared_ptr<BussessDetailModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<BussessDetailModel> dataModel);

    void call_btn();
    void check_address_btn();

    QWidget* show_view = nullptr;
    QLabel* address_label = nullptr;
    QPushButton* callButton = nullptr;
    QPushButton* mapButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<BussessDetailModel> m_dataModel;
};
