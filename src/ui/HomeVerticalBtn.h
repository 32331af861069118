#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// An item button: an icon over a caption, with a count badge at the top right.
class HomeVerticalBtn : public QWidget {
    Q_OBJECT
public:
    // Built for an item a fifth of the screen wide and as high as the frame.
    explicit HomeVerticalBtn(const QRect& frame, QWidget* parent = nullptr);
    ~HomeVerticalBtn() override;

    QLabel* imageView = nullptr;
    QLabel* textLabel = nullptr;
    QLabel* alerLabel = nullptr;

    QString title;

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);
    QString alerTitle() const { return m_alerTitle; }
    void setAlerTitle(const QString& text);
    bool showAlerNumber() const { return m_showAlerNumber; }
    void setShowAlerNumber(bool show);
    bool showAlerLabel() const { return m_showAlerLabel; }
    void setShowAlerLabel(bool show);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void styleBadge(bool dot);

    QColor m_textColor = Qt::white;
    QString m_alerTitle;
    bool m_showAlerNumber = true;
    bool m_showAlerLabel = false;
    bool m_dot = false;
};
