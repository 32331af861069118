/*
 * Attaches a pull-to-refresh header bar, or a load-more footer bar, to a ScrollView's viewport and
 * keeps it in place from the scroll view's signals. While the user drags, scrolling moves the bar
 * and switches between Idle and Pulling depending on whether the pull passes kHeight. Releasing
 * while Pulling begins refreshing: kHeight is added to the content inset so the bar stays in view,
 * then the callback runs. endRefreshing removes that inset, and so does the destructor if it is
 * still added. Controls are direct children of their scroll view, so find works by kind, and
 * addHeader/addFooter first delete any control of the same kind.
 */
#include "kit/lists/PullRefreshControl.h"

#include "kit/drawing/View.h"
#include "kit/lists/ScrollView.h"
#include "kit/text/Label.h"

#include <QLabel>

namespace kit {

namespace {
const char* const kKindProperty = "kitPullRefreshKind";
}

PullRefreshControl::PullRefreshControl(ScrollView* scrollView, Kind kind,
                                       std::function<void()> callback)
    : QObject(scrollView)
    , m_scrollView(scrollView)
    , m_kind(kind)
    , m_callback(std::move(callback)) {
    setProperty(kKindProperty, int(kind));
    // The bar is a child of the viewport, not of the content. place therefore computes its
    // position from the content offset on every scroll.
    m_view = kit::named<QWidget>(kind == Kind::Header ? QStringLiteral("kitRefreshHeader")
                                                      : QStringLiteral("kitRefreshFooter"),
                                 scrollView->viewport());
    m_label = new Label(m_view);
    m_label->setAlignment(Qt::AlignCenter);
    QFont font = m_label->font();
    font.setPixelSize(14);
    font.setBold(true);
    m_label->setFont(font);
    m_label->setStyleSheet(QStringLiteral("color: rgb(90, 90, 90);"));
    // A scroll view going away takes the bar with it; nothing is to be restored then.
    connect(scrollView, &ScrollView::aboutToBeDestroyed, this, [this] { m_scrollView = nullptr; });
    connect(scrollView, &ScrollView::didScroll, this, &PullRefreshControl::scrolled);
    connect(scrollView, &ScrollView::resized, this, &PullRefreshControl::place);
    // A reload changes where the content ends without scrolling.
    connect(scrollView, &ScrollView::contentSizeChanged, this, &PullRefreshControl::place);
    connect(scrollView, &ScrollView::didEndDragging, this, &PullRefreshControl::endedDragging);
    // Sets the first label text, and place positions the bar before any scroll happens.
    setState(State::Idle);
    place();
}

// Takes back exactly the inset this control added and deletes its bar. If the scroll view is
// already gone, there is nothing to undo.
PullRefreshControl::~PullRefreshControl() {
    if (m_scrollView) {
        if (m_addedInset) {
            QMargins inset = m_scrollView->contentInset();
            if (m_kind == Kind::Header)
                inset.setTop(inset.top() - m_addedInset);
            else
                inset.setBottom(inset.bottom() - m_addedInset);
            m_scrollView->setContentInset(inset);
        }
        delete m_view.data();
    }
}

PullRefreshControl* PullRefreshControl::find(ScrollView* scrollView, Kind kind) {
    if (!scrollView)
        return nullptr;
    // Only direct children are searched, so controls of nested scroll views are not found.
    for (auto* control : scrollView->findChildren<PullRefreshControl*>(Qt::FindDirectChildrenOnly))
        if (control->m_kind == kind)
            return control;
    return nullptr;
}

PullRefreshControl* PullRefreshControl::addHeader(ScrollView* scrollView,
                                                  std::function<void()> callback) {
    // Deleting an existing header first returns its added inset, so the inset never holds two
    // bars' worth.
    removeHeader(scrollView);
    return new PullRefreshControl(scrollView, Kind::Header, std::move(callback));
}

PullRefreshControl* PullRefreshControl::addFooter(ScrollView* scrollView,
                                                  std::function<void()> callback) {
    removeFooter(scrollView);
    return new PullRefreshControl(scrollView, Kind::Footer, std::move(callback));
}

PullRefreshControl* PullRefreshControl::header(ScrollView* scrollView) {
    return find(scrollView, Kind::Header);
}

PullRefreshControl* PullRefreshControl::footer(ScrollView* scrollView) {
    return find(scrollView, Kind::Footer);
}

void PullRefreshControl::removeHeader(ScrollView* scrollView) {
    delete find(scrollView, Kind::Header);
}

void PullRefreshControl::removeFooter(ScrollView* scrollView) {
    delete find(scrollView, Kind::Footer);
}

QString PullRefreshControl::text() const {
    return m_label->text();
}

void PullRefreshControl::setState(State state) {
    m_state = state;
    if (m_kind == Kind::Header) {
        switch (state) {
        case State::Idle:
            m_label->setText(QStringLiteral("下拉刷新"));
            break;
        case State::Pulling:
            m_label->setText(QStringLiteral("松开立即刷新"));
            break;
        case State::Refreshing:
            m_label->setText(QStringLiteral("正在刷新..."));
            break;
        }
    } else {
        m_label->setText(state == State::Refreshing ? QStringLiteral("正在加载...")
                                                    : QStringLiteral("上拉加载更多"));
    }
}

// For a header with a minimum offset of -20 and no added inset, an offset of -80 gives 60 pulled.
// While refreshing, m_addedInset is counted back in, so the distance is still measured from the
// edge without the bar.
qreal PullRefreshControl::pulledDistance() const {
    // How far past the resting edge the content has been pulled, before this bar's own inset.
    const QPointF offset = m_scrollView->contentOffset();
    if (m_kind == Kind::Header)
        return (m_scrollView->minimumContentOffset().y() + m_addedInset) - offset.y();
    // For a footer, the distance is how far the offset runs past the maximum offset, again without
    // this bar's own inset.
    return offset.y() - (m_scrollView->maximumContentOffset().y() - m_addedInset);
}

void PullRefreshControl::place() {
    if (!m_scrollView)
        return;
    const int width = qRound(m_scrollView->viewportSize().width());
    const qreal offsetY = m_scrollView->contentOffset().y();
    int y = 0;
    if (m_kind == Kind::Header) {
        // The header sits right above the content's top: an offset of -30 puts it at 30 - kHeight.
        y = qRound(-offsetY) - kHeight;
    } else {
        const QMargins inset = m_scrollView->contentInset();
        // The footer sits right below the content plus any bottom inset that is not its own, in
        // viewport coordinates.
        const qreal contentBottom =
            m_scrollView->contentSize().height() + (inset.bottom() - m_addedInset);
        y = qRound(contentBottom - offsetY);
    }
    m_view->setGeometry(0, y, width, kHeight);
    m_label->setGeometry(m_view->rect());
    // A footer under empty content stays hidden. Either bar shows only when it overlaps the
    // viewport and has not been hidden by setBarHidden.
    const bool hasContent = m_kind == Kind::Header || m_scrollView->contentSize().height() > 0;
    m_view->setVisible(
        !m_barHidden && hasContent &&
        m_view->geometry().intersects(QRect(QPoint(0, 0), m_scrollView->viewportSize().toSize())));
    // Keeps the bar above the content widgets in the viewport.
    m_view->raise();
}

void PullRefreshControl::setBarHidden(bool hidden) {
    if (m_barHidden == hidden)
        return;
    m_barHidden = hidden;
    place();
}

void PullRefreshControl::scrolled() {
    place();
    // The state follows the pull only during a drag. A refresh keeps its state until
    // endRefreshing.
    if (!m_scrollView || !m_scrollView->isDragging() || m_state == State::Refreshing)
        return;
    setState(pulledDistance() > kHeight ? State::Pulling : State::Idle);
}

void PullRefreshControl::endedDragging() {
    // Releasing past kHeight starts the refresh; a shorter pull just springs back.
    if (m_state == State::Pulling)
        beginRefreshing();
}

void PullRefreshControl::beginRefreshing() {
    // Also callable directly. A second call while refreshing is ignored, so the inset is added
    // only once.
    if (!m_scrollView || m_state == State::Refreshing)
        return;
    setState(State::Refreshing);
    QMargins inset = m_scrollView->contentInset();
    // Remembers the added amount, so endRefreshing and the destructor remove exactly this much.
    m_addedInset = kHeight;
    if (m_kind == Kind::Header)
        inset.setTop(inset.top() + kHeight);
    else
        inset.setBottom(inset.bottom() + kHeight);
    m_scrollView->setContentInset(inset);
    // A released drag settles into the new inset by itself; otherwise bring the bar into view.
    if (!m_scrollView->isDragging() && m_kind == Kind::Header)
        m_scrollView->setContentOffset(
            QPointF(m_scrollView->contentOffset().x(), m_scrollView->minimumContentOffset().y()),
            true);
    place();
    if (m_callback) {
        // The callback may end the refresh or remove this control at once.
        auto callback = m_callback;
        callback();
    }
}

void PullRefreshControl::endRefreshing() {
    if (!m_scrollView || m_state != State::Refreshing)
        return;
    setState(State::Idle);
    QMargins inset = m_scrollView->contentInset();
    if (m_kind == Kind::Header)
        inset.setTop(inset.top() - m_addedInset);
    else
        inset.setBottom(inset.bottom() - m_addedInset);
    // Cleared before the inset change, so a place triggered by it measures without this bar.
    m_addedInset = 0;
    m_scrollView->setContentInset(inset);
    // An answer may come while the list still scrolls to show the bar; it must not end there.
    const QPointF offset = m_scrollView->settlingContentOffset();
    const qreal min = m_scrollView->minimumContentOffset().y();
    const qreal max = m_scrollView->maximumContentOffset().y();
    if (!m_scrollView->isDragging() && (offset.y() < min || offset.y() > max))
        m_scrollView->setContentOffset(QPointF(offset.x(), std::clamp(offset.y(), min, max)), true);
    place();
}

} // namespace kit
