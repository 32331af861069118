/*
 * Shows the member grade screen as a one-row table under the navigation bar. The row's height is
 * the cell's fixed kRowHeight, and all of the row's content comes from the cell itself.
 */
#include "account/grade/MyGradeViewController.h"

#include "account/grade/GradeTableViewCell.h"
#include "kit/drawing/View.h"
#include "ui/BaseNavigationBar.h"

MyGradeViewController::MyGradeViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("MyGradeViewController"));
    // No separators and no selection, because the single row is a display rather than a list.
    m_tableView = kit::named<kit::TableView>(QStringLiteral("gradeTable"),
                                             kit::TableView::Style::Plain, this);
    m_tableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    m_tableView->setAllowsSelection(false);
}

MyGradeViewController::~MyGradeViewController() = default;

void MyGradeViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("我的等级"));
    m_tableView->setAutoFillBackground(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Fills the space below the navigation bar; resizeEvent repeats this after later size changes.
    m_tableView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                             height() - BaseNavigationBar::kHeight);
    m_tableView->reloadData();
}

kit::TableViewCell* MyGradeViewController::cellForRowAtIndexPath(kit::TableView* tableView,
                                                                 const kit::IndexPath&) {
    // qobject_cast yields null when there is no reusable cell or it is of another type; either way
    // a new cell is made instead.
    auto* cell = qobject_cast<GradeTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(GradeTableViewCell::indentify()));
    return cell ? cell : GradeTableViewCell::newCell();
}

qreal MyGradeViewController::heightForRowAtIndexPath(kit::TableView*, const kit::IndexPath&) {
    return GradeTableViewCell::kRowHeight;
}

void MyGradeViewController::resizeEvent(QResizeEvent* event) {
    BaseViewController::resizeEvent(event);
    m_tableView->setGeometry(0, BaseNavigationBar::kHeight, width(),
                             height() - BaseNavigationBar::kHeight);
}
