#pragma once

#include "kit/screens/ViewController.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>

class QToolButton;

namespace kit {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    // Asked before a tapped tab is selected; false keeps the current tab.
    virtual bool shouldSelectViewController(TabBarController* tabBarController,
                                            ViewController* viewController) {
        Q_UNUSED(tabBarController);
        Q_UNUSED(viewController);
        return true;
    }
    virtual void didSelectViewController(TabBarController* tabBarController,
                                         ViewController* viewController) {
        Q_UNUSED(tabBarController);
        Q_UNUSED(viewController);
    }
};

// Screens side by side, one shown at a time above a bottom bar of tab buttons. Owns its screens.
class TabBarController : public ViewController {
    Q_OBJECT
public:
    explicit TabBarController(QWidget* parent = nullptr);
    ~TabBarController() override;

    void setViewControllers(const QList<ViewController*>& controllers);
    QList<ViewController*> viewControllers() const;

    // Title and pictures of a tab's button (the title defaults to the screen's title).
    void setTabItem(int index, const QString& title, const QIcon& image,
                    const QIcon& selectedImage = {});
    void setSelectedColor(const QColor& color);
    void setUnselectedColor(const QColor& color);

    int selectedIndex() const { return m_selectedIndex; }
    // Selects without asking the delegate, as a program does.
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;

    TabBarControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(TabBarControllerDelegate* delegate) { m_delegate = delegate; }

    QWidget* tabBar() const { return m_tabBar; }
    QToolButton* tabButton(int index) const;
    static constexpr int kTabBarHeight = 49;

protected:
    QList<ViewController*> appearanceChildren() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Tab {
        QPointer<ViewController> controller;
        QToolButton* button = nullptr;
        QIcon image;
        QIcon selectedImage;
    };
    void tabTapped(int index);
    void layoutTabs();
    void refreshButtons();

    QList<Tab> m_tabs;
    QWidget* m_tabBar = nullptr;
    int m_selectedIndex = -1;
    TabBarControllerDelegate* m_delegate = nullptr;
    QColor m_selectedColor = QColor(0x00, 0x7a, 0xff);
    QColor m_unselectedColor = QColor(0x92, 0x92, 0x92);
};

} // namespace kit
