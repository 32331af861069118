#include "discovery/home/HomeHighqualityTableViewCell.h"

#include "discovery/home/HomeDetailTableViewCell.h"
#include "kit/text/Label.h"
#include "ui/ElidedLabel.h"

#include <QLabel>

HomeHighqualityTableViewCell::HomeHighqualityTableViewCell(const QString& reuseIdentifier,
                                                           QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    itemView = new QWidget(contentView());
    itemView->setObjectName(QStringLiteral("itemView"));
    bussessImage = new kit::Label(itemView);
    bussessImage->setObjectName(QStringLiteral("bussessImage"));
    name_label = new ElidedLabel(itemView);
    name_label->setObjectName(QStringLiteral("name_label"));
    detail_label = new ElidedLabel(itemView);
    detail_label->setObjectName(QStringLiteral("detail_label"));
    sort_label = new kit::Label(itemView);
    sort_label->setObjectName(QStringLiteral("sort_label"));
}

HomeHighqualityTableViewCell::~HomeHighqualityTableViewCell() = default;

void HomeHighqualityTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    HomeDetailTableViewCell::applyFixedLook(this, itemView, bussessImage, name_label, detail_label,
                                            sort_label);
    sort_label->hide();
}

void HomeHighqualityTableViewCell::setDataModel(std::shared_ptr<HomeBannerModel> dataModel) {
    m_dataModel = std::move(dataModel);
    const HomeBannerModel empty;
    const HomeBannerModel& model = m_dataModel ? *m_dataModel : empty;
    HomeDetailTableViewCell::showPicture(bussessImage, model.pic);
    name_label->setText(model.name);
    detail_label->setText(model.desc);
    if (model.isHighQuality() && !model.isSearchResult) {
        sort_label->setText(HomeDetailTableViewCell::highQualityBadgeText());
        sort_label->show();
    } else {
        sort_label->setText(model.trade);
        sort_label->setHidden(model.trade.isEmpty());
    }
    HomeDetailTableViewCell::fitFontToWidth(sort_label);
}

void HomeHighqualityTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    HomeDetailTableViewCell::layoutCard(this, itemView, bussessImage, name_label, detail_label,
                                        sort_label);
}
