#include "kit/text/TextField.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QValidator>

namespace kit {

// QLineEdit asks its validator about every edit before it shows it, and reverts the edit without
// a signal when the answer is Invalid; the hook is asked from there.
class TextField::Gate : public QValidator {
public:
    explicit Gate(TextField* field)
        : QValidator(field)
        , m_field(field) {}
    State validate(QString& text, int& caret) const override {
        return m_field->validate(text, caret) ? Acceptable : Invalid;
    }

private:
    TextField* m_field;
};

TextField::TextField(QWidget* parent)
    : QLineEdit(parent) {
    setValidator(new Gate(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_current = text;
        m_rewrite = QString();
    });
}

TextField::~TextField() {
    delete m_inputView;
}

void TextField::setText(const QString& text) {
    m_programmatic = true;
    QLineEdit::setText(text);
    m_programmatic = false;
    m_current = QLineEdit::text();
}

void TextField::clear() {
    setText(QString());
}

bool TextField::validate(QString& text, int& caret) {
    if (m_programmatic || text == m_current)
        return true;
    if (m_inputView)
        return false;
    // The text a rewrite asked for comes back once more as the field takes it.
    if (!m_rewrite.isNull() && text == m_rewrite) {
        m_rewrite = QString();
        return true;
    }
    const TextChange change = TextChange::between(m_current, text, caret);
    QString rewritten = text;
    int rewrittenCaret = caret;
    if (!decide(change, rewritten, rewrittenCaret))
        return false;
    if (rewritten != text && rewritten != m_current)
        m_rewrite = rewritten;
    text = rewritten;
    caret = rewrittenCaret;
    return true;
}

bool TextField::decide(const TextChange& change, QString& text, int& caret) {
    Q_UNUSED(text);
    Q_UNUSED(caret);
    return !m_shouldChange || m_shouldChange(change);
}

void TextField::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions())
        if (action->objectName() == u"edit-undo" || action->objectName() == u"edit-redo")
            menu->removeAction(action);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace kit

namespace kit {

void TextField::setInputView(QWidget* view) {
    if (view == m_inputView)
        return;
    delete m_inputView;
    m_inputView = view;
    // A press gives the focus no more: the release of a tap does.
    setFocusPolicy(view ? Qt::TabFocus : Qt::StrongFocus);
    if (!view)
        return;
    view->hide();
    if (hasFocus() && isVisible())
        slideInputView(true);
}

void TextField::mousePressEvent(QMouseEvent* event) {
    m_pressedForTap = m_inputView && event->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(event);
}

// A press that became a drag hears no release (the touch router cancels it), so a release after
// a press here ends a tap.
void TextField::mouseReleaseEvent(QMouseEvent* event) {
    const bool tapped = m_pressedForTap && event->button() == Qt::LeftButton;
    m_pressedForTap = false;
    QLineEdit::mouseReleaseEvent(event);
    if (tapped && m_inputView && !hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void TextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    slideInputView(true);
}

void TextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    slideInputView(false);
}

void TextField::hideEvent(QHideEvent* event) {
    QLineEdit::hideEvent(event);
    slideInputView(false);
}

void TextField::slideInputView(bool in) {
    QWidget* view = m_inputView;
    if (!view)
        return;
    // The panel takes the bottom of the window the field is in, as the keyboard would.
    QWidget* host = window();
    if (in && (!host || host == this || host == view))
        return;
    if (m_slide)
        m_slide->stop();
    const int height = view->height() > 0 ? view->height() : view->sizeHint().height();
    if (in) {
        if (view->parentWidget() != host) {
            view->setParent(host);
            // Above the screens, like the keyboard, and raised again when they change.
            view->setProperty("kitOverlay", true);
        }
        if (!view->isVisible())
            view->setGeometry(0, host->height(), host->width(), height);
        view->show();
        view->raise();
    } else if (!view->isVisible()) {
        return;
    }
    const QWidget* parent = view->parentWidget();
    const int bottom = parent ? parent->height() : 0;
    auto* slide = new QPropertyAnimation(view, "pos", view);
    slide->setDuration(kInputViewSlideMs);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    slide->setStartValue(view->pos());
    slide->setEndValue(QPoint(0, in ? bottom - height : bottom));
    if (!in)
        connect(slide, &QPropertyAnimation::finished, view, &QWidget::hide);
    m_slide = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace kit
