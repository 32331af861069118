/*
 * Sets up the Mine tab's screen: its object name and title when built, then, once loaded, its
 * navigation bar's title with the back button hidden.
 */
#include "app/MineViewController.h"

#include "ui/BaseNavigationBar.h"

MineViewController::MineViewController(QWidget* parent)
    : BaseViewController(parent) {
    setObjectName(QStringLiteral("MineViewController"));
    setTitle(QStringLiteral("我的"));
}

MineViewController::~MineViewController() = default;

void MineViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    naviBar()->setTitle(QStringLiteral("我的"));
    naviBar()->setHiddenBackBtn(true);
}
