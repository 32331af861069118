#pragma once

#include "kit/text/Label.h"

// A picture label whose picture is cut to rounded corners, antialiased: a merchant's round
// picture is one whose corner radius is half its height. It paints itself, so it can take
// remote pictures (showRemoteImage) like any label and keeps its shape inside lists.
class RoundedImageLabel : public kit::Label {
    Q_OBJECT
public:
    explicit RoundedImageLabel(QWidget* parent = nullptr);
    ~RoundedImageLabel() override;

    // A negative radius means half the height.
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_cornerRadius = -1;
};
