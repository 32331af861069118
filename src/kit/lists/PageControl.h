#pragma once

#include <QColor>
#include <QWidget>

namespace kit {

// A row of dots, one per page, the current one in its own colour. A tap on the left or right
// half moves one page back or forward and reports it through valueChanged.
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    int numberOfPages() const { return m_numberOfPages; }
    void setNumberOfPages(int count);
    // Held to 0 .. numberOfPages - 1.
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    QColor pageIndicatorTintColor() const { return m_pageIndicatorTintColor; }
    void setPageIndicatorTintColor(const QColor& color);
    QColor currentPageIndicatorTintColor() const { return m_currentPageIndicatorTintColor; }
    void setCurrentPageIndicatorTintColor(const QColor& color);

    // Whether any dot is drawn (nothing for no pages, or one page when hidesForSinglePage).
    bool showsDots() const;
    // Where dot i is drawn, centred in the control.
    QRectF dotRect(int page) const;
    static QSize sizeForNumberOfPages(int count);
    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(int page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_numberOfPages = 0;
    int m_currentPage = 0;
    bool m_hidesForSinglePage = false;
    QColor m_pageIndicatorTintColor;
    QColor m_currentPageIndicatorTintColor;
};

} // namespace kit
