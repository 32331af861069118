/*
 * Builds one industry tile. item_view inside the content view holds a scaled picture label and a
 * centred name label. setDataModel fills them from a SortModel, loading the icon remotely with the
 * loading_error picture shown meanwhile, and resizeEvent lays them out.
 */
#include "discovery/home/IndustryCollectionViewCell.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"

#include <QLabel>

IndustryCollectionViewCell::IndustryCollectionViewCell(const QString& reuseIdentifier,
                                                       QWidget* parent)
    : BaseCollectionViewCell(reuseIdentifier, parent) {
    item_view = kit::named<QWidget>(QStringLiteral("item_view"), contentView());
    industry_image = kit::named<kit::Label>(QStringLiteral("industry_image"), item_view);
    // The picture stretches to fill the label's square.
    industry_image->setScaledContents(true);
    name_label = kit::named<kit::Label>(QStringLiteral("name_label"), item_view);
    name_label->setAlignment(Qt::AlignCenter);
}

IndustryCollectionViewCell::~IndustryCollectionViewCell() = default;

// The grid shows through the tile's seams; both colours are the style sheet's.
void IndustryCollectionViewCell::awakeFromNib() {
    setAutoFillBackground(false);
    contentView()->setAttribute(Qt::WA_StyledBackground);
    item_view->setAttribute(Qt::WA_StyledBackground);
}

void IndustryCollectionViewCell::setDataModel(std::shared_ptr<SortModel> model) {
    m_dataModel = std::move(model);
    // A null model is stored but leaves the previous name and picture on screen.
    if (!m_dataModel)
        return;
    name_label->setText(m_dataModel->name);
    ui::showRemoteImage(industry_image, m_dataModel->icon,
                        ui::imageNamed(QStringLiteral("loading_error")), ui::RemoteImageOptions());
}

// The tile leaves a one-point seam on its right and bottom, the grid's lines between tiles.
void IndustryCollectionViewCell::resizeEvent(QResizeEvent* event) {
    BaseCollectionViewCell::resizeEvent(event);
    const QSize size = contentView()->size();
    item_view->setGeometry(0, 0, size.width() - 1, size.height() - 1);
    // Worked through: an 80 by 100 content gives a 79 by 99 tile, a 39-point picture at (20, 12),
    // and a name label from y 54 that is 41 high.
    const int side = std::max(0, std::min(item_view->width(), item_view->height()) / 2);
    industry_image->setGeometry((item_view->width() - side) / 2, item_view->height() / 8, side,
                                side);
    name_label->setGeometry(
        0, industry_image->geometry().bottom() + 4, item_view->width(),
        std::max(0, item_view->height() - industry_image->geometry().bottom() - 8));
}
