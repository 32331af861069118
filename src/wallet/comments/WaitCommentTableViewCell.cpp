/*
 * Builds and lays out a row for one consumption that is still waiting for a comment. The
 * constructor creates the card, the picture, two labels and a button panel, and awakeFromNib
 * styles them. setDataModel fills the parts or clears them, and resizeEvent re-runs layoutParts so
 * the geometry follows the row's size. A click on the button goes through comment_btnAction to the
 * callback the owning screen installed, which receives the cell's current record.
 */
#include "wallet/comments/WaitCommentTableViewCell.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"
#include "ui/Colors.h"
#include "ui/ElidedLabel.h"
#include "ui/Images.h"
#include "ui/RemoteImage.h"
#include "ui/RoundedBox.h"
#include "ui/RoundedImageLabel.h"
#include "ui/WalletButton.h"

#include <QLabel>

#include <algorithm>

namespace {

constexpr int kInset = 10;
constexpr int kHeadSize = 44;
constexpr int kCommentWidth = 76;
constexpr int kButtonHeight = 28;

// Only the pixel size changes; the widget's other font settings are kept.
void setPixelSize(QWidget* widget, int size) {
    QFont font = widget->font();
    font.setPixelSize(size);
    widget->setFont(font);
}

} // namespace

WaitCommentTableViewCell::WaitCommentTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    item_view = kit::named<RoundedBox>(QStringLiteral("item_view"), contentView());
    head_image = kit::named<RoundedImageLabel>(QStringLiteral("head_image"), item_view);
    name_label = kit::named<ElidedLabel>(QStringLiteral("name_label"), item_view);
    time_label = kit::named<kit::Label>(QStringLiteral("time_label"), item_view);
    comment_view = kit::named<RoundedBox>(QStringLiteral("comment_view"), item_view);
    comment_btn = kit::named<WalletButton>(QStringLiteral("comment_btn"), QStringLiteral("评论"),
                                           comment_view);
    // The click reaches the screen only through comment_btnAction, which first checks that there
    // is a record and a callback.
    connect(comment_btn, &QPushButton::clicked, this, &WaitCommentTableViewCell::comment_btnAction);
}

WaitCommentTableViewCell::~WaitCommentTableViewCell() = default;

void WaitCommentTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::None);
    item_view->setFillColor(Qt::white);
    item_view->setCornerRadius(8);
    comment_btn->setFillColor(ui::accentColor());
    comment_btn->setTitleColor(Qt::white);
    // Half the button's height gives fully round ends: 28 / 2 = 14.
    comment_btn->setCornerRadius(kButtonHeight / 2.0);
    comment_btn->setCursor(Qt::PointingHandCursor);
    setPixelSize(comment_btn, 13);
    // Lays the parts out at the cell's current size; later sizes arrive through resizeEvent.
    layoutParts();
}

void WaitCommentTableViewCell::prepareForReuse() {
    BaseTableViewCell::prepareForReuse();
    // A null record clears the previous row's picture and text before the cell shows another row.
    setDataModel(nullptr);
}

void WaitCommentTableViewCell::setDataModel(std::shared_ptr<WaitCommentModel> dataModel) {
    m_dataModel = std::move(dataModel);
    if (!m_dataModel) {
        // Cancels any picture load still running for the previous record, so it doesn't land on
        // the reused cell.
        ui::cancelCurrentImageLoad(head_image);
        head_image->clear();
        name_label->clear();
        time_label->clear();
        return;
    }
    ui::showRemoteImage(head_image, m_dataModel->pic,
                        ui::imageNamed(QStringLiteral("loading_error")),
                        kit::RemoteImageLoader::RefreshCached);
    name_label->setText(m_dataModel->mchName);
    time_label->setText(m_dataModel->consumeTime);
}

void WaitCommentTableViewCell::comment_btnAction() {
    // Does nothing when the cell has no record or no action has been set.
    if (m_dataModel && m_commentAction)
        m_commentAction(m_dataModel);
}

void WaitCommentTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    layoutParts();
}

void WaitCommentTableViewCell::layoutParts() {
    // The card is inset 10 on the left, right and top, with none at the bottom. For example, a
    // 320×68 cell gives a 300×58 card at (10, 10).
    const int cardWidth = std::max(0, width() - 2 * kInset);
    const int cardHeight = std::max(0, height() - kInset);
    item_view->setGeometry(kInset, kInset, cardWidth, cardHeight);
    // The picture is 44 square but shrinks to leave 8 above and below on short cards. A 50-high
    // card gives min(44, 34) = 34, placed at y (50 - 34) / 2 = 8.
    const int head = std::min(kHeadSize, std::max(0, cardHeight - 16));
    head_image->setGeometry(12, (cardHeight - head) / 2, head, head);
    // Text starts 10 after the picture and stops where the 76-wide button panel begins. With a 300
    // card and a 44 picture, that is 300 - 66 - 76 = 158.
    const int textLeft = 12 + head + 10;
    const int textWidth = std::max(0, cardWidth - textLeft - kCommentWidth);
    // The name sits just above the card's vertical middle and the time just below it.
    name_label->setGeometry(textLeft, cardHeight / 2 - 22, textWidth, 20);
    time_label->setGeometry(textLeft, cardHeight / 2 + 2, textWidth, 18);
    comment_view->setGeometry(cardWidth - kCommentWidth, 0, kCommentWidth, cardHeight);
    // The button starts 8 into the panel, is 56 wide and is centred vertically.
    comment_btn->setGeometry(8, (cardHeight - kButtonHeight) / 2, kCommentWidth - 20,
                             kButtonHeight);
}
