/*
 * Lays out a white rounded box as an icon at the left, a frameless text field filling the middle
 * and an optional accessory at the right. The layout is redone on every resize and whenever the
 * accessory is set. The insets grow with the corner radius, so nothing touches the rounded ends.
 */
#include "account/login/FieldBox.h"

#include "kit/text/Label.h"
#include "kit/text/TextField.h"
#include "ui/Colors.h"
#include "ui/Images.h"

#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace {
constexpr int kSideInset = 10;
constexpr int kGap = 8;
} // namespace

FieldBox::FieldBox(const QString& iconName, const QString& placeholder, QWidget* parent)
    : RoundedBox(parent) {
    setFillColor(Qt::white);
    m_icon = new kit::Label(this);
    m_icon->setScaledContents(true);
    m_icon->setPixmap(ui::imageNamed(iconName));
    m_field = new kit::TextField(this);
    m_field->setFrame(false);
    m_field->setPlaceholderText(placeholder);
    // The sheet has no word for a placeholder's colour.
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::PlaceholderText, ui::secondaryTextColor());
    m_field->setPalette(palette);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
}

FieldBox::~FieldBox() = default;

void FieldBox::setAccessory(QWidget* accessory) {
    m_accessory = accessory;
    if (accessory)
        accessory->setParent(this);
    layoutParts();
}

void FieldBox::resizeEvent(QResizeEvent* event) {
    RoundedBox::resizeEvent(event);
    layoutParts();
}

void FieldBox::layoutParts() {
    // The icon keeps clear of the rounded end, however round the box is.
    const int left = std::max(kSideInset, int(cornerRadius() * 0.6));
    m_icon->setGeometry(left, (height() - kIconSize) / 2, kIconSize, kIconSize);
    int right = width() - left;
    if (m_accessory) {
        const QSize size = m_accessory->size();
        // Example: a radius of 22 gives a right inset of max(8, 6) = 8, so a 60-wide accessory in
        // a 300-wide box sits at x 232 and the field ends at 224.
        m_accessory->move(width() - std::max(kGap, int(cornerRadius() * 0.3)) - size.width(),
                          (height() - size.height()) / 2);
        right = m_accessory->x() - kGap;
    }
    // With a radius of 22 the icon starts at max(10, 13) = 13 and ends at 32, so the field starts
    // at 41.
    const int fieldLeft = m_icon->geometry().right() + 1 + kGap;
    // Clamped to zero, so a box too narrow for its parts never gets a negative field width.
    m_field->setGeometry(fieldLeft, 0, std::max(0, right - fieldLeft), height());
}
