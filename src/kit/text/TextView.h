#pragma once

#include "kit/text/TextChange.h"

#include <QPlainTextEdit>

#include <functional>

class QLabel;

namespace kit {

// A multi-line text view with a hint over it and the same change gate as TextField: every change
// a user makes (typing, deleting, pasting, dropping, an input method's commit) is first put to the
// should-change hook, and a refused one is taken back before anyone hears of it. The hint shows
// while the text is empty and the view is not being edited. Text set by the program
// (setPlainText) is not asked about. Undo and redo are off.
//
//   comment->setHint(QStringLiteral("..."));
//   comment->setShouldChange([](const kit::TextChange& c) { return c.fitsLimit(122); });
class TextView : public QPlainTextEdit {
    Q_OBJECT
public:
    using ShouldChange = std::function<bool(const TextChange& change)>;

    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    void setShouldChange(ShouldChange hook) { m_shouldChange = std::move(hook); }
    void setHint(const QString& hint);
    QLabel* hintLabel() const { return m_hint; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Runs one user edit, then asks the hook about what it did and takes it back if refused.
    void gated(const std::function<void()>& edit);
    void updateHint();

    ShouldChange m_shouldChange;
    QLabel* m_hint = nullptr;
    int m_gateDepth = 0;
};

} // namespace kit
