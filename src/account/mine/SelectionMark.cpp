/*
 * Paints, in a 14 by 7 widget, a filled antialiased triangle with its apex at top centre and its
 * base along the bottom, in the screen background colour.
 */
#include "account/mine/SelectionMark.h"

#include "ui/Colors.h"

#include <QPainter>
#include <QPainterPath>

SelectionMark::SelectionMark(QWidget* parent)
    : QWidget(parent) {
    // Taps pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(kWidth, kHeight);
}

SelectionMark::~SelectionMark() = default;

void SelectionMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath notch;
    notch.moveTo(0, height());
    notch.lineTo(width() / 2.0, 0);
    notch.lineTo(width(), height());
    notch.closeSubpath();
    painter.fillPath(notch, ui::screenBackgroundColor());
}
