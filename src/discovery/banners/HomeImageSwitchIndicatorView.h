/*
 * Declares the slot indicator: inline getters, setters that relayout, and a bar and its geometry
 * animation that the constructor creates as children, so Qt frees them with the widget. The bar's
 * rectangle is never stored; it is derived each time from width, height, count, current index and
 * bar height.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QPropertyAnimation;

// A bar under a banner marking which of indicatorCounts equal slots is current.
class HomeImageSwitchIndicatorView : public QWidget {
    Q_OBJECT
public:
    explicit HomeImageSwitchIndicatorView(QWidget* parent = nullptr);
    HomeImageSwitchIndicatorView(const QRect& frame, QWidget* parent = nullptr);

    QColor indicatorColor() const { return m_indicatorColor; }
    void setIndicatorColor(const QColor& color);
    unsigned indicatorCounts() const { return m_indicatorCounts; }
    void setIndicatorCounts(unsigned counts);
    double indicatorHeight() const { return m_indicatorHeight; }
    void setIndicatorHeight(double height);
    unsigned currentIndicatorIndex() const { return m_currentIndicatorIndex; }
    // Slides the bar to its new slot over 0.3 s.
    void setCurrentIndicatorIndex(unsigned index);
    QWidget* indicatorView() const { return m_indicatorView; }

    // Public so callers can force a relayout; it does nothing while the count is zero.
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect indicatorFrame() const;

    QColor m_indicatorColor;
    unsigned m_indicatorCounts = 0;
    double m_indicatorHeight = 0;
    unsigned m_currentIndicatorIndex = 0;
    QWidget* m_indicatorView = nullptr;
    QPropertyAnimation* m_slide = nullptr;
};
