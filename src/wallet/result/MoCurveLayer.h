#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

class QPainter;
#include <QVariantAnimation>

// The progress layer under the result mark: an animatable progress that the mark's loading and
// finishing phases drive. It draws an arc that cannot be seen (a fully transparent stroke); what
// counts is the progress it last drew, from which the finishing phase starts.
//
// The last drawn progress and the finish target belong to each layer, so two marks on screen at
// once cannot disturb each other.
class MoCurveLayer : public QObject {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY needsDisplay)
public:
    explicit MoCurveLayer(QObject* parent = nullptr);
    ~MoCurveLayer() override;

    QRectF bounds;
    QPointF anchorPoint{0.5, 0.5};

    double progress() const { return m_progress; }
    // Every change asks for a redraw, and a redraw records the progress drawn.
    void setProgress(double progress);

    // Progress, last drawn progress and finish target back to 0.
    void reset();
    // Takes the animation of "progress": without a start value it starts from the progress on
    // screen; it replaces the running one; the layer's own progress becomes its end value when
    // it ends.
    void applyAnimation(QVariantAnimation* animation);
    // Stops the running animation unfinished (its delegate hears nothing) and drops it.
    void removeAllAnimations();
    QVariantAnimation* runningAnimation() const { return m_animation; }

    void drawInContext(QPainter& painter);

    double processing() const { return m_lastDrawn; }
    void recordFinishProcessing(double target) { m_finishTarget = target; }
    double finishTarget() const { return m_finishTarget; }

Q_SIGNALS:
    void needsDisplay();

private:
    double m_progress = 0;
    double m_lastDrawn = 0;
    double m_finishTarget = 0;
    QPointer<QVariantAnimation> m_animation;
};
