/*
 * Builds a home-screen item: an icon over a bold caption, with a badge behind them that shows a
 * count or, once numbers are turned off, a small dot. Sizes come from a fifth of the screen's
 * width. The caption and the badge are FittingLabels that shrink their text rather than cut it,
 * and the item emits clicked when a press is released inside it.
 */
#include "ui/HomeVerticalBtn.h"

#include "kit/drawing/View.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"
#include "ui/BadgeText.h"
#include "ui/Colors.h"
#include "ui/StyleSheet.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A one-line label whose text shrinks to fit instead of being cut: the caption fits its width; a
// badge's count fits inside its circle, however many digits it is given.
class FittingLabel : public kit::Label {
public:
    FittingLabel(QWidget* parent, bool badge)
        : kit::Label(parent)
        , m_badge(badge) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        if (text().isEmpty()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        const QColor color = palette().color(QPalette::WindowText);
        // The badge path hands drawing to drawBadgeText, with half the label's shorter side as the
        // radius.
        if (m_badge) {
            ui::drawBadgeText(painter, QRectF(rect()), std::min(width(), height()) / 2.0, font(), 6,
                              text(), color);
            return;
        }
        QFont font = this->font();
        // A font sized in points has no pixel size, so the search starts at 13.
        int pixelSize = font.pixelSize() > 0 ? font.pixelSize() : 13;
        font.setPixelSize(pixelSize);
        // Shrinks by one pixel until the text fits the width or the size reaches 6; text that
        // still does not fit at 6 is drawn at 6.
        while (pixelSize > 6 && QFontMetrics(font).horizontalAdvance(text()) > width()) {
            font.setPixelSize(--pixelSize);
        }
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(rect(), int(alignment()) | Qt::TextSingleLine, text());
    }

private:
    bool m_badge;
};

qreal itemWidth() {
    // E.g. a screen 375 wide gives items 75 wide.
    return kit::Window::screenSize().width() / 5.0;
}

void setTextColour(QLabel* label, const QColor& color) {
    // Changing one role of a copy keeps the label's other palette colours.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

HomeVerticalBtn::HomeVerticalBtn(const QRect& frame, QWidget* parent)
    : QWidget(parent) {
    setGeometry(frame);
    const qreal x = itemWidth();
    const qreal h = frame.height();
    setAttribute(Qt::WA_TranslucentBackground);

    imageView = kit::named<kit::Label>(QStringLiteral("imageView"), this);
    imageView->setScaledContents(true);

    textLabel = kit::named<FittingLabel>(QStringLiteral("textLabel"), this, false);
    QFont captionFont;
    captionFont.setPixelSize(13);
    captionFont.setBold(true);
    textLabel->setFont(captionFont);
    setTextColour(textLabel, m_textColor);
    textLabel->setAlignment(Qt::AlignCenter);

    alerLabel = kit::named<FittingLabel>(QStringLiteral("alerLabel"), this, true);
    // Top right of the item: with an item 75 wide, the badge sits at x 55, 5 from the top, 14
    // square.
    alerLabel->setGeometry(QRectF(x - 20, 5, 14, 14).toRect());
    alerLabel->setAlignment(Qt::AlignCenter);
    styleBadge(false);
    alerLabel->hide();

    // The badge lies beneath the icon and the caption.
    alerLabel->lower();
    imageView->raise();
    textLabel->raise();

    // The icon takes the middle half of the width and the top half of the height; the caption
    // takes the full width of the lower half.
    imageView->setGeometry(QRectF(x * 0.25, 2, x * 0.5, h * 0.5).toRect());
    textLabel->setGeometry(QRectF(0, 2 + h * 0.5, x, h * 0.5).toRect());
}

HomeVerticalBtn::~HomeVerticalBtn() = default;

// The badge's colours and its two roundings (number, dot) are the style sheet's.
void HomeVerticalBtn::styleBadge(bool dot) {
    ui::setStyleProperty(alerLabel, "dot", dot);
}

void HomeVerticalBtn::setTextColor(const QColor& color) {
    m_textColor = color;
    setTextColour(textLabel, color);
}

void HomeVerticalBtn::setAlerTitle(const QString& text) {
    m_alerTitle = text;
    // A dot carries no number.
    if (!m_dot)
        alerLabel->setText(ui::badgeCount(text));
}

void HomeVerticalBtn::setShowAlerNumber(bool show) {
    m_showAlerNumber = show;
    // Turning numbers on returns at once; nothing here leaves dot mode once it is set.
    if (show)
        return;
    m_dot = true;
    alerLabel->setGeometry(QRectF(itemWidth() - 20, 5, 6, 6).toRect());
    alerLabel->setText(QString());
    styleBadge(true);
}

void HomeVerticalBtn::setShowAlerLabel(bool show) {
    m_showAlerLabel = show;
    alerLabel->setVisible(show);
}

void HomeVerticalBtn::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // A press released outside the item, after dragging off it, emits nothing.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}
