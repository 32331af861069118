/*
 * Builds and lays out one message card: a white rounded box inset from the row's edges that holds
 * a bold title, the wrapped message text and a right-aligned time under it. The text's height
 * comes from cellHeight, the same measure the table uses to size the row, so the card and its row
 * agree. setDataModel fills the labels and lays the card out again, and so does every resize.
 */
#include "account/messages/MyMessageTableViewCell.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"
#include "ui/ElidedLabel.h"
#include "ui/RoundedBox.h"
#include "ui/TextHelpers.h"
#include "ui/WrappingLabel.h"

#include <QLabel>

#include <cmath>
#include <limits>

namespace {

// The margins add up to the 50 pixels that cellHeight takes off the width: 2 × kSide + 2 × kInset
// = 20 + 30.
constexpr int kSide = 10;   // card to row edge
constexpr int kCardTop = 8; // card to row top
constexpr int kInset = 15;  // text to card edge
constexpr int kTitleTop = 16;
constexpr int kTitleHeight = 22;
// The message text starts this far below the card's top; the time goes under the text's measured
// bottom.
constexpr int kDetailTop = 52;
constexpr int kTimeGap = 10;
constexpr int kTimeHeight = 20;

} // namespace

MyMessageTableViewCell::MyMessageTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : kit::TableViewCell(reuseIdentifier, parent) {
    setObjectName(QStringLiteral("MyMessageTableViewCell"));
    setSelectionStyle(SelectionStyle::None);
    item_view = kit::named<RoundedBox>(QStringLiteral("item_view"), contentView());
    item_view->setFillColor(Qt::white);
    titel_label = kit::named<ElidedLabel>(QStringLiteral("titel_label"), item_view);
    QFont titleFont = titel_label->font();
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    titel_label->setFont(titleFont);
    detail_label = kit::named<WrappingLabel>(QStringLiteral("detail_label"), item_view);
    detail_label->setFont(detailFont());
    detail_label->setWordWrap(true);
    detail_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    time_label = kit::named<kit::Label>(QStringLiteral("time_label"), item_view);
    QFont timeFont = time_label->font();
    timeFont.setPixelSize(12);
    time_label->setFont(timeFont);
    // The time ends in blanks that keep it off the card's right edge.
    time_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

MyMessageTableViewCell::~MyMessageTableViewCell() = default;

MyMessageTableViewCell* MyMessageTableViewCell::newCell() {
    auto* cell = new MyMessageTableViewCell(indentify());
    // The constructor does not set the transparent background or the corner radius, so cells made
    // here get them from awakeFromNib.
    cell->awakeFromNib();
    return cell;
}

QFont MyMessageTableViewCell::detailFont() {
    QFont font;
    font.setPixelSize(kDetailPixelSize);
    return font;
}

qreal MyMessageTableViewCell::cellHeight(const QString& content, qreal screenWidth) {
    // The height is unbounded, so only the width makes the text wrap. The width minus 50 is
    // exactly the text width inside the card.
    const QSizeF bounds(screenWidth - 50, std::numeric_limits<qreal>::max());
    // Rounds up so the last line is never clipped; for example, a measured height of 35.2 becomes
    // 36.
    return std::ceil(ui::boundingRectWithSize(content, bounds, detailFont()).height());
}

void MyMessageTableViewCell::awakeFromNib() {
    setBackgroundColor(Qt::transparent);
    item_view->setCornerRadius(kCornerRadius);
}

void MyMessageTableViewCell::setDataModel(std::shared_ptr<MessafeModel> model) {
    m_dataModel = std::move(model);
    // A null model is shown as an empty one, so a reused cell clears its previous message.
    const MessafeModel empty;
    const MessafeModel& message = m_dataModel ? *m_dataModel : empty;
    titel_label->setText(message.title);
    detail_label->setText(message.content);
    // Joins the time and seven blanks; an empty time leaves only the blanks.
    time_label->setText(QStringLiteral("%1%2").arg(message.createTime, QStringLiteral("       ")));
    layoutCard();
}

void MyMessageTableViewCell::layoutCard() {
    // The cell can be laid out before it has its row width; the clamps keep every width and height
    // at zero or more, never negative.
    const int cardWidth = std::max(0, width() - 2 * kSide);
    item_view->setGeometry(kSide, kCardTop, cardWidth, std::max(0, height() - 2 * kCardTop));
    const int textWidth = std::max(0, cardWidth - 2 * kInset);
    titel_label->setGeometry(kInset, kTitleTop, textWidth, kTitleHeight);
    // Passing the card width plus 2 × kSide hands cellHeight the row width, so its minus 50 gives
    // exactly textWidth. For example, a 375-pixel row gives a 355-pixel card and 325 pixels of
    // text, which is 375 − 50.
    const int detailHeight =
        m_dataModel ? int(cellHeight(m_dataModel->content, cardWidth + 2 * kSide)) : 0;
    detail_label->setGeometry(kInset, kDetailTop, textWidth, detailHeight);
    // The time sits kTimeGap below the text's bottom, so a longer text pushes it down.
    time_label->setGeometry(kInset, kDetailTop + detailHeight + kTimeGap, textWidth, kTimeHeight);
}

void MyMessageTableViewCell::resizeEvent(QResizeEvent* event) {
    kit::TableViewCell::resizeEvent(event);
    layoutCard();
}
