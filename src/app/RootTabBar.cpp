#include "app/RootTabBar.h"

#include "account/mine/MineViewController.h"
#include "discovery/home/HomePageViewController.h"
#include "kit/drawing/View.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"
#include "session/QVBUserInfo.h"
#include "ui/Colors.h"
#include "ui/ImageHelpers.h"

#include <QEvent>
#include <QToolButton>

#include <utility>

namespace {

// The selected tab's title in bold 15: the tab bar repaints its buttons through their palettes
// whenever the selection moves, so the fonts follow each palette change.
class SelectedTabFont : public QObject {
public:
    explicit SelectedTabFont(kit::TabBarController* tabs)
        : QObject(tabs)
        , m_tabs(tabs) {
        for (int i = 0; QToolButton* button = tabs->tabButton(i); ++i)
            button->installEventFilter(this);
        refresh();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange && !m_refreshing)
            refresh();
        return QObject::eventFilter(watched, event);
    }

private:
    void refresh() {
        m_refreshing = true;
        for (int i = 0; QToolButton* button = m_tabs->tabButton(i); ++i) {
            QFont font = button->font();
            const bool selected = i == m_tabs->selectedIndex();
            font.setBold(selected);
            if (selected)
                font.setPixelSize(15);
            else
                font = QFont();
            button->setFont(font);
        }
        m_refreshing = false;
    }
    kit::TabBarController* m_tabs;
    bool m_refreshing = false;
};

} // namespace

RootTabBar::RootTabBar(kit::TabBarController* tabs)
    : QObject(tabs)
    , m_tabs(tabs) {
    tabs->setDelegate(this);
}

// A child of the tab bar: it goes as the bar is torn down, when the bar asks nothing more.
RootTabBar::~RootTabBar() = default;

void RootTabBar::applyAppearance() {
    if (std::exchange(m_styled, true))
        return;
    m_tabs->setSelectedColor(ui::accentColor());
    // The platform's lighter grey read at 2.8:1 on the bar.
    m_tabs->setUnselectedColor(ui::grayColor());
    new SelectedTabFont(m_tabs);
    const int width = kit::Window::screenSize().width();
    auto* shadow = kit::named<kit::Label>(QStringLiteral("tabBarShadowLine"), m_tabs->tabBar());
    shadow->setPixmap(ui::imageWithColor(ui::accentColor(), QRectF(0, 0, width, 1)));
    shadow->setGeometry(0, 0, width, 1);
    shadow->setAttribute(Qt::WA_TransparentForMouseEvents);
    shadow->show();
    shadow->raise();
}

bool RootTabBar::shouldSelectViewController(kit::TabBarController*,
                                            kit::ViewController* viewController) {
    // Exactly the Mine screen, not a screen derived from it.
    const bool mine =
        viewController && viewController->metaObject() == &MineViewController::staticMetaObject;
    if (mine && !QVBUserInfo::shareUserInfos()->currentLogined()) {
        // Over the home tab, whichever tab shows.
        if (auto* home = qobject_cast<HomePageViewController*>(m_tabs->viewControllers().value(0)))
            home->loginController();
        return false;
    }
    return true;
}
