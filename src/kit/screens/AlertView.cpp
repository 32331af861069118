/*
 * Builds a centred alert, or a button-less toast, as a child of the key window. The constructor
 * puts the cancel title at index 0 with the other titles after it, and creates the panel with its
 * title and message labels. rebuild() rebuilds the button row, the style and the widths whenever
 * the title, the message or the buttons change. show() moves the alert onto the key window and
 * watches that window's resizes so placePanel() keeps the panel centred. A tap tells the delegate
 * and then closes the alert.
 */
#include "kit/screens/AlertView.h"

#include "kit/drawing/View.h"
#include "kit/screens/Window.h"
#include "kit/text/Label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kit {

namespace {
constexpr int kAlertWidth = 270;
constexpr int kToastMaxWidth = 260;

// A wrapping label asks for little width; a toast should be as wide as its text, up to a limit.
void fitWidth(QLabel* label, int maxWidth) {
    // Polishing first applies the style sheet's font, so the text is measured in the font it will
    // be drawn with.
    label->ensurePolished();
    const QRect bounds = label->fontMetrics().boundingRect(QRect(0, 0, maxWidth, 100000),
                                                           Qt::TextWordWrap, label->text());
    // Example: text 150px wide gets a width of 152. Text that wraps at the 236px toast limit stays
    // at 236.
    label->setFixedWidth(std::min(maxWidth, bounds.width() + 2));
}
} // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : m_title(title)
    , m_message(message)
    , m_delegate(delegate) {
    setObjectName(QStringLiteral("alertView"));
    setProperty("kitOverlay", true);
    setAttribute(Qt::WA_TranslucentBackground);
    // isNull() is the test, not isEmpty(). A default-constructed title means there is no cancel
    // button, while an empty "" title still makes one.
    if (!cancelButtonTitle.isNull()) {
        m_buttonTitles << cancelButtonTitle;
        m_cancelIndex = 0;
    }
    m_buttonTitles << otherButtonTitles;

    m_panel = kit::named<QWidget>(QStringLiteral("alertPanel"), this);
    m_panel->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(m_panel);
    // The labels are made once and only refilled. Their order in the layout, title above message,
    // stays fixed, and any button row is added below them.
    m_titleLabel = kit::named<Label>(QStringLiteral("alertTitle"), m_panel);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setWordWrap(true);
    m_messageLabel = kit::named<Label>(QStringLiteral("alertMessage"), m_panel);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_messageLabel);
    hide();
    rebuild();
}

AlertView::~AlertView() = default;

void AlertView::setTitle(const QString& title) {
    m_title = title;
    rebuild();
}

void AlertView::setMessage(const QString& message) {
    m_message = message;
    rebuild();
}

int AlertView::tag() const {
    return kit::tag(this);
}

void AlertView::setTag(int tag) {
    kit::setTag(this, tag);
}

int AlertView::addButtonWithTitle(const QString& title) {
    m_buttonTitles << title;
    rebuild();
    return m_buttonTitles.size() - 1;
}

void AlertView::rebuild() {
    const bool toast = m_buttonTitles.isEmpty();
    // A toast only informs; touches reach the screen beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, toast);

    m_titleLabel->setText(m_title);
    m_titleLabel->setVisible(!m_title.isEmpty());
    m_messageLabel->setText(m_message);
    m_messageLabel->setVisible(!m_message.isEmpty());

    // The old row and its buttons are thrown away. New buttons are wired with their current
    // indexes.
    delete m_buttonRow;
    m_buttonRow = nullptr;
    if (!toast) {
        m_buttonRow = new QWidget(m_panel);
        // Exactly two buttons sit side by side. One button, or three or more, are stacked.
        QBoxLayout* row = m_buttonTitles.size() == 2
                              ? static_cast<QBoxLayout*>(new QHBoxLayout(m_buttonRow))
                              : static_cast<QBoxLayout*>(new QVBoxLayout(m_buttonRow));
        row->setContentsMargins(0, 8, 0, 0);
        for (int i = 0; i < m_buttonTitles.size(); ++i) {
            auto* button = kit::named<QPushButton>(QStringLiteral("alertButton%1").arg(i),
                                                   m_buttonTitles.at(i), m_buttonRow);
            button->setFlat(true);
            button->setStyleSheet(
                QStringLiteral("QPushButton { color: #007aff; font-size: 17px; padding: 8px; %1 }")
                    .arg(i == m_cancelIndex ? QString() : QStringLiteral("font-weight: bold;")));
            connect(button, &QPushButton::clicked, this, [this, i] { buttonTapped(i); });
            row->addWidget(button);
        }
        // The cast is sound because the constructor gave the panel a QVBoxLayout.
        static_cast<QVBoxLayout*>(m_panel->layout())->addWidget(m_buttonRow);
    }

    if (toast) {
        m_panel->setStyleSheet(
            QStringLiteral("#alertPanel { background: rgba(0, 0, 0, 200); border-radius: 8px; }"
                           "QLabel { color: white; font-size: 15px; }"));
        m_panel->setMaximumWidth(kToastMaxWidth);
        // The 24px taken off the 260px limit leaves room for the panel's layout margins.
        fitWidth(m_titleLabel, kToastMaxWidth - 24);
        fitWidth(m_messageLabel, kToastMaxWidth - 24);
    } else {
        m_panel->setStyleSheet(QStringLiteral(
            "#alertPanel { background: rgba(248, 248, 248, 245); border-radius: 12px; }"
            "#alertTitle { color: black; font-size: 17px; font-weight: bold; }"
            "#alertMessage { color: black; font-size: 13px; }"));
        // An alert fixes both labels at 246px so text wraps to the 270px panel.
        m_titleLabel->setFixedWidth(kAlertWidth - 24);
        m_messageLabel->setFixedWidth(kAlertWidth - 24);
    }
    m_panel->adjustSize();
    placePanel();
    update();
}

void AlertView::placePanel() {
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    m_panel->adjustSize();
    // A long server text must not push the panel (and its buttons) off the screen.
    if (m_panel->height() > height() - 40 && height() > 40)
        m_panel->resize(m_panel->width(), height() - 40);
    m_panel->move((width() - m_panel->width()) / 2, (height() - m_panel->height()) / 2);
}

void AlertView::show() {
    Window* window = Window::keyWindow();
    // The alert only moves when the key window has changed. The old parent's filter is removed
    // first so an earlier window's resizes stop moving the panel.
    if (window && parentWidget() != window) {
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        setParent(window);
        window->installEventFilter(this);
    }
    // This is set even when there is no key window and no parent. In that case nothing appears.
    m_showing = true;
    placePanel();
    if (parentWidget()) {
        QWidget::show();
        raise();
    }
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool animated) {
    Q_UNUSED(buttonIndex);
    Q_UNUSED(animated);
    m_showing = false;
    // close() hides the alert. It is only deleted when Qt::WA_DeleteOnClose is set.
    close();
}

void AlertView::buttonTapped(int index) {
    // The delegate hears about the tap before the alert closes.
    if (m_delegate)
        m_delegate->alertViewClickedButtonAtIndex(this, index);
    dismissWithClickedButtonIndex(index, true);
}

bool AlertView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placePanel();
    return QWidget::eventFilter(watched, event);
}

void AlertView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    // A toast leaves the screen undimmed, so only its dark panel shows.
    if (m_buttonTitles.isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

} // namespace kit
