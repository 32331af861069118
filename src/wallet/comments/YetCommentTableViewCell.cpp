/*
 * Builds a row for one of the user's comments and sizes the row to fit the comment's text.
 * cellHeight measures the text in a 13-pixel font, within the screen's width less 50, and adds 95.
 * layoutParts gives the text label that same width so the measured height fits. The picture, name
 * and time sit at fixed positions above y 70. setDataModel fills or clears the labels and the
 * picture, and prepareForReuse clears them.
 */
#include "wallet/comments/YetCommentTableViewCell.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"
#include "ui/ElidedLabel.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"
#include "ui/RoundedBox.h"
#include "ui/RoundedImageLabel.h"
#include "ui/TextHelpers.h"
#include "ui/WrappingLabel.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kInset = 10;
// The text label starts 70 below the card's top, under the picture and the two header lines.
constexpr int kTextTop = 70;

// The font cellHeight measures with: the default font at kTextPixelSize.
QFont textFont() {
    QFont font;
    font.setPixelSize(YetCommentTableViewCell::kTextPixelSize);
    return font;
}

} // namespace

YetCommentTableViewCell::YetCommentTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : kit::TableViewCell(reuseIdentifier, parent) {
    commentView = kit::named<RoundedBox>(QStringLiteral("commentView"), contentView());
    head_image = kit::named<RoundedImageLabel>(QStringLiteral("head_image"), commentView);
    commentPreson_label =
        kit::named<ElidedLabel>(QStringLiteral("commentPreson_label"), commentView);
    time_label = kit::named<kit::Label>(QStringLiteral("time_label"), commentView);
    comment_detail_label =
        kit::named<WrappingLabel>(QStringLiteral("comment_detail_label"), commentView);
    // Wrapped and top-aligned, so the text runs downwards in lines as cellHeight measured it.
    comment_detail_label->setWordWrap(true);
    comment_detail_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

YetCommentTableViewCell::~YetCommentTableViewCell() = default;

// Unlike the constructor alone, this also runs awakeFromNib, so the card gets its style and first
// layout.
YetCommentTableViewCell* YetCommentTableViewCell::newCell() {
    auto* cell = new YetCommentTableViewCell();
    cell->awakeFromNib();
    return cell;
}

qreal YetCommentTableViewCell::cellHeight(const QString& content, qreal screenWidth) {
    // However long the comment, the row shows all of it.
    const QSizeF bounds(std::max<qreal>(0, screenWidth - kTextSideRoom),
                        std::numeric_limits<qreal>::max());
    // The height is rounded up to whole pixels, then 95 is added for the header and margins. A
    // text measuring 40.3 high gives 41 + 95 = 136.
    return std::ceil(ui::boundingRectWithSize(content, bounds, textFont()).height()) + kTextMargins;
}

void YetCommentTableViewCell::awakeFromNib() {
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    commentView->setFillColor(Qt::white);
    commentView->setCornerRadius(8);
    layoutParts();
}

void YetCommentTableViewCell::prepareForReuse() {
    kit::TableViewCell::prepareForReuse();
    // Clearing the record drops the old row's picture load and text before the cell serves another
    // row.
    setDataModel(nullptr);
}

void YetCommentTableViewCell::setDataModel(std::shared_ptr<YetCommentModel> dataModel) {
    m_dataModel = std::move(dataModel);
    if (!m_dataModel) {
        // Stops a pending picture load for the previous record, so it can't land on the cleared
        // cell.
        ui::cancelCurrentImageLoad(head_image);
        head_image->clear();
        commentPreson_label->clear();
        time_label->clear();
        comment_detail_label->clear();
        return;
    }
    ui::showRemoteImage(head_image, m_dataModel->pic,
                        ui::imageNamed(QStringLiteral("loading_error")),
                        kit::RemoteImageLoader::RefreshCached);
    commentPreson_label->setText(m_dataModel->mchName);
    time_label->setText(m_dataModel->consumeTime);
    comment_detail_label->setText(m_dataModel->content);
}

void YetCommentTableViewCell::resizeEvent(QResizeEvent* event) {
    kit::TableViewCell::resizeEvent(event);
    layoutParts();
}

void YetCommentTableViewCell::layoutParts() {
    const int cardWidth = std::max(0, width() - 2 * kInset);
    // There is no bottom inset, so the 10 above each card is the only gap between rows.
    const int cardHeight = std::max(0, height() - kInset);
    commentView->setGeometry(kInset, kInset, cardWidth, cardHeight);
    head_image->setGeometry(12, 12, 44, 44);
    const int textLeft = 12 + 44 + 10;
    const int textWidth = std::max(0, cardWidth - textLeft - 12);
    commentPreson_label->setGeometry(textLeft, 14, textWidth, 20);
    time_label->setGeometry(textLeft, 38, textWidth, 18);
    // The text is as wide as the row's height was measured for: the screen less 50 points.
    const int side = (cardWidth - std::max(0, width() - kTextSideRoom)) / 2;
    // The text fills the card below y 70. A 136 row gives a 126 card, leaving 56 for text measured
    // at 41.
    comment_detail_label->setGeometry(side, kTextTop, std::max(0, width() - kTextSideRoom),
                                      std::max(0, cardHeight - kTextTop));
}
