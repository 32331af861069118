/*
 * Builds the bottom sheet of buttons, slides it in and out, and deletes it when it closes.
 * titles() sets the button order: destructive, then the others, then cancel. Every index accessor
 * and rebuild() depend on that order. showInView() moves the sheet onto the key window, filters
 * that window's resize events, builds the panel just below the bottom edge and slides it up. A tap
 * tells the delegate, then dismissWithClickedButtonIndex() slides the panel down and calls
 * deleteLater(). The m_showing and m_dismissing flags decide where placePanel() puts the panel and
 * stop a second tap.
 */
#include "kit/screens/ActionSheet.h"

#include "kit/drawing/View.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

namespace kit {

namespace {
constexpr int kMargin = 8;
constexpr int kButtonHeight = 50;

// The two-string arg() call fills %1 with the colour and %2 with the bold rule or nothing. The
// next arg() then fills the remaining %3 with the 50px minimum height.
QString buttonStyle(const QString& color, bool bold) {
    return QStringLiteral("QPushButton { color: %1; font-size: 18px; %2 background: white;"
                          " border: none; border-top: 1px solid #dddddd; min-height: %3px; }"
                          "QPushButton:pressed { background: #eeeeee; }")
        .arg(color, bold ? QStringLiteral("font-weight: bold;") : QString())
        .arg(kButtonHeight);
}
} // namespace

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate,
                         const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
                         const QStringList& otherButtonTitles)
    : m_title(title)
    , m_delegate(delegate)
    , m_cancelTitle(cancelButtonTitle)
    , m_destructiveTitle(destructiveButtonTitle)
    , m_otherTitles(otherButtonTitles) {
    setObjectName(QStringLiteral("actionSheet"));
    setProperty("kitOverlay", true);
    // Lets the translucent dim drawn in paintEvent show the screen beneath it.
    setAttribute(Qt::WA_TranslucentBackground);
    // The sheet stays hidden until showInView() gives it a parent and shows it.
    hide();
}

ActionSheet::~ActionSheet() = default;

// Every button index comes from this list. With a destructive button, two others and a cancel
// button, the indexes are 0, 1 and 2, and cancel is 3.
QStringList ActionSheet::titles() const {
    QStringList all;
    if (!m_destructiveTitle.isEmpty())
        all << m_destructiveTitle;
    all << m_otherTitles;
    if (!m_cancelTitle.isEmpty())
        all << m_cancelTitle;
    return all;
}

int ActionSheet::addButtonWithTitle(const QString& title) {
    m_otherTitles << title;
    // The panel exists only once showInView() has built it, so a sheet that is not yet shown just
    // records the title. Adding a button moves the cancel index up by one.
    if (m_panel)
        rebuild();
    // This cannot return -1, because the list has just gained an entry. With a destructive button
    // and this as the second other button, it returns 1 + 2 - 1 = 2.
    return firstOtherButtonIndex() + m_otherTitles.size() - 1;
}

int ActionSheet::numberOfButtons() const {
    return titles().size();
}

QString ActionSheet::buttonTitleAtIndex(int index) const {
    return titles().value(index);
}

int ActionSheet::cancelButtonIndex() const {
    return m_cancelTitle.isEmpty() ? -1 : numberOfButtons() - 1;
}

int ActionSheet::destructiveButtonIndex() const {
    return m_destructiveTitle.isEmpty() ? -1 : 0;
}

// The other buttons start after the destructive one when there is one. They start at 0 when there
// is none.
int ActionSheet::firstOtherButtonIndex() const {
    if (m_otherTitles.isEmpty())
        return -1;
    return m_destructiveTitle.isEmpty() ? 0 : 1;
}

void ActionSheet::rebuild() {
    // Deleting the old panel also deletes its buttons and their click connections, so the new
    // buttons are the only ones wired to buttonTapped().
    delete m_panel;
    m_panel = kit::named<QWidget>(QStringLiteral("actionSheetPanel"), this);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* group = kit::named<QWidget>(QStringLiteral("actionSheetGroup"), m_panel);
    group->setAttribute(Qt::WA_StyledBackground);
    group->setStyleSheet(
        QStringLiteral("#actionSheetGroup { background: white; border-radius: 12px; }"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(0);
    if (!m_title.isEmpty()) {
        auto* titleLabel = kit::named<Label>(QStringLiteral("actionSheetTitle"), m_title, group);
        titleLabel->setAlignment(Qt::AlignCenter);
        titleLabel->setWordWrap(true);
        titleLabel->setStyleSheet(
            QStringLiteral("color: #8f8f8f; font-size: 13px; padding: 12px;"));
        groupLayout->addWidget(titleLabel);
    }

    const QStringList all = titles();
    const int cancel = cancelButtonIndex();
    const int destructive = destructiveButtonIndex();
    for (int i = 0; i < all.size(); ++i) {
        auto* button =
            kit::named<QPushButton>(QStringLiteral("actionSheetButton%1").arg(i), all.at(i));
        button->setCursor(Qt::PointingHandCursor);
        // The lambda captures the index at build time, so a rebuild is needed whenever the titles
        // change.
        connect(button, &QPushButton::clicked, this, [this, i] { buttonTapped(i); });
        if (i == cancel) {
            // The cancel button stands apart, below the others.
            button->setStyleSheet(
                buttonStyle(QStringLiteral("#007aff"), true) +
                QStringLiteral("QPushButton { border: none; border-radius: 12px; }"));
            button->setParent(m_panel);
            layout->addSpacing(kMargin);
            // Cancel is always the last index, so every other button is already in the group when
            // it is reached. The group goes above the 8px gap and the cancel button goes below it.
            layout->insertWidget(0, group);
            layout->addWidget(button);
            continue;
        }
        QString style = buttonStyle(
            i == destructive ? QStringLiteral("#ff3b30") : QStringLiteral("#007aff"), false);
        // The group's last button keeps the group's rounded bottom corners.
        if (i == all.size() - 1 || i + 1 == cancel)
            style += QStringLiteral("QPushButton { border-bottom-left-radius: 12px;"
                                    " border-bottom-right-radius: 12px; }");
        button->setStyleSheet(style);
        button->setParent(group);
        groupLayout->addWidget(button);
    }
    // Without a cancel button the group is never placed in the cancel branch, so it is placed
    // here.
    if (cancel < 0)
        layout->insertWidget(0, group);
    m_panel->show();
    // A rebuild while the sheet is up, for example from addButtonWithTitle(), leaves the panel in
    // its shown place. A rebuild during closing leaves it below the edge.
    placePanel(m_showing && !m_dismissing);
}

// Example: a 400px-tall window and a 200px panel give y = 400 - 200 - 8 = 192 when shown, and y =
// 400, just below the bottom edge, when hidden.
void ActionSheet::placePanel(bool shown) {
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    if (!m_panel)
        return;
    // The clamp stops a parent narrower than 16px from asking for a negative width.
    m_panel->setFixedWidth(std::max(0, width() - 2 * kMargin));
    m_panel->adjustSize();
    const int y = shown ? height() - m_panel->height() - kMargin : height();
    m_panel->move(kMargin, y);
}

void ActionSheet::showInView(QWidget* view) {
    Window* window = Window::keyWindow();
    // A second call while the sheet is showing does nothing, and so does a call with no key
    // window.
    if (!window || m_showing)
        return;
    m_view = view;
    if (view)
        connect(view, &QObject::destroyed, this, [this] {
            // The delegate is cleared first so that the forced cancel is never reported. The sheet
            // then closes without sliding.
            m_delegate = nullptr;
            dismissWithClickedButtonIndex(cancelButtonIndex(), false);
        });
    setParent(window);
    // The filter makes eventFilter() place the panel again whenever the window is resized.
    window->installEventFilter(this);
    m_showing = true;
    setGeometry(window->rect());
    rebuild();
    // m_showing is already true, so rebuild() placed the panel on screen. This moves it back below
    // the edge so the slide starts there.
    placePanel(false);
    QWidget::show();
    raise();

    // The end point is worked out after adjustSize(), so it uses the panel's real height.
    const QPoint end(kMargin, height() - m_panel->height() - kMargin);
    m_slide = new QPropertyAnimation(m_panel, "pos", this);
    m_slide->setDuration(kSlideMs);
    m_slide->setStartValue(m_panel->pos());
    m_slide->setEndValue(end);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    // DeleteWhenStopped deletes the animation when it ends or is stopped, and m_slide, a QPointer,
    // then becomes null.
    m_slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ActionSheet::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
    Q_UNUSED(buttonIndex);
    // Later calls are ignored. This makes a tap during closing, or a destroyed view, close the
    // sheet only once.
    if (m_dismissing)
        return;
    m_dismissing = true;
    m_showing = false;
    // Nothing on a closing sheet may be tapped a second time.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_slide)
        m_slide->stop();
    // A sheet that was never shown, or has no panel, is hidden and deleted at once.
    if (!animated || !m_panel || !isVisible()) {
        hide();
        deleteLater();
        return;
    }
    auto* slide = new QPropertyAnimation(m_panel, "pos", this);
    slide->setDuration(kSlideMs);
    slide->setStartValue(m_panel->pos());
    // Ends the panel just below the bottom edge, the same point placePanel(false) uses.
    slide->setEndValue(QPoint(kMargin, height()));
    connect(slide, &QAbstractAnimation::finished, this, [this] {
        hide();
        deleteLater();
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ActionSheet::buttonTapped(int index) {
    // Taps that arrive during closing are not passed to the delegate.
    if (m_dismissing)
        return;
    if (m_delegate)
        m_delegate->actionSheetClickedButtonAtIndex(this, index);
    dismissWithClickedButtonIndex(index, true);
}

bool ActionSheet::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the parent window are acted on. The event is still passed on unchanged.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placePanel(m_showing && !m_dismissing);
    return QWidget::eventFilter(watched, event);
}

void ActionSheet::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    // The dim (alpha 100 of 255) goes away as soon as closing begins, so only the panel is seen
    // sliding out.
    painter.fillRect(rect(), QColor(0, 0, 0, m_dismissing ? 0 : 100));
}

} // namespace kit
