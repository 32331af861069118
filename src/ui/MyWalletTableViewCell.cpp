/*
 * A rounded menu row with an icon at the left, a title and a count badge at the right, laid out by
 * hand inside a clear item view. cellForRow reuses the table's free cell of this identifier before
 * making a new one. Each setDataModel fills all three views and lays the badge out again, because
 * the badge's width depends on its text and the title ends where the badge begins.
 */
#include "ui/MyWalletTableViewCell.h"

#include "kit/drawing/View.h"
#include "kit/lists/TableView.h"
#include "kit/text/Label.h"
#include "ui/BadgeText.h"
#include "ui/CountBadgeLabel.h"
#include "ui/Images.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kMargin = 15;
constexpr int kIconSide = 26;
// The title starts at 15 + 26 + 15 = 56, which is 15 points past the icon.
constexpr int kTitleLeading = kMargin + kIconSide + 15;
constexpr int kBadgeHeight = 16;

} // namespace

MyWalletTableViewCell::MyWalletTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : kit::TableViewCell(reuseIdentifier, parent) {
    setObjectName(QStringLiteral("MyWalletTableViewCell"));
    setSelectionStyle(SelectionStyle::None);
    item_view = kit::named<QWidget>(QStringLiteral("item_view"), contentView());
    mark_image = kit::named<kit::Label>(QStringLiteral("mark_image"), item_view);
    mark_image->setAlignment(Qt::AlignCenter);
    detail_titel = kit::named<kit::Label>(QStringLiteral("detail_titel"), item_view);
    count_label = kit::named<CountBadgeLabel>(QStringLiteral("count_label"), item_view);
}

MyWalletTableViewCell::~MyWalletTableViewCell() = default;

MyWalletTableViewCell* MyWalletTableViewCell::newCell() {
    auto* cell = new MyWalletTableViewCell(indentify());
    cell->awakeFromNib();
    return cell;
}

MyWalletTableViewCell* MyWalletTableViewCell::cellForRow(kit::TableView* tableView,
                                                         std::shared_ptr<MyWalletViewModel> model) {
    // qobject_cast yields null when there is no table, no free cell or a cell of another class; a
    // new cell is then made.
    auto* cell = qobject_cast<MyWalletTableViewCell*>(
        tableView ? tableView->dequeueReusableCellWithIdentifier(indentify()) : nullptr);
    if (!cell)
        cell = newCell();
    // Set on every use; setCornerRadius skips the repaint when the radius is unchanged.
    cell->setCornerRadius(kCornerRadius);
    cell->setDataModel(std::move(model));
    return cell;
}

// The row's own box shows through: the item view stays clear.
void MyWalletTableViewCell::awakeFromNib() {
    item_view->setAutoFillBackground(false);
}

void MyWalletTableViewCell::setDataModel(std::shared_ptr<MyWalletViewModel> model) {
    m_dataModel = std::move(model);
    // A null model is shown with the values of a default-constructed model.
    const MyWalletViewModel empty;
    const MyWalletViewModel& row = m_dataModel ? *m_dataModel : empty;
    const QPixmap icon = ui::imageNamed(row.image_name);
    // A missing picture clears the icon, so a reused cell does not keep the old one; any other
    // picture is fitted into 26 × 26 keeping its aspect.
    mark_image->setPixmap(icon.isNull() ? QPixmap()
                                        : icon.scaled(kIconSide, kIconSide, Qt::KeepAspectRatio,
                                                      Qt::SmoothTransformation));
    detail_titel->setText(row.titel);
    count_label->setText(ui::badgeCount(row.count));
    // Every model decides afresh: a reused cell must not keep the previous row's badge state.
    count_label->setHidden(row.count == QLatin1String("0"));
    layoutBadge();
}

void MyWalletTableViewCell::setCornerRadius(qreal radius) {
    if (m_cornerRadius == radius)
        return;
    m_cornerRadius = radius;
    update();
}

void MyWalletTableViewCell::paintEvent(QPaintEvent* event) {
    if (m_cornerRadius <= 0) {
        kit::TableViewCell::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Replaces the base paint: the whole cell is one rounded box in its background colour, with
    // the corners left transparent.
    box.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    painter.fillPath(box, backgroundColor());
}

void MyWalletTableViewCell::resizeEvent(QResizeEvent* event) {
    kit::TableViewCell::resizeEvent(event);
    item_view->setGeometry(contentView()->rect());
    const int h = item_view->height();
    // The icon is centred vertically: in a 66-high item view it sits at y = 20.
    mark_image->setGeometry(kMargin, (h - kIconSide) / 2, kIconSide, kIconSide);
    layoutBadge();
}

void MyWalletTableViewCell::layoutBadge() {
    const int w = item_view->width();
    const int h = item_view->height();
    // The badge's width comes from its text at the 16-point height.
    const int badgeWidth = count_label->widthFor(kBadgeHeight);
    count_label->setGeometry(w - kMargin - badgeWidth, (h - kBadgeHeight) / 2, badgeWidth,
                             kBadgeHeight);
    // The badge's right edge is 15 points in, and the title runs to 8 points before the badge. For
    // example, width 345 and a badge 20 wide put the badge at x = 310 and make the title 310 − 8 −
    // 56 = 246 wide. A hidden badge still keeps its place.
    detail_titel->setGeometry(kTitleLeading, 0, std::max(0, count_label->x() - 8 - kTitleLeading),
                              h);
}
