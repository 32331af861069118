#pragma once

#include "kit/text/TextChange.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>

class QPropertyAnimation;

namespace kit {

// A one-line field that asks before every change a user makes: typing, pasting, deleting,
// cutting, dropping, an input method's commit. The should-change hook sees the text as it is, the
// UTF-16 range the change replaces and the replacement, and accepts or refuses the change whole;
// a refused change leaves no trace (no textChanged, no textEdited). Text set by the program
// (setText, clear) is not asked about. Undo and redo are off, since they would change the text
// without asking.
//
//   phone->setShouldChange([](const kit::TextChange& c) { return c.fitsLimit(11); });
class TextField : public QLineEdit {
    Q_OBJECT
public:
    using ShouldChange = std::function<bool(const TextChange& change)>;

    explicit TextField(QWidget* parent = nullptr);
    ~TextField() override;

    void setShouldChange(ShouldChange hook) { m_shouldChange = std::move(hook); }

    // A panel in the keyboard's place (a PickerView, say): it slides in at the bottom of the
    // window when the field takes the focus and slides away when the field gives it up. The
    // field takes the view. While it has one, nothing is typed into the field: the screen shows
    // the panel's choice in it; and a finger gives it the focus by a tap, once lifted, not as it
    // comes down (a drag that begins on it is no tap, and opens nothing).
    void setInputView(QWidget* view);
    QWidget* inputView() const { return m_inputView; }
    static constexpr int kInputViewSlideMs = 250;

    // Replace QLineEdit's, so that the program's own changes pass without asking.
    void setText(const QString& text);
    void clear();

protected:
    // Decides one change. A field that rewrites what it is given (grouping, say) may set text and
    // caret to what the field is to hold instead; the default asks the hook.
    virtual bool decide(const TextChange& change, QString& text, int& caret);

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Gate;
    friend class Gate;
    bool validate(QString& text, int& caret);
    void slideInputView(bool in);

    ShouldChange m_shouldChange;
    QString m_current;
    QString m_rewrite;
    bool m_programmatic = false;
    QPointer<QWidget> m_inputView;
    QPointer<QPropertyAnimation> m_slide;
    // A press on a field with an input view, which a release makes a tap.
    bool m_pressedForTap = false;
};

} // namespace kit
