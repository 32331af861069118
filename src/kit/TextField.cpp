#include "kit/TextField.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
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

TextField::~TextField() = default;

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
