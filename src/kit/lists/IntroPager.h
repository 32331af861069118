#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVariantAnimation;
class QGraphicsOpacityEffect;

namespace kit {

class PageControl;

// The first-launch introduction: full-screen pages of pictures paged by swiping. On the last page
// an enter button fades in; the button, or swiping on past the last page, enters: the callback
// runs once and the pager closes itself (fades out, then deletes itself). A page's pictures fill
// it without being stretched: scaled to cover the page, the overflow cut off evenly at both ends.
class IntroPager : public QWidget {
    Q_OBJECT
public:
    struct Page {
        QPixmap cover;
        QPixmap background;
    };

    explicit IntroPager(const QList<Page>& pages, QWidget* parent = nullptr);
    ~IntroPager() override;

    int numberOfPages() const { return int(m_pages.size()); }
    int currentPage() const { return m_currentPage; }
    void scrollToPage(int page, bool animated);

    PageControl* pageControl() const { return m_pageControl; }
    bool isPageControlHidden() const;
    void setPageControlHidden(bool hidden);

    // Made without a title, with a thin white border; shown only on the last page.
    QPushButton* enterButton() const { return m_enterButton; }
    void setEnterButtonFrame(const QRect& frame);

    void setDidEnterCallback(std::function<void()> callback) { m_didEnter = std::move(callback); }
    void enter();
    bool hasEntered() const { return m_entered; }

    // The page's views as a user sees them.
    QLabel* coverView(int page) const;
    QLabel* backgroundView(int page) const;

    static constexpr double kPageSeconds = 0.3;
    static constexpr double kFadeSeconds = 0.3;
    // How far a drag must go, as a share of the width, to turn a page.
    static constexpr double kTurnShare = 0.15;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct PageViews {
        QWidget* container = nullptr;
        QLabel* background = nullptr;
        QLabel* cover = nullptr;
        QPixmap backgroundPicture;
        QPixmap coverPicture;
    };
    void layoutPages();
    void fitPictures();
    void setOffset(double offset);
    void settle(int page, bool animated);
    void pageDidChange();
    void fadeEnterButton(bool in);

    QList<PageViews> m_pages;
    PageControl* m_pageControl = nullptr;
    QPushButton* m_enterButton = nullptr;
    QGraphicsOpacityEffect* m_enterOpacity = nullptr;
    QPointer<QVariantAnimation> m_enterFade;
    QVariantAnimation* m_scroll = nullptr;
    std::function<void()> m_didEnter;
    int m_currentPage = 0;
    double m_offset = 0; // in pages
    bool m_entered = false;
    bool m_pressed = false;
    QPointF m_pressPos;
    double m_pressOffset = 0;
    QSize m_fittedSize;
};

} // namespace kit
