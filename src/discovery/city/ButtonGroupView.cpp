/*
 * Builds one CityButton per item, places the buttons on a grid computed by the static
 * buttonFrames, and hands their clicks to the delegate. Setting items or resizing relays out every
 * button.
 */
#include "discovery/city/ButtonGroupView.h"

#include <cmath>

namespace {
constexpr qreal kGap = 15;
}

ButtonGroupView::ButtonGroupView(QWidget* parent)
    : QWidget(parent) {}

ButtonGroupView::~ButtonGroupView() = default;

void ButtonGroupView::setItems(const QList<std::shared_ptr<CityItem>>& items) {
    m_items = items;
    // Deletes every direct child widget, not only the old buttons, before m_buttons is cleared, so
    // the list never holds a deleted button.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_buttons.clear();
    for (int i = 0; i < m_items.size(); ++i) {
        auto* button = new CityButton(this);
        button->setIndex(i);
        button->setCityItem(m_items.at(i));
        connect(button, &QAbstractButton::clicked, this, [this, button] { itemclick(button); });
        button->show();
        m_buttons.append(button);
    }
    layoutButtons();
}

QList<QRectF> ButtonGroupView::buttonFrames(QSizeF size, int columns, int count) {
    QList<QRectF> frames;
    if (count <= 0 || columns <= 0)
        return frames;
    const qreal width = size.width();
    // Example: width 320 and 3 columns give (320 - 60) / 3 = 86.67, rounded to 87 because 320 % 3
    // is 2; the columns start at x 15, 117 and 219.
    qreal w = (width - (kGap * columns + kGap)) / columns;
    if (qint64(width) % columns != 0)
        w = std::round(w);
    // Rows round up, so 7 buttons in 3 columns make 3 rows. Each row is followed by a 15-point
    // gap: height 135 gives rows 30 tall at y 0, 45 and 90.
    const int rows = (count + columns - 1) / columns;
    const qreal h = (size.height() - kGap * rows) / rows;
    for (int i = 0; i < count; ++i)
        frames.append(QRectF(kGap + (w + kGap) * (i % columns), (h + kGap) * (i / columns), w, h));
    return frames;
}

void ButtonGroupView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutButtons();
}

void ButtonGroupView::layoutButtons() {
    const QList<QRectF> frames = buttonFrames(size(), columns, int(m_buttons.size()));
    for (int i = 0; i < frames.size(); ++i)
        m_buttons.at(i)->setGeometry(frames.at(i).toRect());
}

void ButtonGroupView::itemclick(CityButton* button) {
    if (delegate)
        delegate->ButtonGroupViewDidClickedItem(this, button);
}
