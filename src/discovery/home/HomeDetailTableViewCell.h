#pragma once

#include "discovery/home/HomeBannerModel.h"
#include "ui/BaseTableViewCell.h"

#include <QPointer>

#include <memory>

class QLabel;

// A merchant in the home list: picture, name, description, industry and distance. A merchant
// of high quality (not from a search) shows the badge in place of industry and distance.
class HomeDetailTableViewCell : public BaseTableViewCell {
    Q_OBJECT
public:
    explicit HomeDetailTableViewCell(const QString& reuseIdentifier = indentify(),
                                     QWidget* parent = nullptr);
    ~HomeDetailTableViewCell() override;

    static QString indentify() { return indentifyOf<HomeDetailTableViewCell>(); }
    static HomeDetailTableViewCell* newCell() { return newCellOf<HomeDetailTableViewCell>(); }

    static constexpr int kRowHeight = 95;
    static QString highQualityBadgeText();

    void awakeFromNib() override;

    std::shared_ptr<HomeBannerModel> dataModel() const { return m_dataModel; }
    void setDataModel(std::shared_ptr<HomeBannerModel> dataModel);

    // The parts both merchant rows share.
    static void applyFixedLook(BaseTableViewCell* cell, QWidget* itemView, QLabel* bussessImage,
                               QLabel* name_label, QLabel* detail_label, QLabel* sort_label);
    static void showPicture(QLabel* bussessImage, const QString& pic);
    // Makes the label's font smaller until its text fits its width.
    static void fitFontToWidth(QLabel* label);
    static void layoutCard(QWidget* cell, QWidget* itemView, QLabel* bussessImage,
                           QLabel* name_label, QLabel* detail_label, QLabel* sort_label);

    QPointer<QWidget> itemView;
    QPointer<QLabel> bussessImage;
    QPointer<QLabel> name_label;
    QPointer<QLabel> detail_label;
    QPointer<QLabel> sort_label;
    QPointer<QLabel> kimter_label;
    QPointer<QLabel> kmiterImage;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutDistance();

    std::shared_ptr<HomeBannerModel> m_dataModel;
};
