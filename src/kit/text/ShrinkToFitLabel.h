#pragma once

#include "kit/text/Label.h"

namespace kit {

// A one-line label whose font shrinks, down to a smallest size, so that its text fits its width
// (a phone label's adjustsFontSizeToFitWidth). What still does not fit at the smallest size ends
// in an ellipsis.
class ShrinkToFitLabel : public Label {
    Q_OBJECT
public:
    explicit ShrinkToFitLabel(QWidget* parent = nullptr);
    explicit ShrinkToFitLabel(const QString& text, QWidget* parent = nullptr);

    // The smallest size as a share of the label's font size (0.5 by default; 0: as small as it
    // takes, so that the whole text always shows).
    void setMinimumScaleFactor(qreal factor) { m_minimumScale = factor; }
    // The font the text is drawn in at the label's present width.
    QFont fittedFont() const;

    // The largest font, from the font down to minimumScale of its size, in which the text is no
    // wider than width; the smallest such font when none fits.
    static QFont fittedFont(const QFont& font, const QString& text, qreal width,
                            qreal minimumScale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_minimumScale = 0.5;
};

} // namespace kit
