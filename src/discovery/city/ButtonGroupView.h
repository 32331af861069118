#pragma once

#include "discovery/city/CityButton.h"
#include "discovery/city/CityItem.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <memory>

class ButtonGroupView;

class ButtonGroupViewDelegate {
public:
    virtual ~ButtonGroupViewDelegate() = default;
    virtual void ButtonGroupViewDidClickedItem(ButtonGroupView* group, CityButton* button) {
        Q_UNUSED(group);
        Q_UNUSED(button);
    }
};

// A grid of city buttons, columns wide, laid out in its own layout pass.
class ButtonGroupView : public QWidget {
    Q_OBJECT
public:
    explicit ButtonGroupView(QWidget* parent = nullptr);
    ~ButtonGroupView() override;

    int columns = 3;
    ButtonGroupViewDelegate* delegate = nullptr;

    QList<std::shared_ptr<CityItem>> items() const { return m_items; }
    void setItems(const QList<std::shared_ptr<CityItem>>& items);
    QList<CityButton*> buttons() const { return m_buttons; }

    // The frame of each of count buttons in a group of the given size; gaps are 15 points.
    static QList<QRectF> buttonFrames(QSizeF size, int columns, int count);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutButtons();
    void itemclick(CityButton* button);

    QList<std::shared_ptr<CityItem>> m_items;
    QList<CityButton*> m_buttons;
};
