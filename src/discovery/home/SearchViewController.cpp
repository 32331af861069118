/*
 * Builds a search screen whose bar holds a back button, a rounded keyword field and a search
 * button. Pressing Return or the button posts the keyword notification and pops the screen; an
 * empty field shows a hint instead. All widgets are created in `viewDidLoad`, sized from the
 * controller's width at that moment.
 */
#include "discovery/home/SearchViewController.h"

#include "kit/core/NotificationCenter.h"
#include "kit/drawing/View.h"
#include "kit/screens/JAlertViewHelper.h"
#include "kit/screens/NavigationController.h"
#include "session/QVBUserInfo.h"
#include "ui/Images.h"
#include "ui/NotificationNames.h"

#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kBarHeight = 64;
constexpr int kFieldHeight = 30;
} // namespace

SearchViewController::SearchViewController(QWidget* parent)
    : kit::ViewController(parent) {
    setObjectName(QStringLiteral("SearchViewController"));
}

SearchViewController::~SearchViewController() = default;

void SearchViewController::viewDidLoad() {
    const int w = width();
    setAutoFillBackground(true);

    navigationView = kit::named<QWidget>(QStringLiteral("navigationView"), this);
    navigationView->setGeometry(0, 0, w, kBarHeight);
    QVBUserInfo::setjianpianColorwithView(navigationView, w, kBarHeight);

    backButton = kit::named<QPushButton>(QStringLiteral("back_btn"), navigationView);
    backButton->setFlat(true);
    backButton->setIcon(QIcon(ui::imageNamed(QStringLiteral("back_arrow"))));
    backButton->setGeometry(0, 20, 44, 44);
    connect(backButton, &QPushButton::clicked, this, [this] { back_btn(); });

    searchView = kit::named<QWidget>(QStringLiteral("searchView"), navigationView);
    // Centres the 30 high field in the 44 high bar row: 20 + (44 − 30) / 2 = 27. The width leaves
    // 50 on the left for the back button and 60 on the right for the search button.
    searchView->setGeometry(50, 20 + (44 - kFieldHeight) / 2, w - 110, kFieldHeight);
    // White, rounded to half its height by the style sheet.
    searchView->setAttribute(Qt::WA_StyledBackground);

    searchTF = kit::named<QLineEdit>(QStringLiteral("searchTF"), searchView);
    searchTF->setFrame(false);
    // Insets the text by half the field height on each side, 15 px, so it clears the rounded ends.
    searchTF->setGeometry(kFieldHeight / 2, 0, searchView->width() - kFieldHeight, kFieldHeight);
    connect(searchTF, &QLineEdit::returnPressed, this, [this] { search_btn(); });

    searchButton = kit::named<QPushButton>(QStringLiteral("search_btn"), QStringLiteral("搜索"),
                                           navigationView);
    searchButton->setFlat(true);
    searchButton->setGeometry(w - 56, 20, 52, 44);
    connect(searchButton, &QPushButton::clicked, this, [this] { search_btn(); });
}

void SearchViewController::back_btn() {
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void SearchViewController::search_btn() {
    // Only an empty text is refused; a keyword of spaces alone is not empty and is posted.
    const QString keyword = searchTF ? searchTF->text() : QString();
    if (keyword.isEmpty()) {
        JAlertViewHelper::shareAlterHelper()->showTint(QStringLiteral("请输入搜索内容"), 1.5);
        return;
    }
    // Focus is dropped before the notification goes out and the screen pops.
    searchTF->clearFocus();
    // The keyword goes out exactly as typed: the list searches for what the user entered.
    kit::NotificationCenter::defaultCenter().postNotificationName(
        NotificationNames::kSearchKeyWord, {{QStringLiteral("keyword"), keyword}});
    // Posting comes before the pop, so the notification is sent while this screen is still on the
    // stack.
    back_btn();
}
