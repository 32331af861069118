#pragma once

#include "kit/drawing/ShapeLayer.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>

#include <functional>

class MoCurveLayer;
class QAbstractAnimation;
class QVariantAnimation;

// The 80-point result mark of payment and withdrawal. startLoading() begins a loading phase;
// success() or error() closes it, strokes a white tick or a red cross onto the view and then
// posts the callback to the main queue. The caller paints the disc under the mark
// (setBackgroundColor, setCornerRadius).
//
// Every callback handed over runs once, even one that comes at the wrong moment: success() or
// error() before startLoading() posts its callback at once, and one that comes while a result
// is being drawn runs after that result's callback, so no caller waits for ever. A view removed
// while it draws stops with it and runs nothing more.
class MoView : public QWidget {
    Q_OBJECT
public:
    enum State : unsigned { Idle = 0, Waiting = 1, FinishingSuccess = 2, FinishingError = 3 };

    // Takes the frame's origin; the view is always 80 by 80.
    explicit MoView(const QRect& frame = QRect(), QWidget* parent = nullptr);
    ~MoView() override;

    std::function<void()> successBlock;
    std::function<void()> errorBlock;
    MoCurveLayer* moLayer() const { return m_moLayer; }
    kit::ShapeLayer* tickLayer() const { return m_tickLayer; }
    unsigned isWaitingState() const { return m_state; }

    void startLoading();
    void success(std::function<void()> block);
    void error(std::function<void()> block);
    // Removes the tick or cross.
    void reset();

    static QPainterPath succesTickLine();
    static QPainterPath errorTickLine();
    void addSuccessLayer();
    void addErrorLayer();
    QVariantAnimation* startCAAnimation();
    QVariantAnimation* loadingProcessCAAnimation();
    QVariantAnimation* finishProcessCAAnimation(double from);
    void animationDidStop(QAbstractAnimation* animation, bool finished);

    void setBackgroundColor(const QColor& color);
    // Rounds the corners and clips the drawing to them (half the height makes a disc).
    void setCornerRadius(qreal radius);

    static constexpr int kSize = 80;
    // What an animation of no duration of its own lasts.
    static constexpr int kDefaultDurationMs = 250;
    static constexpr int kLoadingMs = 1300;
    static constexpr int kEndMs = 600;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void closeLoading(State next, std::function<void()> block);
    void addMarkLayer(const QPainterPath& path, const QColor& color);
    void tag(QAbstractAnimation* animation, const char* text);
    void finishRun(const std::function<void()>& block);

    MoCurveLayer* m_moLayer = nullptr;
    QPointer<kit::ShapeLayer> m_tickLayer;
    State m_state = Idle;
    QColor m_background = Qt::transparent;
    qreal m_cornerRadius = 0;
    // Callbacks that came while a result was being drawn; they run after it.
    QList<std::function<void()>> m_late;
};
