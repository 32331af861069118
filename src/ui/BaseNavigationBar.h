#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// What a screen answers when its bar is tapped. Both are optional: a screen that does not
// override one leaves the bar's own behaviour (the back button pops or dismisses the screen,
// the rest do nothing).
class BasenavigationDelegate {
public:
    virtual ~BasenavigationDelegate() = default;
    virtual void backBtnClick() { m_unanswered = true; }
    virtual void detailBtnClick() { m_unanswered = true; }

    // Calls the operation and tells whether the screen has it (the base bodies only note that
    // they ran).
    bool answered(void (BasenavigationDelegate::*operation)());

private:
    bool m_unanswered = false;
};

// The 64-point bar at the top of a screen: title, back arrow with a back text, optional detail
// button, over the app's red-to-orange gradient.
class BaseNavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit BaseNavigationBar(QWidget* parent = nullptr);
    ~BaseNavigationBar() override;

    static BaseNavigationBar* navigationBar();
    static constexpr int kHeight = 64;
    // Where the back text starts beside the arrow, and how far left it moves without the arrow.
    static constexpr int kBackTitleLeading = 35;
    static constexpr int kBackTitleShift = -30;
    static constexpr int kBackButtonWidth = 44;
    // The least room between the title and the bar's edges, and between the title and the back
    // text.
    static constexpr int kTitleMargin = 10;
    static constexpr int kTitleGap = 8;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString backTitle() const { return m_backTitle; }
    void setBackTitle(const QString& backTitle);
    QString detailTitle() const { return m_detailTitle; }
    void setDetailTitle(const QString& detailTitle);
    bool hiddenBackBtn() const { return m_hiddenBackBtn; }
    void setHiddenBackBtn(bool hidden);
    bool hiddenDetailBtn() const { return m_hiddenDetailBtn; }
    void setHiddenDetailBtn(bool hidden);
    bool hiddenBackBtnImage() const { return m_hiddenBackBtnImage; }
    void setHiddenBackBtnImage(bool hidden);

    BasenavigationDelegate* delegate() const { return m_delegate; }
    void setDelegate(BasenavigationDelegate* delegate) { m_delegate = delegate; }

    // Two callbacks a screen may keep on its bar; the bar itself never calls them: taps go to
    // the delegate.
    std::function<void()> back() const { return m_back; }
    void setBack(std::function<void()> back) { m_back = std::move(back); }
    std::function<void()> detail() const { return m_detail; }
    void setDetail(std::function<void()> detail) { m_detail = std::move(detail); }

    // The colour beneath the gradient.
    void setBaseColor(const QColor& color);

    // The bar's parts, as screens and tests reach them.
    QLabel* title_label = nullptr;
    QPushButton* back_btn = nullptr;
    QLabel* back_title = nullptr;
    QPushButton* detail_btn = nullptr;
    int backtitleLeading() const { return m_backtitleLeading; }

    // The back arrow, drawn rather than loaded so the bar needs no picture files.
    static QPixmap backArrow(qreal devicePixelRatio = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void backBtnTapped();
    void backTitleTapped();
    void detailBtnTapped();
    void layoutParts();

    QString m_title;
    QString m_backTitle;
    QString m_detailTitle;
    bool m_hiddenBackBtn = false;
    bool m_hiddenDetailBtn = true;
    bool m_hiddenBackBtnImage = false;
    int m_backtitleLeading = kBackTitleLeading;
    QColor m_baseColor;
    BasenavigationDelegate* m_delegate = nullptr;
    std::function<void()> m_back;
    std::function<void()> m_detail;
};
