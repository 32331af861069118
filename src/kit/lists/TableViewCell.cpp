/*
 * Draws one list row: a grey fill while selected, otherwise its background colour, and a one-pixel
 * separator along the bottom inset 15 px from the left. Its content view always fills the cell,
 * and the text label is made only on first request and kept inside 15 px margins.
 */
#include "kit/lists/TableViewCell.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"

#include <QLabel>
#include <QPainter>

namespace kit {

TableViewCell::TableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent)
    , m_reuseIdentifier(reuseIdentifier) {
    m_contentView = kit::named<QWidget>(QStringLiteral("contentView"), this);
}

TableViewCell::~TableViewCell() = default;

// Made on first request, spanning the full height with 15 px margins either side.
QLabel* TableViewCell::textLabel() {
    if (!m_textLabel) {
        m_textLabel = new Label(m_contentView);
        m_textLabel->setGeometry(15, 0, std::max(0, m_contentView->width() - 30),
                                 m_contentView->height());
        m_textLabel->show();
    }
    return m_textLabel;
}

// A dequeued cell starts out unselected.
void TableViewCell::prepareForReuse() {
    setSelected(false);
}

// Repaints only when the state changes.
void TableViewCell::setSelected(bool selected, bool) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void TableViewCell::setBackgroundColor(const QColor& color) {
    m_background = color;
    update();
}

void TableViewCell::setSeparatorVisible(bool visible) {
    if (m_separatorVisible == visible)
        return;
    m_separatorVisible = visible;
    update();
}

void TableViewCell::setSeparatorColor(const QColor& color) {
    m_separatorColor = color;
    update();
}

void TableViewCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The selection fill wins unless the selection style is None; a fully transparent background
    // paints nothing, so the parent shows through.
    if (m_selected && m_selectionStyle != SelectionStyle::None)
        painter.fillRect(rect(), QColor(217, 217, 217));
    else if (m_background.alpha() > 0)
        painter.fillRect(rect(), m_background);
    if (m_separatorVisible)
        painter.fillRect(QRect(15, height() - 1, width() - 15, 1), m_separatorColor);
}

// Keeps the content view and label sized to the cell.
void TableViewCell::resizeEvent(QResizeEvent*) {
    m_contentView->setGeometry(rect());
    if (m_textLabel)
        m_textLabel->setGeometry(15, 0, std::max(0, width() - 30), height());
}

} // namespace kit
