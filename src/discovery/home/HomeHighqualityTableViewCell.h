/*
 * Declares the card with picture, name, description and one label that holds either the badge or
 * the industry, without HomeDetailTableViewCell's distance parts. Its widget fields are QPointers
 * to the card's children and become null if those children are deleted.
 */
#pragma once

#include "discovery/home/HomeBannerModel.h"
#include "ui/BaseTableViewCell.h"

#include <QPointer>

#include <memory>

class QLabel;

// A high-quality merchant in the home list: the badge takes the place of industry and distance.
class HomeHighqualityTableViewCell : public BaseTableViewCell {
    Q_OBJECT
public:
    explicit HomeHighqualityTableViewCell(const QString& reuseIdentifier = indentify(),
                                          QWidget* parent = nullptr);
    ~HomeHighqualityTableViewCell() override;

    static QString indentify() { return indentifyOf<HomeHighqualityTableViewCell>(); }
    static HomeHighqualityTableViewCell* newCell() {
        return newCellOf<HomeHighqualityTableViewCell>();
    }

    void awakeFromNib() override;

    std::shared_ptr<HomeBannerModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<HomeBannerModel> dataModel);

    QPointer<QWidget> itemView;
    QPointer<QLabel> bussessImage;
    QPointer<QLabel> name_label;
    QPointer<QLabel> detail_label;
    QPointer<QLabel> sort_label;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shared ownership of the merchant shown; it is null until setDataModel runs.
    std::shared_ptr<HomeBannerModel> m_dataModel;
};
