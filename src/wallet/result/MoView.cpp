/*
 * Runs the result mark as a state machine: Idle, then Waiting while loading, then FinishingSuccess
 * or FinishingError, then Idle again. Each animation carries a text tag. Its finished signal goes
 * to animationDidStop, which uses the tag and the state to start the next phase: the start pause
 * leads to the endless loading loop. success() or error() replaces that loop with a finish sweep
 * from the last drawn progress, which is followed by stroking a tick or cross. When the stroke
 * ends, finishRun posts the stored callback and any late ones, then the view returns to Idle.
 * Painting draws the rounded background, then the curve layer, then the mark.
 */
#include "wallet/result/MoView.h"

#include "kit/core/Clock.h"
#include "kit/drawing/ShapeLayer.h"
#include "ui/Colors.h"
#include "wallet/result/MoCurveLayer.h"

#include <QEasingCurve>
#include <QLoggingCategory>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {
// QtWarningMsg is the default threshold, so the qCInfo lines below are dropped unless the category
// is enabled.
Q_LOGGING_CATEGORY(lcMoView, "qvb.wallet.moview", QtWarningMsg)

// The timing curve the phone calls ease-out.
QEasingCurve easeOut() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}
} // namespace

MoView::MoView(const QRect& frame, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("moView"));
    // Only the frame's origin is used; the view is always kSize square.
    setGeometry(frame.x(), frame.y(), kSize, kSize);
    setFixedSize(kSize, kSize);
    // Mouse events pass through the view to the widgets beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_moLayer = new MoCurveLayer(this);
    m_moLayer->bounds = QRectF(0, 0, kSize, kSize);
    m_moLayer->anchorPoint = QPointF(0, 0);
    // Every progress change on the layer repaints this view.
    connect(m_moLayer, &MoCurveLayer::needsDisplay, this, qOverload<>(&QWidget::update));
}

MoView::~MoView() = default;

void MoView::setBackgroundColor(const QColor& color) {
    m_background = color;
    update();
}

void MoView::setCornerRadius(qreal radius) {
    m_cornerRadius = radius;
    update();
}

void MoView::startLoading() {
    // Calls made outside Idle are ignored, so a second startLoading does not restart a run.
    if (m_state != Idle)
        return;
    // This clears the previous mark and zeroes the progress and finish target before the start
    // pause begins.
    reset();
    m_moLayer->reset();
    m_moLayer->applyAnimation(startCAAnimation());
    m_state = Waiting;
}

void MoView::success(std::function<void()> block) {
    closeLoading(FinishingSuccess, std::move(block));
}

void MoView::error(std::function<void()> block) {
    closeLoading(FinishingError, std::move(block));
}

void MoView::closeLoading(State next, std::function<void()> block) {
    // Three cases: Idle posts the callback at once, a run that is already finishing queues it in
    // m_late, and only Waiting starts the finish sweep.
    if (m_state == Idle) {
        // Nothing to finish; the caller still hears back.
        if (block)
            kit::post(this, std::move(block));
        return;
    }
    if (m_state != Waiting) {
        if (block)
            m_late.append(std::move(block));
        return;
    }
    // The sweep starts from the last drawn progress. Setting it first keeps the arc where the loop
    // left it once the loop is stopped.
    const double from = m_moLayer->processing();
    m_moLayer->setProgress(from);
    m_moLayer->removeAllAnimations();
    m_moLayer->applyAnimation(finishProcessCAAnimation(from));
    // The state is set after the animation starts, but its finished signal comes later from the
    // event loop, so animationDidStop sees the new state.
    m_state = next;
    if (next == FinishingSuccess)
        successBlock = std::move(block);
    else
        errorBlock = std::move(block);
}

void MoView::reset() {
    // m_tickLayer is a QPointer, so it becomes null after the delete. The layer's end animation is
    // its child and is deleted with it.
    if (m_tickLayer)
        delete m_tickLayer;
    update();
}

QPainterPath MoView::succesTickLine() {
    // The points are in view coordinates and run from about (23.1, 44.6) down to (33.8, 55.4),
    // then up to (60, 30.8).
    QPainterPath path;
    path.moveTo(300.0 / 13, 580.0 / 13);
    path.lineTo(440.0 / 13, 720.0 / 13);
    path.lineTo(60, 400.0 / 13);
    return path;
}

QPainterPath MoView::errorTickLine() {
    // The moveTo between the two lines makes two separate strokes, the diagonals of the square
    // from 15 to 37, which cross at (26, 26).
    QPainterPath path;
    path.moveTo(15, 15);
    path.lineTo(37, 37);
    path.moveTo(37, 15);
    path.lineTo(15, 37);
    return path;
}

void MoView::addSuccessLayer() {
    addMarkLayer(succesTickLine(), Qt::white);
}

void MoView::addErrorLayer() {
    addMarkLayer(errorTickLine(), ui::resultCrossColor());
}

void MoView::addMarkLayer(const QPainterPath& path, const QColor& color) {
    // Any previous mark is removed first. Stroke end 0 hides the path until the "end" animation
    // draws it in.
    reset();
    auto* layer = new kit::ShapeLayer(this);
    layer->path = path;
    layer->strokeColor = color;
    layer->lineWidth = 4;
    layer->miterLimit = 4;
    layer->lineCap = Qt::RoundCap;
    layer->setStrokeEnd(0);
    connect(layer, &kit::ShapeLayer::needsDisplay, this, qOverload<>(&QWidget::update));
    m_tickLayer = layer;

    auto* end = new QVariantAnimation(layer);
    tag(end, "end");
    end->setStartValue(0.0);
    end->setEndValue(1.0);
    end->setDuration(kEndMs);
    end->setEasingCurve(easeOut());
    // Each frame resets the stroke start and moves the stroke end along the eased 0 to 1 value.
    connect(end, &QVariantAnimation::valueChanged, layer, [layer](const QVariant& value) {
        layer->setStrokeStart(0);
        layer->setStrokeEnd(value.toReal());
    });
    // The animation deletes itself once stopped, and its tag sends completion to animationDidStop
    // as "end".
    end->start(QAbstractAnimation::DeleteWhenStopped);
    update();
}

void MoView::tag(QAbstractAnimation* animation, const char* text) {
    // Only the finished signal is connected, so animationDidStop always receives true here. With
    // this as the receiver, the connection drops if the view is destroyed.
    animation->setProperty("moAnimation", QString::fromLatin1(text));
    connect(animation, &QAbstractAnimation::finished, this,
            [this, animation] { animationDidStop(animation, true); });
}

QVariantAnimation* MoView::startCAAnimation() {
    // The animation holds progress at 0 for 250 ms as a pause. It has no parent until the layer
    // adopts it in applyAnimation.
    auto* animation = new QVariantAnimation;
    tag(animation, "start");
    animation->setStartValue(0.0);
    animation->setEndValue(0.0);
    animation->setDuration(kDefaultDurationMs);
    return animation;
}

QVariantAnimation* MoView::loadingProcessCAAnimation() {
    auto* animation = new QVariantAnimation;
    tag(animation, "loading");
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(kLoadingMs);
    // A loop count of -1 means the loop never finishes; only closeLoading replaces it.
    animation->setLoopCount(-1);
    return animation;
}

QVariantAnimation* MoView::finishProcessCAAnimation(double from) {
    // The general rule is x + d over 1.3 d seconds with d = 1 - |1 - x|; for a progress between
    // 0 and 1 that is 2x over 1.3 x.
    const double d = 1 - std::abs(1 - from);
    const double target = from + d;
    // The target is recorded before the sweep runs, so drawInContext can use it.
    m_moLayer->recordFinishProcessing(target);
    auto* animation = new QVariantAnimation;
    tag(animation, "finish");
    animation->setStartValue(from);
    animation->setEndValue(target);
    const int ms = int(std::lround(1.3 * d * 1000));
    animation->setDuration(ms > 0 ? ms : kDefaultDurationMs);
    return animation;
}

void MoView::animationDidStop(QAbstractAnimation* animation, bool finished) {
    // The state checks drop completions that no longer apply, such as a start pause that finishes
    // after the run has already moved on to finishing.
    if (!finished)
        return;
    const QString text = animation->property("moAnimation").toString();
    if (text == u"start") {
        if (m_state != Waiting)
            return;
        qCInfo(lcMoView) << "start完成,开始loading";
        // The loop sets its own start value of 0, so loading begins from the start of the arc.
        m_moLayer->applyAnimation(loadingProcessCAAnimation());
    } else if (text == u"finish") {
        if (m_state != FinishingSuccess && m_state != FinishingError)
            return;
        qCInfo(lcMoView) << "finish完成";
        if (m_state == FinishingSuccess) {
            qCInfo(lcMoView) << "成功";
            addSuccessLayer();
        } else {
            qCInfo(lcMoView) << "失败";
            addErrorLayer();
        }
    } else if (text == u"end") {
        // A stray "end" that arrives after the view returned to Idle posts nothing.
        if (m_state == FinishingSuccess)
            finishRun(successBlock);
        else if (m_state == FinishingError)
            finishRun(errorBlock);
    }
}

void MoView::finishRun(const std::function<void()>& block) {
    // The state goes to Idle before anything is posted, so a callback that calls startLoading
    // begins a fresh run.
    m_state = Idle;
    // Each callback is taken now: a new run may replace the stored one before the queue runs.
    if (block)
        kit::post(this, block);
    // Late callbacks are posted after the result's own callback, and the list is cleared for the
    // next run.
    for (std::function<void()>& late : m_late)
        kit::post(this, std::move(late));
    m_late.clear();
}

void MoView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    // The rounded path is always used for the fill, but clipping applies only when the radius is
    // positive.
    if (m_cornerRadius > 0)
        painter.setClipPath(clip);
    if (m_background.alpha() > 0)
        painter.fillPath(clip, m_background);
    m_moLayer->drawInContext(painter);
    // The mark is drawn after the curve layer, so it sits on top of it.
    if (m_tickLayer)
        m_tickLayer->draw(painter);
}
