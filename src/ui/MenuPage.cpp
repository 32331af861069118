/*
 * Base of the Mine tab's menu pages. The page is its own table's data source and delegate, and it
 * holds the row models a subclass hands to setRows. On selection it asks the subclass for a screen
 * to push. The table is transparent over the page's painted background and is sized to the page on
 * each resize.
 */
#include "ui/MenuPage.h"

#include "kit/drawing/View.h"
#include "kit/screens/NavigationController.h"
#include "ui/Colors.h"
#include "ui/MyWalletTableViewCell.h"
#include "ui/ViewHelpers.h"

#include <QPainter>

MenuPage::MenuPage(const QString& pageName, const QString& tableName, QWidget* parent)
    : QWidget(parent) {
    setObjectName(pageName);
    m_tableView = kit::named<kit::TableView>(tableName, kit::TableView::Style::Plain, this);
    m_tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

MenuPage::~MenuPage() = default;

std::shared_ptr<MyWalletViewModel> MenuPage::row(const QString& title, const QString& imageName,
                                                 const QString& count) {
    // Each row model is built from a map of three keys, with "titel" spelled as it stands.
    return MyWalletViewModel::dataWithDic({{QStringLiteral("titel"), title},
                                           {QStringLiteral("image_name"), imageName},
                                           {QStringLiteral("count"), count}});
}

void MenuPage::setRows(QList<std::shared_ptr<MyWalletViewModel>> rows) {
    m_datasouceArray = std::move(rows);
    // Reloads after replacing, so the table asks for rows of the new count.
    m_tableView->reloadData();
}

int MenuPage::numberOfRowsInSection(kit::TableView*, int) {
    return int(m_datasouceArray.size());
}

kit::TableViewCell* MenuPage::cellForRowAtIndexPath(kit::TableView* table,
                                                    const kit::IndexPath& indexPath) {
    // value() gives a null model for a row out of range, and the cell shows a null model as a
    // default-constructed one.
    return MyWalletTableViewCell::cellForRow(table, m_datasouceArray.value(indexPath.row));
}

qreal MenuPage::heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) {
    return MyWalletTableViewCell::kRowHeight;
}

void MenuPage::didSelectRowAtIndexPath(kit::TableView* table, const kit::IndexPath& indexPath) {
    // Deselected first, so the row does not stay highlighted whether or not a screen opens.
    table->deselectRowAtIndexPath(indexPath);
    kit::ViewController* owner = ui::owningViewController(this);
    // The stack is found through the view controller that owns this page; without one the tap does
    // nothing and screenForRow is never called.
    kit::NavigationController* navigation = owner ? owner->navigationController() : nullptr;
    if (!navigation)
        return;
    if (kit::ViewController* screen = screenForRow(indexPath.row))
        navigation->pushViewController(screen, true);
}

void MenuPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The rows stay as they are: a layout pass only gives the table its new size.
    m_tableView->setGeometry(rect());
}

void MenuPage::paintEvent(QPaintEvent*) {
    // The table is transparent, so this colour is what shows between the rounded rows.
    QPainter(this).fillRect(rect(), ui::screenBackgroundColor());
}
