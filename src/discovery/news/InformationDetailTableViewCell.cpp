/*
 * Builds the news card: a styled item view inset in the content view, with the cover picture on
 * the left and the title and time stacked to its right. setDataModel fills the three parts from a
 * model. Each resize lays every part out again from the content view's current size and then
 * reclips both the card and the picture to rounded corners.
 */
#include "discovery/news/InformationDetailTableViewCell.h"

#include "discovery/news/InformationImage.h"
#include "kit/drawing/View.h"
#include "kit/text/Label.h"
#include "ui/WrappingLabel.h"

#include <QLabel>
#include <QPainterPath>
#include <QRegion>

namespace {
constexpr int kMargin = 8;
constexpr int kCornerRadius = 8;

// Clips a view to its rounded corners, picture included.
void clipToRoundedBounds(QWidget* view) {
    // A view with no size yet is left unclipped; the next resize, which has a size, sets the mask.
    if (view->size().isEmpty())
        return;
    QPainterPath path;
    path.addRoundedRect(QRectF(view->rect()), kCornerRadius, kCornerRadius);
    // The mask is the polygon traced from the rounded path, so the corners are cut sharply rather
    // than blended.
    view->setMask(QRegion(path.toFillPolygon().toPolygon()));
}
} // namespace

InformationDetailTableViewCell::InformationDetailTableViewCell(const QString& reuseIdentifier,
                                                               QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    m_itemView = kit::named<QWidget>(QStringLiteral("itemView"), contentView());
    m_itemView->setAttribute(Qt::WA_StyledBackground);
    m_detailImage = kit::named<kit::Label>(QStringLiteral("detailImage"), m_itemView);
    m_titleLabel = kit::named<WrappingLabel>(QStringLiteral("titleLabel"), m_itemView);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_timeLabel = kit::named<kit::Label>(QStringLiteral("timeLabel"), m_itemView);
    // The three parts and the card let presses fall through to the cell beneath them, so a press
    // anywhere on the card is handled by the cell.
    for (QWidget* part : {static_cast<QWidget*>(m_detailImage), static_cast<QWidget*>(m_titleLabel),
                          static_cast<QWidget*>(m_timeLabel)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_itemView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

InformationDetailTableViewCell::~InformationDetailTableViewCell() = default;

void InformationDetailTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
}

void InformationDetailTableViewCell::setDataModel(std::shared_ptr<InformationBannerModel> model) {
    m_dataModel = std::move(model);
    // A null model is stored, but the labels keep whatever they showed before.
    if (!m_dataModel)
        return;
    // The cover loads through showInformationImage, which crops it to fill the picture label; the
    // app's own "loading_error" picture is its placeholder.
    showInformationImage(m_detailImage, m_dataModel->cover, QStringLiteral("loading_error"));
    m_titleLabel->setText(m_dataModel->title);
    m_timeLabel->setText(m_dataModel->createTime);
}

void InformationDetailTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    const int width = contentView()->width();
    const int height = contentView()->height();
    // The card is inset by the margin on the left, top and right, but not at the bottom. For a
    // 375×105 content view the card sits at (8,8) and is 359×97; the width and height are clamped
    // at zero for a very small view.
    m_itemView->setGeometry(kMargin, kMargin, std::max(0, width - 2 * kMargin),
                            std::max(0, height - kMargin));
    const int cardHeight = m_itemView->height();
    const int imageHeight = std::max(0, cardHeight - 2 * kMargin);
    // The picture keeps a 4:3 shape. In the 97-high card the picture is 81 high (97−16) and 108
    // wide (81×4/3), so the text starts at 124 and is 227 wide (359−124−8).
    const int imageWidth = imageHeight * 4 / 3;
    m_detailImage->setGeometry(kMargin, kMargin, imageWidth, imageHeight);
    const int textLeft = imageWidth + 2 * kMargin;
    const int textWidth = std::max(0, m_itemView->width() - textLeft - kMargin);
    // The title takes the picture's height less the 20-pixel line kept for the time, which sits
    // just below it, level with the picture's bottom edge.
    m_titleLabel->setGeometry(textLeft, kMargin, textWidth, imageHeight - 20);
    m_timeLabel->setGeometry(textLeft, kMargin + imageHeight - 20, textWidth, 20);
    // Both masks depend on the current sizes, so they are rebuilt after every layout.
    clipToRoundedBounds(m_itemView);
    clipToRoundedBounds(m_detailImage);
}
