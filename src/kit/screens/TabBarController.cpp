/*
 * Keeps a list of tabs, each pairing a child screen with a button in the bottom bar, and shows
 * only the selected screen above that bar. setViewControllers rebuilds the tabs and buttons;
 * setSelectedIndex swaps the visible screen and forwards appearance calls to the screens leaving
 * and arriving. layoutTabs and refreshButtons keep geometry and button looks in step with the
 * selection. A tap goes through tabTapped, which asks the delegate first, and appearanceChildren
 * hands the selected screen to the base class so it follows the bar's own transitions.
 */
#include "kit/screens/TabBarController.h"

#include "kit/drawing/View.h"

#include <QStyleOptionToolButton>
#include <QToolButton>

namespace kit {

namespace {

// A tab item as a finger knows it: never hovered and never holding the focus. On a desktop the
// pointer stays on the item it clicked, which would keep it raised in a grey frame.
class TabItemButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void initStyleOption(QStyleOptionToolButton* option) const override {
        QToolButton::initStyleOption(option);
        // Clearing these flags after the base fills the option makes the style paint every button
        // as neither hovered nor focused, whatever the pointer is doing.
        option->state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    }
};

} // namespace

TabBarController::TabBarController(QWidget* parent)
    : ViewController(parent) {
    m_tabBar = kit::named<QWidget>(QStringLiteral("tabBar"), this);
    // The bar fills its own background with a fixed light grey, so the screen laid out behind it
    // never shows through.
    m_tabBar->setAutoFillBackground(true);
    QPalette palette = m_tabBar->palette();
    palette.setColor(QPalette::Window, QColor(0xf7, 0xf7, 0xf7));
    m_tabBar->setPalette(palette);
}

TabBarController::~TabBarController() = default;

void TabBarController::setViewControllers(const QList<ViewController*>& controllers) {
    // The old selection is read before teardown so it can stay selected if the new list holds it;
    // if it is dropped while the bar is shown, it hears a full disappear now, as nothing will tell
    // it later.
    ViewController* previous = selectedViewController();
    const bool shown = appearance() == Appearance::Appeared;
    if (previous && shown && !controllers.contains(previous)) {
        previous->beginAppearanceTransition(false, false);
        previous->endAppearanceTransition();
    }
    for (Tab& tab : m_tabs) {
        tab.button->hide();
        // Buttons are hidden at once but deleted later, so a button whose click led here is not
        // destroyed inside its own signal; screens absent from the new list are deleted, the
        // others survive.
        tab.button->deleteLater();
        if (tab.controller && !controllers.contains(tab.controller.data()))
            tab.controller->deleteLater();
    }
    m_tabs.clear();
    // Back to -1 so the final setSelectedIndex is never skipped by its same-index check, even when
    // the kept tab has the same index as before.
    m_selectedIndex = -1;
    for (ViewController* controller : controllers) {
        // Null entries get no tab, so tab indexes count only the non-null screens.
        if (!controller)
            continue;
        Tab tab;
        tab.controller = controller;
        // Reparenting makes the tab bar controller own each screen; every one starts hidden until
        // selected.
        controller->setParent(this);
        controller->hide();
        tab.button = kit::named<TabItemButton>(QStringLiteral("tabBarButton%1").arg(m_tabs.size()),
                                               m_tabBar);
        tab.button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tab.button->setAutoRaise(true);
        tab.button->setIconSize(QSize(25, 25));
        tab.button->setText(controller->title());
        tab.button->show();
        const int index = int(m_tabs.size());
        // The index is fixed per button; it stays right because the whole tab list is rebuilt on
        // every call.
        connect(tab.button, &QToolButton::clicked, this, [this, index] { tabTapped(index); });
        m_tabs.append(tab);
    }
    layoutTabs();
    if (!m_tabs.isEmpty()) {
        // A previous screen found at position 2 of the new list stays selected; a screen not in
        // the list gives -1, and the first tab is selected.
        const qsizetype keep = controllers.indexOf(previous);
        setSelectedIndex(keep >= 0 ? int(keep) : 0);
    }
}

QList<ViewController*> TabBarController::viewControllers() const {
    QList<ViewController*> out;
    for (const Tab& tab : m_tabs)
        if (tab.controller)
            out.append(tab.controller);
    return out;
}

void TabBarController::setTabItem(int index, const QString& title, const QIcon& image,
                                  const QIcon& selectedImage) {
    if (index < 0 || index >= m_tabs.size())
        return;
    Tab& tab = m_tabs[index];
    tab.button->setText(title);
    tab.image = image;
    // With no selected picture, selection changes only the button's colour, not its icon.
    tab.selectedImage = selectedImage.isNull() ? image : selectedImage;
    refreshButtons();
}

void TabBarController::setSelectedColor(const QColor& color) {
    m_selectedColor = color;
    refreshButtons();
}

void TabBarController::setUnselectedColor(const QColor& color) {
    m_unselectedColor = color;
    refreshButtons();
}

ViewController* TabBarController::selectedViewController() const {
    if (m_selectedIndex < 0 || m_selectedIndex >= m_tabs.size())
        return nullptr;
    return m_tabs.at(m_selectedIndex).controller;
}

QToolButton* TabBarController::tabButton(int index) const {
    if (index < 0 || index >= m_tabs.size())
        return nullptr;
    return m_tabs.at(index).button;
}

void TabBarController::setSelectedIndex(int index) {
    // Out-of-range indexes and the current one are ignored, so no appearance step is sent twice.
    if (index < 0 || index >= m_tabs.size() || index == m_selectedIndex)
        return;
    ViewController* from = selectedViewController();
    ViewController* to = m_tabs.at(index).controller;
    // A change of tab while the bar itself comes or goes (a pop back to it, a logout on its way
    // home) must still leave each tab knowing where it stands: the tab left has heard the bar's
    // beginning and hears its own end now, or it would stay half-shown and never appear again.
    const Appearance state = appearance();
    // Screens hear transitions here only while the bar is shown or coming in; when the bar is gone
    // they hear nothing, and the selected one is told later through appearanceChildren.
    if (state == Appearance::Appeared || state == Appearance::Appearing) {
        if (from)
            from->beginAppearanceTransition(false, false);
        if (to)
            to->beginAppearanceTransition(true, false);
    }
    m_selectedIndex = index;
    // Geometry is set before the new screen is shown so it appears at its final size.
    layoutTabs();
    if (to)
        to->show();
    if (from)
        from->hide();
    if (state != Appearance::Disappeared && from)
        from->endAppearanceTransition();
    // While the bar is on its way in or out, the new tab ends with it.
    if (state == Appearance::Appeared && to)
        to->endAppearanceTransition();
    refreshButtons();
}

void TabBarController::tabTapped(int index) {
    if (index < 0 || index >= m_tabs.size())
        return;
    ViewController* controller = m_tabs.at(index).controller;
    if (!controller)
        return;
    // A delegate veto stops only taps; setSelectedIndex itself never asks.
    if (m_delegate && !m_delegate->shouldSelectViewController(this, controller))
        return;
    setSelectedIndex(index);
    // The delegate hears the selection even when the tapped tab was already selected and nothing
    // changed.
    if (m_delegate)
        m_delegate->didSelectViewController(this, controller);
}

QList<ViewController*> TabBarController::appearanceChildren() const {
    // Only the selected screen follows the bar's own appear and disappear.
    if (ViewController* selected = selectedViewController())
        return {selected};
    return {};
}

void TabBarController::resizeEvent(QResizeEvent* event) {
    ViewController::resizeEvent(event);
    layoutTabs();
}

void TabBarController::layoutTabs() {
    // The bar is pinned to the bottom and every screen fills the space above it: a height of 600
    // puts the bar at y 551 and the screens at 551 high.
    const int barTop = height() - kTabBarHeight;
    m_tabBar->setGeometry(0, barTop, width(), kTabBarHeight);
    m_tabBar->raise();
    for (const Tab& tab : m_tabs)
        if (tab.controller)
            tab.controller->setGeometry(0, 0, width(), barTop);
    const qsizetype count = m_tabs.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Edges come from the tab's position, so rounding never leaves a gap: 100 pixels over 3
        // tabs gives 0–33, 33–66 and 66–100.
        const int left = int(width() * i / count);
        const int right = int(width() * (i + 1) / count);
        m_tabs.at(i).button->setGeometry(left, 0, right - left, kTabBarHeight);
    }
}

void TabBarController::refreshButtons() {
    for (qsizetype i = 0; i < m_tabs.size(); ++i) {
        const Tab& tab = m_tabs.at(i);
        const bool selected = i == m_selectedIndex;
        tab.button->setIcon(selected ? tab.selectedImage : tab.image);
        QPalette palette = tab.button->palette();
        const QColor color = selected ? m_selectedColor : m_unselectedColor;
        // Both text roles get the colour so the title follows selection whichever role the style
        // paints with.
        palette.setColor(QPalette::ButtonText, color);
        palette.setColor(QPalette::WindowText, color);
        tab.button->setPalette(palette);
    }
}

} // namespace kit
