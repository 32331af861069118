/*
 * Shows three side-by-side tables, each with ten 44 high area rows, below a 70 px header that
 * holds a close button. The tables are created once through `makeTable` with this view as data
 * source and delegate. `placeTables` sets their widths and 1 px gaps. Selecting any row narrows
 * all three to a third of the view, and the close button hides the view.
 */
#include "discovery/home/SelectAreaView.h"

#include "discovery/home/AreaTableViewCell.h"
#include "kit/drawing/View.h"

#include <QPushButton>

namespace {
constexpr int kTablesTop = 70;
}

SelectAreaView::SelectAreaView(const QRect& frame, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SelectAreaView"));
    setGeometry(frame);
    backView = kit::named<QWidget>(QStringLiteral("backView"), this);
    backView->setGeometry(rect());
    backView->lower();
    delet_btn = kit::named<QPushButton>(QStringLiteral("delet_btn"), QStringLiteral("×"), this);
    delet_btn->setFlat(true);
    delet_btn->setGeometry(width() - 44, 20, 44, 44);
    connect(delet_btn, &QPushButton::clicked, this, &QWidget::hide);

    // Until a row is tapped the tables are half the view wide, so the third starts off the view.
    firsttableview();
    secondtableview();
    thirdtableview();
    // On a 375 wide view the tables are 187 wide at x 0, 188 and 376.
    placeTables(int((width() - 1) * 0.5));
}

SelectAreaView::~SelectAreaView() = default;

kit::TableView* SelectAreaView::makeTable(kit::TableView*& table) {
    // Creates the table only the first time; later calls return the same table.
    if (!table) {
        table = new kit::TableView(kit::TableView::Style::Plain, this);
        table->setBackgroundColor(Qt::transparent);
        table->setDataSource(this);
        table->setDelegate(this);
        table->reloadData();
    }
    return table;
}

kit::TableView* SelectAreaView::firsttableview() {
    return makeTable(m_first);
}
kit::TableView* SelectAreaView::secondtableview() {
    return makeTable(m_second);
}
kit::TableView* SelectAreaView::thirdtableview() {
    return makeTable(m_third);
}

void SelectAreaView::placeTables(int tableWidth) {
    // Clamped so a view shorter than 70 gives zero-height tables rather than a negative height.
    const int tableHeight = std::max(0, height() - kTablesTop);
    int x = 0;
    for (kit::TableView* table : {m_first, m_second, m_third}) {
        table->setGeometry(x, kTablesTop, tableWidth, tableHeight);
        x += tableWidth + 1;
    }
}

int SelectAreaView::numberOfRowsInSection(kit::TableView*, int) {
    return 10;
}

kit::TableViewCell* SelectAreaView::cellForRowAtIndexPath(kit::TableView* table,
                                                          const kit::IndexPath&) {
    kit::TableViewCell* cell =
        table->dequeueReusableCellWithIdentifier(AreaTableViewCell::indentify());
    // Falls back to a new cell when none can be reused.
    return cell ? cell : AreaTableViewCell::newCell();
}

qreal SelectAreaView::heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) {
    return 44;
}

void SelectAreaView::didSelectRowAtIndexPath(kit::TableView*, const kit::IndexPath&) {
    // Which row was tapped does not matter. On a 375 wide view the width is 373 / 3 = 124, giving
    // x 0, 125 and 250.
    placeTables(int((width() - 2) / 3.0));
}
