/*
 * Draws one dot per page and turns a tap on the left or right half into a one-page step. Every
 * setter clamps the current page into the page range and repaints. setNumberOfPages also calls
 * updateGeometry, because sizeHint follows the page count through sizeForNumberOfPages. Painting
 * and press handling both go through showsDots, so a control that shows no dots draws nothing and
 * accepts no press.
 */
#include "kit/lists/PageControl.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kit {

namespace {
constexpr double kDotSize = 7;
// Distance from one dot's left edge to the next; for 3 pages the row is 2 * 16 + 7 = 39 wide.
constexpr double kDotPitch = 16;
constexpr int kHeight = 37;
} // namespace

PageControl::PageControl(QWidget* parent)
    : QWidget(parent)
    , m_pageIndicatorTintColor(255, 255, 255, 51)
    , m_currentPageIndicatorTintColor(Qt::white) {
    // Only the dots are painted, so whatever lies beneath shows between them.
    setAttribute(Qt::WA_TranslucentBackground);
}

void PageControl::setNumberOfPages(int count) {
    m_numberOfPages = std::max(0, count);
    // Re-clamps the current page to the new count; with no pages the range collapses to 0 .. 0, so
    // the current page becomes 0.
    m_currentPage = std::clamp(m_currentPage, 0, std::max(0, m_numberOfPages - 1));
    // sizeHint depends on the page count, so the layout must be told it changed.
    updateGeometry();
    update();
}

void PageControl::setCurrentPage(int page) {
    m_currentPage = std::clamp(page, 0, std::max(0, m_numberOfPages - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides) {
    m_hidesForSinglePage = hides;
    update();
}

void PageControl::setPageIndicatorTintColor(const QColor& color) {
    m_pageIndicatorTintColor = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color) {
    m_currentPageIndicatorTintColor = color;
    update();
}

bool PageControl::showsDots() const {
    return m_numberOfPages > 1 || (m_numberOfPages == 1 && !m_hidesForSinglePage);
}

QRectF PageControl::dotRect(int page) const {
    // The row is centred in the control; for 3 pages in a 100-wide control, rowWidth 39 gives left
    // 30.5 and dot 2 starts at 62.5.
    const double rowWidth = (m_numberOfPages - 1) * kDotPitch + kDotSize;
    const double left = (width() - rowWidth) / 2;
    return {left + page * kDotPitch, (height() - kDotSize) / 2, kDotSize, kDotSize};
}

QSize PageControl::sizeForNumberOfPages(int count) {
    const int pages = std::max(0, count);
    // No pages gives zero width but still the full height.
    return {pages == 0 ? 0 : int((pages - 1) * kDotPitch + kDotSize), kHeight};
}

QSize PageControl::sizeHint() const {
    return sizeForNumberOfPages(m_numberOfPages);
}

void PageControl::paintEvent(QPaintEvent*) {
    if (!showsDots())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int page = 0; page < m_numberOfPages; ++page) {
        painter.setBrush(page == m_currentPage ? m_currentPageIndicatorTintColor
                                               : m_pageIndicatorTintColor);
        painter.drawEllipse(dotRect(page));
    }
}

void PageControl::mousePressEvent(QMouseEvent* event) {
    // A press is accepted only when it can lead to a step, so the release arrives here; otherwise
    // it passes on to the parent.
    event->setAccepted(showsDots() && event->button() == Qt::LeftButton);
}

void PageControl::mouseReleaseEvent(QMouseEvent* event) {
    if (!showsDots() || event->button() != Qt::LeftButton || !rect().contains(event->pos()))
        return;
    const int step = event->position().x() < width() / 2.0 ? -1 : 1;
    // At either end the step is clamped, so a right-half tap on the last page gives the same page
    // and emits nothing.
    const int page = std::clamp(m_currentPage + step, 0, m_numberOfPages - 1);
    if (page == m_currentPage)
        return;
    setCurrentPage(page);
    Q_EMIT valueChanged(page);
}

} // namespace kit
