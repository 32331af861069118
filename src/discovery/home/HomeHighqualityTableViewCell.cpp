/*
 * Fills and lays out the high-quality merchant card by borrowing HomeDetailTableViewCell's static
 * helpers. awakeFromNib applies the shared look and hides the badge until setDataModel decides
 * whether to show it.
 */
#include "discovery/home/HomeHighqualityTableViewCell.h"

#include "discovery/home/HomeDetailTableViewCell.h"
#include "kit/drawing/View.h"
#include "kit/text/Label.h"
#include "ui/ElidedLabel.h"

#include <QLabel>

HomeHighqualityTableViewCell::HomeHighqualityTableViewCell(const QString& reuseIdentifier,
                                                           QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    itemView = kit::named<QWidget>(QStringLiteral("itemView"), contentView());
    bussessImage = kit::named<kit::Label>(QStringLiteral("bussessImage"), itemView);
    name_label = kit::named<ElidedLabel>(QStringLiteral("name_label"), itemView);
    detail_label = kit::named<ElidedLabel>(QStringLiteral("detail_label"), itemView);
    sort_label = kit::named<kit::Label>(QStringLiteral("sort_label"), itemView);
}

HomeHighqualityTableViewCell::~HomeHighqualityTableViewCell() = default;

void HomeHighqualityTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    HomeDetailTableViewCell::applyFixedLook(this, itemView, bussessImage, name_label, detail_label,
                                            sort_label);
    sort_label->hide();
}

// A null model is shown as an empty one: blank texts, only the placeholder picture, and a hidden
// badge because the industry is empty.
void HomeHighqualityTableViewCell::setDataModel(std::shared_ptr<HomeBannerModel> dataModel) {
    m_dataModel = std::move(dataModel);
    const HomeBannerModel empty;
    const HomeBannerModel& model = m_dataModel ? *m_dataModel : empty;
    HomeDetailTableViewCell::showPicture(bussessImage, model.pic);
    name_label->setText(model.name);
    detail_label->setText(model.desc);
    // A search result never shows the badge, even from a high-quality merchant; it shows the
    // industry instead, and the label stays hidden when there is none.
    if (model.isHighQuality() && !model.isSearchResult) {
        sort_label->setText(HomeDetailTableViewCell::highQualityBadgeText());
        sort_label->show();
    } else {
        sort_label->setText(model.trade);
        sort_label->setHidden(model.trade.isEmpty());
    }
    // Refitted after every text change because the fitted size depends on the text. resizeEvent
    // refits again through layoutCard once the width is known.
    HomeDetailTableViewCell::fitFontToWidth(sort_label);
}

void HomeHighqualityTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    HomeDetailTableViewCell::layoutCard(this, itemView, bussessImage, name_label, detail_label,
                                        sort_label);
}
