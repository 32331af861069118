/*
 * Makes a grid cell widget covered by a flat push button whose clicks reach flowViewDelegate
 * through pressed(). The button watches its parent's resize events, so it keeps filling the cell
 * whatever geometry the grid sets.
 */
#include "discovery/photos/ZBWaterViewFlowView.h"

#include "kit/drawing/View.h"

#include <QPushButton>
#include <QResizeEvent>

namespace {

// Keeps the tap area over the whole cell whatever size the grid gives it.
class CoveringButton : public QPushButton {
public:
    explicit CoveringButton(QWidget* parent)
        : QPushButton(parent) {
        setObjectName(QStringLiteral("flowViewButton"));
        setFlat(true);
        // The button filters its own parent's events, so every resize of the cell reaches
        // eventFilter.
        parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
        // The base result is returned, so the cell still receives its own resize.
        return QPushButton::eventFilter(watched, event);
    }
};

} // namespace

ZBFlowView::ZBFlowView(QWidget* parent)
    : QWidget(parent) {
    m_button = new CoveringButton(this);
    // The cell's tag is copied only once, at construction.
    kit::setTag(m_button, kit::tag(this));
    // This sets the starting size; later sizes come from the filter.
    m_button->setGeometry(0, 0, width(), height());
    connect(m_button, &QPushButton::clicked, this, [this] { pressed(); });
}

ZBFlowView::~ZBFlowView() = default;

void ZBFlowView::pressed() {
    // Without a delegate the click does nothing.
    if (flowViewDelegate)
        flowViewDelegate->pressedAtFlowView(this);
}
