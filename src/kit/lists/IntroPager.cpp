/*
 * Shows full-size picture pages side by side, placed by an offset in pages: page i sits at (i −
 * offset) × width. A drag moves the offset directly, and the release settles on a page through the
 * eased m_scroll animation. Settling updates the current page and the page control, and fades the
 * enter button in on the last page. Entering, by the button or by swiping on past the last page,
 * runs the callback once, stops the pager taking the mouse, fades it out and deletes it.
 */
#include "kit/lists/IntroPager.h"

#include "kit/drawing/View.h"
#include "kit/lists/PageControl.h"
#include "kit/lists/TouchRouter.h"
#include "kit/text/Label.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kit {

IntroPager::IntroPager(const QList<Page>& pages, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("IntroPager"));
    // It pages by the finger itself, not as a carousel or a scroll view.
    TouchRouter::setKeepsDrags(this);
    // A white window colour fills the area behind the pictures.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    for (const Page& page : pages) {
        PageViews views;
        views.container = new QWidget(this);
        // Shown once the pager has a size, fitted to it.
        views.background = new Label(views.container);
        // Pictures are kept unscaled and fitted later by fitPictures.
        views.backgroundPicture = page.background;
        views.cover = new Label(views.container);
        views.coverPicture = page.cover;
        // The pager tracks drags itself; the pictures only show.
        views.container->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pages.append(views);
    }

    // The dots ignore the mouse, so drags over them reach the pager.
    m_pageControl = new PageControl(this);
    m_pageControl->setNumberOfPages(int(m_pages.size()));
    m_pageControl->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_enterButton = kit::named<QPushButton>(QStringLiteral("IntroPagerEnterButton"), this);
    m_enterButton->setFlat(true);
    m_enterButton->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: 0.5px solid white; }"));
    // The button starts transparent and hidden, and its opacity comes from an effect so that it
    // can fade in.
    m_enterOpacity = new QGraphicsOpacityEffect(m_enterButton);
    m_enterOpacity->setOpacity(0);
    m_enterButton->setGraphicsEffect(m_enterOpacity);
    m_enterButton->hide();
    connect(m_enterButton, &QPushButton::clicked, this, &IntroPager::enter);

    // Each animated value moves the offset and lays the pages out again.
    m_scroll = new QVariantAnimation(this);
    m_scroll->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setOffset(value.toDouble()); });

    // With one page, this already fades the enter button in.
    layoutPages();
    pageDidChange();
}

IntroPager::~IntroPager() = default;

bool IntroPager::isPageControlHidden() const {
    return m_pageControl->isHidden();
}

void IntroPager::setPageControlHidden(bool hidden) {
    m_pageControl->setHidden(hidden);
}

void IntroPager::setEnterButtonFrame(const QRect& frame) {
    m_enterButton->setGeometry(frame);
}

QLabel* IntroPager::coverView(int page) const {
    // Out-of-range pages give null.
    return page >= 0 && page < m_pages.size() ? m_pages[page].cover : nullptr;
}

QLabel* IntroPager::backgroundView(int page) const {
    return page >= 0 && page < m_pages.size() ? m_pages[page].background : nullptr;
}

void IntroPager::scrollToPage(int page, bool animated) {
    // With no pages nothing happens; otherwise the page is clamped to a real one.
    if (m_pages.isEmpty())
        return;
    settle(std::clamp(page, 0, int(m_pages.size()) - 1), animated);
}

void IntroPager::enter() {
    // Entering happens only once, however it is triggered.
    if (m_entered)
        return;
    m_entered = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The callback may delete the pager; if it does, no fade starts.
    QPointer<IntroPager> self(this);
    if (m_didEnter)
        m_didEnter();
    if (!self)
        return;
    // The whole pager fades out, then hides and deletes itself.
    auto* effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(int(kFadeSeconds * 1000));
    connect(fade, &QVariantAnimation::valueChanged, effect,
            [effect](const QVariant& value) { effect->setOpacity(value.toDouble()); });
    connect(fade, &QVariantAnimation::finished, this, [this] {
        hide();
        deleteLater();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void IntroPager::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPages();
}

void IntroPager::fitPictures() {
    // Scaling runs only when the size changed, since layoutPages runs on every step of the offset.
    if (size() == m_fittedSize)
        return;
    m_fittedSize = size();
    for (const PageViews& views : m_pages) {
        views.background->setPixmap(coveringPicture(views.backgroundPicture, size()));
        views.cover->setPixmap(coveringPicture(views.coverPicture, size()));
    }
}

void IntroPager::layoutPages() {
    fitPictures();
    const int w = width();
    const int h = height();
    for (int i = 0; i < m_pages.size(); ++i) {
        const PageViews& views = m_pages[i];
        // For example, with an offset of 0.5 and a width of 400, page 0 sits at −200 and page 1 at
        // 200.
        views.container->setGeometry(int(std::lround((i - m_offset) * w)), 0, w, h);
        views.background->setGeometry(0, 0, w, h);
        views.cover->setGeometry(0, 0, w, h);
    }
    // The dots are centred 20 px above the bottom and raised, like the button, above the page
    // containers.
    const QSize dots = PageControl::sizeForNumberOfPages(int(m_pages.size()));
    m_pageControl->setGeometry((w - dots.width()) / 2, h - dots.height() - 20, dots.width(),
                               dots.height());
    m_pageControl->raise();
    m_enterButton->raise();
}

void IntroPager::setOffset(double offset) {
    m_offset = offset;
    layoutPages();
}

void IntroPager::settle(int page, bool animated) {
    // Any running scroll is stopped so that two animations never drive the offset. With no width
    // the move is immediate.
    m_scroll->stop();
    if (animated && width() > 0) {
        m_scroll->setStartValue(m_offset);
        m_scroll->setEndValue(double(page));
        m_scroll->setDuration(int(kPageSeconds * 1000));
        m_scroll->start();
    } else {
        setOffset(page);
    }
    // The current page changes at once, even while the animation runs, so the dots and button
    // react at the start.
    if (page != m_currentPage) {
        m_currentPage = page;
        pageDidChange();
    }
}

void IntroPager::pageDidChange() {
    m_pageControl->setCurrentPage(m_currentPage);
    // The button fades in only on the last page; elsewhere it is hidden at once.
    fadeEnterButton(!m_pages.isEmpty() && m_currentPage == m_pages.size() - 1);
}

void IntroPager::fadeEnterButton(bool in) {
    if (m_enterFade)
        m_enterFade->stop();
    if (!in) {
        m_enterOpacity->setOpacity(0);
        m_enterButton->hide();
        return;
    }
    m_enterButton->show();
    auto* fade = new QVariantAnimation(this);
    // Starting from the present opacity means a repeated fade does not jump.
    fade->setStartValue(m_enterOpacity->opacity());
    fade->setEndValue(1.0);
    fade->setDuration(int(kFadeSeconds * 1000));
    connect(
        fade, &QVariantAnimation::valueChanged, m_enterOpacity,
        [effect = m_enterOpacity](const QVariant& value) { effect->setOpacity(value.toDouble()); });
    m_enterFade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void IntroPager::mousePressEvent(QMouseEvent* event) {
    // Presses are ignored once entering has begun.
    if (event->button() != Qt::LeftButton || m_entered)
        return;
    // A press stops any settling, and the drag starts from wherever the offset stopped.
    m_scroll->stop();
    m_pressed = true;
    m_pressPos = event->position();
    m_pressOffset = m_offset;
}

void IntroPager::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || width() <= 0)
        return;
    const double dx = event->position().x() - m_pressPos.x();
    // Past the last page the content follows the finger, as the way out of the guide.
    const double lowest = 0;
    // For example, with 3 pages the offset reaches 2.5, half a page past the last.
    const double highest = m_pages.isEmpty() ? 0 : m_pages.size() - 1 + 0.5;
    // A leftward drag (negative dx) raises the offset.
    setOffset(std::clamp(m_pressOffset - dx / width(), lowest, highest));
}

void IntroPager::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_pages.isEmpty() || width() <= 0)
        return;
    const double dx = event->position().x() - m_pressPos.x();
    const double share = dx / width();
    const int last = int(m_pages.size()) - 1;
    int target = m_currentPage;
    // A leftward swipe far enough on the last page springs back to it and enters.
    if (share <= -kTurnShare) {
        if (m_currentPage == last) {
            settle(last, true);
            enter();
            return;
        }
        target = m_currentPage + 1;
    } else if (share >= kTurnShare) {
        target = m_currentPage - 1;
    }
    // Clamping keeps a rightward swipe on page 0 on page 0.
    settle(std::clamp(target, 0, last), true);
}

} // namespace kit
