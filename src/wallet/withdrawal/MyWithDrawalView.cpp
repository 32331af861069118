/*
 * Shows one table row on the screen background and reloads it on every layout pass. A resize and
 * updataInfo both go through layoutSubviews, which fits the table to the view and calls
 * reloadData. The table then asks this view, as its data source and delegate, for one reusable
 * cell and a height based on screen width.
 */
#include "wallet/withdrawal/MyWithDrawalView.h"

#include "kit/drawing/View.h"
#include "kit/screens/Window.h"
#include "ui/Colors.h"
#include "ui/TextHelpers.h"
#include "wallet/withdrawal/WithDrawalTableViewCell.h"

#include <QPainter>

MyWithDrawalView::MyWithDrawalView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("MyWithDrawalView"));
    tableView =
        kit::named<kit::TableView>(QStringLiteral("tableView"), kit::TableView::Style::Plain, this);
    tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    tableView->setAllowsSelection(false);
    tableView->setBackgroundColor(Qt::transparent);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
}

MyWithDrawalView::~MyWithDrawalView() = default;

void MyWithDrawalView::updataInfo() {
    layoutSubviews();
}

qreal MyWithDrawalView::cellHeight(const QString& text) {
    // The height limit of 1e6 leaves only the width to wrap the text.
    QFont font;
    font.setPixelSize(WithDrawalTableViewCell::kNoticeFontPixels);
    return ui::boundingRectWithSize(text, QSizeF(kit::Window::screenSize().width() - 20, 1e6), font)
        .height();
}

kit::TableViewCell* MyWithDrawalView::cellForRowAtIndexPath(kit::TableView* table,
                                                            const kit::IndexPath&) {
    auto* cell = qobject_cast<WithDrawalTableViewCell*>(
        table->dequeueReusableCellWithIdentifier(WithDrawalTableViewCell::indentify()));
    if (!cell)
        return WithDrawalTableViewCell::newCell();
    cell->fill();
    return cell;
}

qreal MyWithDrawalView::heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) {
    // The row height follows the screen width, not the width of this view.
    return WithDrawalTableViewCell::rowHeight(kit::Window::screenSize().width());
}

void MyWithDrawalView::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), ui::screenBackgroundColor());
}

void MyWithDrawalView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every resize reloads the row as well as refitting the table.
    layoutSubviews();
}

// Every layout pass reloads the row.
void MyWithDrawalView::layoutSubviews() {
    tableView->setGeometry(rect());
    tableView->reloadData();
}
