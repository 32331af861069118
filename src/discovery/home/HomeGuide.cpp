/*
 * Records the first-launch guide in user defaults and builds its pager. wasEntered only checks
 * whether the key holds any valid value. rememberEntered stores one and synchronizes, so the flag
 * is written at once. show fills the host with four pages, each using the same picture in both of
 * its slots, and sizes the enter button from the screen. On a 375 by 667 screen the button is 225
 * wide and sits at x 75, y 487.
 */
#include "discovery/home/HomeGuide.h"

#include "kit/data/UserDefaults.h"
#include "kit/lists/IntroPager.h"
#include "kit/screens/Window.h"
#include "ui/Images.h"

namespace HomeGuide {

namespace {
const QString kIsFirstLaunch = QStringLiteral("isFirstLaunch");
}

bool wasEntered() {
    return kit::UserDefaults::standardUserDefaults().objectForKey(kIsFirstLaunch).isValid();
}

void rememberEntered() {
    kit::UserDefaults& defaults = kit::UserDefaults::standardUserDefaults();
    defaults.setObject(QStringLiteral("1"), kIsFirstLaunch);
    defaults.synchronize();
}

kit::IntroPager* show(QWidget* host, std::function<void()> entered) {
    QList<kit::IntroPager::Page> pages;
    for (int i = 1; i <= 4; ++i) {
        const QPixmap picture = ui::imageNamed(QStringLiteral("guide_image%1").arg(i));
        pages.append({picture, picture});
    }
    auto* pager = new kit::IntroPager(pages, host);
    pager->setGeometry(host->rect());
    pager->setPageControlHidden(true);
    const QSize screen = kit::Window::screenSize();
    const int w = screen.width();
    const int h = screen.height();
    const int buttonWidth = int(w * 0.6);
    const int buttonHeight = 150;
    pager->setEnterButtonFrame(
        QRect((w - buttonWidth) / 2, h - 30 - buttonHeight, buttonWidth, buttonHeight));
    pager->setDidEnterCallback(std::move(entered));
    pager->show();
    pager->raise();
    return pager;
}

} // namespace HomeGuide
