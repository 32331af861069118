#pragma once

#include "discovery/merchant/BussessDetailModel.h"
#include "ui/BaseTableViewCell.h"

#include <memory>

class QLabel;
class QPushButton;

// The merchant's description, and a button for its further photos.
class BussessinfoDetailTableViewCell : public BaseTableViewCell {
    Q_OBJECT
public:
    explicit BussessinfoDetailTableViewCell(const QString& reuseIdentifier = indentify(),
                                            QWidget* parent = nullptr);
    ~BussessinfoDetailTableViewCell() override;

    static QString indentify() { return indentifyOf<BussessinfoDetailTableViewCell>(); }
    static BussessinfoDetailTableViewCell* newCell() {
        return newCellOf<BussessinfoDetailTableViewCell>();
    }

    // Shown, and measured, in place of an empty description.
    static QString emptyDescriptionText();
    // The row's height beside its text, and the text's inset from the screen's edges.
    static constexpr int kFrameHeight = 128;
    static constexpr int kTextSideInsets = 50;
    // The text's font size in pixels as the style sheet gives it; rows are measured in it.
    static constexpr int kTextSize = 13;

    void awakeFromNib() override;

    std::shared_ptr<BussessDetailModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<BussessDetailModel> dataModel);

    void checkMoreImage_btn();

    QWidget* show_view = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* introduce_label = nullptr;
    QPushButton* moreImageButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<BussessDetailModel> m_dataModel;
};
