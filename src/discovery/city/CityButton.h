#pragma once

#include "discovery/city/CityItem.h"

#include <QAbstractButton>

#include <memory>

class QLabel;

// A bordered white tile with a city's name, one cell of a ButtonGroupView.
class CityButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CityButton(QWidget* parent = nullptr);
    ~CityButton() override;

    std::shared_ptr<CityItem> cityItem() const { return m_cityItem; }
    // An absent item leaves the button as it was.
    void setCityItem(std::shared_ptr<CityItem> item);

    int index() const { return m_index; }
    void setIndex(int index);

    QLabel* titleName() const { return m_titleName; }
    QWidget* container() const { return m_container; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::shared_ptr<CityItem> m_cityItem;
    int m_index = 0;
    QWidget* m_container = nullptr;
    QLabel* m_titleName = nullptr;
};
