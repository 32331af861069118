/*
 * Gates every user edit of a plain-text editor and keeps a placeholder label over the empty
 * viewport. Key presses, input method events, pastes, drops and the menu's cut and delete each run
 * inside gated. gated snapshots the text and cursor and lets QPlainTextEdit edit with the view's
 * signals blocked. It then asks the hook about the diff and either emits the signals itself or
 * writes the replaced range back. The hint follows document changes, focus and resizes.
 */
#include "kit/text/TextView.h"

#include "kit/drawing/View.h"
#include "kit/text/Label.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTextCursor>

namespace kit {

TextView::TextView(QWidget* parent)
    : QPlainTextEdit(parent) {
    setUndoRedoEnabled(false);
    // A child of the viewport, so resizeEvent places it in viewport coordinates; mouse events pass
    // through it to the editor.
    m_hint = kit::named<Label>(QStringLiteral("textViewHint"), viewport());
    m_hint->setWordWrap(true);
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hint->setForegroundRole(QPalette::PlaceholderText);
    m_hint->hide();
    // Programmatic text changes reach the hint through the document, whose signals stay on.
    connect(document(), &QTextDocument::contentsChanged, this, &TextView::updateHint);
}

TextView::~TextView() = default;

void TextView::setHint(const QString& hint) {
    m_hint->setText(hint);
    // Called with no event only to lay the hint out again for its new text; the base handler is
    // skipped.
    resizeEvent(nullptr);
    updateHint();
}

void TextView::updateHint() {
    m_hint->setVisible(!m_hint->text().isEmpty() && document()->isEmpty() && !hasFocus());
}

void TextView::gated(const std::function<void()>& edit) {
    // Nested calls run directly, so only the outermost call judges the combined change.
    if (m_gateDepth > 0) {
        edit();
        return;
    }
    const QString before = toPlainText();
    const QTextCursor cursorBefore = textCursor();
    const int positionBefore = cursorBefore.position();
    const int anchorBefore = cursorBefore.anchor();
    {
        // The view's own signals wait until the edit is accepted; the document's stay on, since
        // the layout follows them.
        const QSignalBlocker blocker(this);
        ++m_gateDepth;
        edit();
        --m_gateDepth;
    }
    const QString after = toPlainText();
    const QTextCursor cursorAfter = textCursor();
    // Only the cursor moved, as with arrow keys, so the signals that were blocked are emitted now.
    if (after == before) {
        if (cursorAfter.position() != positionBefore || cursorAfter.anchor() != anchorBefore) {
            Q_EMIT cursorPositionChanged();
            Q_EMIT selectionChanged();
        }
        return;
    }
    const TextChange change = TextChange::between(before, after, cursorAfter.position());
    if (!m_shouldChange || m_shouldChange(change)) {
        // The view's signals were blocked during the edit, so the accepted change is announced
        // here.
        Q_EMIT textChanged();
        Q_EMIT cursorPositionChanged();
        updateHint();
        return;
    }
    // Refused: the replacement's range in the new text is overwritten with the old units while the
    // signals stay blocked, and the old anchor and position are set again so the selection
    // returns.
    const QSignalBlocker blocker(this);
    QTextCursor undo(document());
    undo.setPosition(change.start);
    undo.setPosition(change.start + int(change.replacement.size()), QTextCursor::KeepAnchor);
    undo.insertText(before.mid(change.start, change.length));
    QTextCursor restored(document());
    restored.setPosition(anchorBefore);
    restored.setPosition(positionBefore, QTextCursor::KeepAnchor);
    setTextCursor(restored);
}

void TextView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }
    // Every key goes through the gate; navigation keys end in the cursor-only branch.
    gated([&] { QPlainTextEdit::keyPressEvent(event); });
}

void TextView::inputMethodEvent(QInputMethodEvent* event) {
    gated([&] { QPlainTextEdit::inputMethodEvent(event); });
}

void TextView::insertFromMimeData(const QMimeData* source) {
    gated([&] { QPlainTextEdit::insertFromMimeData(source); });
}

void TextView::dropEvent(QDropEvent* event) {
    gated([&] { QPlainTextEdit::dropEvent(event); });
}

void TextView::contextMenuEvent(QContextMenuEvent* event) {
    // Cut and delete of the menu edit the text directly; each action runs gated.
    QMenu* menu = createStandardContextMenu(event->pos());
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name == u"edit-undo" || name == u"edit-redo") {
            menu->removeAction(action);
        } else if (name == u"edit-cut" || name == u"edit-delete") {
            // Run the original slot through the gate, in place of the direct connection.
            auto* gatedAction = new QAction(action->text(), menu);
            gatedAction->setEnabled(action->isEnabled());
            gatedAction->setShortcut(action->shortcut());
            // The flag picks the edit inside the lambda; the new action takes the original's place
            // in the menu order.
            const bool cut = name == u"edit-cut";
            connect(gatedAction, &QAction::triggered, this, [this, cut] {
                gated([&] {
                    if (cut)
                        QPlainTextEdit::cut();
                    else
                        textCursor().removeSelectedText();
                });
            });
            menu->insertAction(action, gatedAction);
            menu->removeAction(action);
        }
    }
    // The menu deletes itself once closed, and the gated actions, parented to it, go with it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TextView::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    updateHint();
}

void TextView::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    updateHint();
}

void TextView::resizeEvent(QResizeEvent* event) {
    if (event)
        QPlainTextEdit::resizeEvent(event);
    // The hint sits where the first line of text would start.
    const qreal margin = document()->documentMargin();
    // One pixel in from the document margin, with the same inset on the right.
    const int left = int(margin) + 1;
    const int width = std::max(0, viewport()->width() - 2 * left);
    m_hint->setGeometry(left, int(margin), width, m_hint->heightForWidth(width));
}

} // namespace kit
