/*
 * Paints a push button from its own colour settings instead of the style. Each setter stores its
 * values and schedules a repaint. paintEvent draws the background, then the border, then the
 * title, so the title stays on top.
 */
#include "ui/WalletButton.h"

#include "ui/RoundedBox.h"

#include <QPainter>
#include <QPainterPath>

WalletButton::WalletButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
}

WalletButton::~WalletButton() = default;

void WalletButton::setFillColor(const QColor& normal, const QColor& disabled) {
    m_fill = normal;
    m_disabledFill = disabled;
    update();
}

void WalletButton::setTitleColor(const QColor& normal, const QColor& disabled) {
    m_title = normal;
    m_disabledTitle = disabled;
    update();
}

void WalletButton::setDisabledBackground(const QPixmap& picture) {
    m_disabledBackground = picture;
    update();
}

void WalletButton::setCornerRadius(qreal radius) {
    m_cornerRadius = radius;
    update();
}

void WalletButton::setBorder(qreal width, const QColor& color) {
    m_borderWidth = width;
    m_borderColor = color;
    update();
}

QColor WalletButton::titleColor() const {
    // An invalid disabled colour, the default, means the normal colour is used in both states.
    if (!isEnabled() && m_disabledTitle.isValid())
        return m_disabledTitle;
    return m_title;
}

void WalletButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = roundedOutline(rect(), m_cornerRadius, m_borderWidth);
    const bool disabled = !isEnabled();
    // While the button is disabled and a picture is set, the picture replaces the fill, clipped to
    // the rounded shape.
    if (disabled && !m_disabledBackground.isNull()) {
        painter.save();
        painter.setClipPath(insideRoundedBoxes(this, path));
        painter.drawPixmap(rect(), m_disabledBackground);
        painter.restore();
    } else {
        const QColor fill = disabled && m_disabledFill.isValid() ? m_disabledFill : m_fill;
        // A fully transparent fill, the default, is skipped; a pressed button draws its fill
        // darkened with the factor 115.
        if (fill.alpha() > 0)
            painter.fillPath(insideRoundedBoxes(this, path), isDown() ? fill.darker(115) : fill);
    }
    if (m_borderWidth > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(path);
    }
    painter.setPen(titleColor());
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
