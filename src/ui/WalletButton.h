#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

// A button that paints itself: an optional fill or background picture per state (normal and
// disabled), a title colour per state, an optional rounded border. The wallet's forms use it for
// their submit, code and withdraw buttons.
class WalletButton : public QPushButton {
    Q_OBJECT
public:
    explicit WalletButton(const QString& title = {}, QWidget* parent = nullptr);
    ~WalletButton() override;

    void setFillColor(const QColor& normal, const QColor& disabled = {});
    void setTitleColor(const QColor& normal, const QColor& disabled = {});
    // A picture stretched over the button while it is disabled.
    void setDisabledBackground(const QPixmap& picture);
    void setCornerRadius(qreal radius);
    void setBorder(qreal width, const QColor& color);

    QColor titleColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill = Qt::transparent;
    QColor m_disabledFill;
    QColor m_title = Qt::white;
    QColor m_disabledTitle;
    QPixmap m_disabledBackground;
    qreal m_cornerRadius = 0;
    qreal m_borderWidth = 0;
    QColor m_borderColor;
};
