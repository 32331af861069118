#pragma once

#include "kit/text/Label.h"

#include <memory>

class QTextLayout;

// A one-line label that ends its text with "…" where it does not fit, instead of cutting a glyph
// at its edge. text() stays the whole text.
class ElidedLabel : public kit::Label {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    ~ElidedLabel() override;

    // What the label paints at its present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Eliding lays the text out: a list scrolling repaints the label many times at one width.
    mutable QString m_shown;
    mutable QString m_shownFrom;
    mutable QFont m_shownFont;
    mutable int m_shownWidth = -1;

    void layOut(const QString& shown);
    // A list scrolling repaints the label many times with one text: its layout is kept.
    std::unique_ptr<QTextLayout> m_layout;
    QFont m_layoutFont;
    qreal m_layoutHeight = 0;
    qreal m_layoutWidth = 0;
};
