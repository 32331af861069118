/*
 * Builds the detail screen's comment row: a panel inset from the cell's edges holding a heading, a
 * small inner table of the first comments, and a full-width button under them. The cell is the
 * inner table's data source and delegate. setCommentArray takes the shared list and reloads, and
 * each row is a comment detail cell cut to two lines at kCommentRowHeight. The button pushes a
 * BussessAllCommentViewController with the merchant's code onto the navigation stack of the
 * controller that owns this cell.
 */
#include "discovery/merchant/BussessCommentTableViewCell.h"

#include "discovery/merchant/BussessAllCommentViewController.h"
#include "discovery/merchant/BussesscommentDetailTableViewCell.h"
#include "kit/drawing/View.h"
#include "kit/screens/NavigationController.h"
#include "kit/text/Label.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kPanelInset = 10;
constexpr int kHeadingHeight = 40;
constexpr int kButtonHeight = 40;
} // namespace

BussessCommentTableViewCell::BussessCommentTableViewCell(const QString& reuseIdentifier,
                                                         QWidget* parent)
    : BaseTableViewCell(reuseIdentifier, parent) {
    show_view = kit::named<QWidget>(QStringLiteral("show_view"), contentView());
    show_view->setAttribute(Qt::WA_StyledBackground);
    titleLabel =
        kit::named<kit::Label>(QStringLiteral("titleLabel"), QStringLiteral("用户评价"), show_view);
    tableView = kit::named<kit::TableView>(QStringLiteral("commentTable"),
                                           kit::TableView::Style::Plain, show_view);
    allCommentButton = kit::named<QPushButton>(QStringLiteral("checkmoreComment"), show_view);
    allCommentButton->setFlat(true);
    allCommentButton->setCursor(Qt::PointingHandCursor);
    allCommentLabel = kit::named<kit::Label>(QStringLiteral("allCommentLabel"),
                                             QStringLiteral("查看全部评论"), allCommentButton);
    allCommentLabel->setAlignment(Qt::AlignCenter);
    // The label is a child of the button and ignores the mouse, so a click anywhere on the label
    // reaches the button.
    allCommentLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The connection is made once at construction, but the slot only acts after setDataModel has
    // given a merchant.
    connect(allCommentButton, &QPushButton::clicked, this, [this] { checkmoreComment(); });
}

BussessCommentTableViewCell::~BussessCommentTableViewCell() = default;

void BussessCommentTableViewCell::awakeFromNib() {
    BaseTableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::None);
    tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    tableView->setAllowsSelection(false);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
}

void BussessCommentTableViewCell::prepareForReuse() {
    BaseTableViewCell::prepareForReuse();
    // The merchant is dropped so that a reused cell cannot open another merchant's comments before
    // setDataModel runs again.
    m_dataModel.reset();
}

std::shared_ptr<BussessCommentList> BussessCommentTableViewCell::commentArray() {
    // The list is created empty on the first ask and the table reloaded. Items a caller appends
    // later show only at the next reload.
    if (!m_commentArray) {
        m_commentArray = std::make_shared<BussessCommentList>();
        tableView->reloadData();
    }
    return m_commentArray;
}

void BussessCommentTableViewCell::setCommentArray(
    std::shared_ptr<BussessCommentList> commentArray) {
    m_commentArray = std::move(commentArray);
    // The table reloads even when the same list comes back, since the screen appends to that list
    // in place.
    tableView->reloadData();
}

void BussessCommentTableViewCell::checkmoreComment() {
    if (!m_dataModel)
        return;
    // Without an owning controller inside a navigation stack, the button does nothing.
    kit::ViewController* owner = kit::ViewController::owning(this);
    kit::NavigationController* navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation)
        return;
    auto* screen = new BussessAllCommentViewController();
    screen->setCode(m_dataModel->code);
    navigation->pushViewController(screen, true);
}

int BussessCommentTableViewCell::numberOfRowsInSection(kit::TableView*, int) {
    return m_commentArray ? int(m_commentArray->size()) : 0;
}

kit::TableViewCell*
BussessCommentTableViewCell::cellForRowAtIndexPath(kit::TableView* table,
                                                   const kit::IndexPath& indexPath) {
    auto* cell = qobject_cast<BussesscommentDetailTableViewCell*>(
        table->dequeueReusableCellWithIdentifier(BussesscommentDetailTableViewCell::indentify()));
    if (!cell)
        cell = BussesscommentDetailTableViewCell::newCell();
    cell->setNumberOfLines(2);
    const int row = indexPath.row;
    // A row outside the list gets no comment rather than reading past its end.
    cell->setDataModel(m_commentArray && row >= 0 && row < m_commentArray->size()
                           ? m_commentArray->at(row)
                           : nullptr);
    return cell;
}

qreal BussessCommentTableViewCell::heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) {
    return kCommentRowHeight;
}

void BussessCommentTableViewCell::resizeEvent(QResizeEvent* event) {
    BaseTableViewCell::resizeEvent(event);
    layoutParts();
}

void BussessCommentTableViewCell::layoutParts() {
    // The panel is inset 10 on the left and right, starts 5 from the top and is 10 shorter than
    // the cell. For example, a 375x310 cell gives a 355x300 panel at (10,5). Sizes are clamped at
    // 0 for tiny cells.
    const int w = std::max(0, width() - 2 * kPanelInset);
    const int h = std::max(0, height() - kPanelInset);
    show_view->setGeometry(kPanelInset, kPanelInset / 2, w, h);
    titleLabel->setGeometry(kPanelInset, 0, std::max(0, w - 2 * kPanelInset), kHeadingHeight);
    // The inner table takes what the 40-high heading and the 40-high button leave: 300 - 80 = 220,
    // which is room for three 70-high rows.
    const int tableHeight = std::max(0, h - kHeadingHeight - kButtonHeight);
    tableView->setGeometry(0, kHeadingHeight, w, tableHeight);
    allCommentButton->setGeometry(0, h - kButtonHeight, w, kButtonHeight);
    // The label is the button's child, so its geometry is in the button's own coordinates.
    allCommentLabel->setGeometry(0, 0, w, kButtonHeight);
}
