#pragma once

#include "kit/text/Label.h"

#include <memory>

class QTextLayout;

// A label of several lines whose text is laid out exactly as ui::boundingRectWithSize measures
// it: broken between words where it can and anywhere where it must (a long number or link, a
// Chinese sentence), each line as high as its glyphs need. A row measured for its text therefore
// shows every line. Text that needs more lines than the label is high ends its last shown line in
// "…" instead of a line cut through its glyphs, unless the label may shrink its font to fit it.
// text() stays the whole text, drawn as plain text.
class WrappingLabel : public kit::Label {
    Q_OBJECT
public:
    explicit WrappingLabel(QWidget* parent = nullptr);
    ~WrappingLabel() override;

    // At most this many lines show (0: as many as the height holds).
    int maximumLineCount() const { return m_maximumLineCount; }
    void setMaximumLineCount(int lines);

    // Text that does not fit shrinks, down to this share of the font's size (1, the default:
    // never; 0: as far as it takes), before its last line is cut short. For a text that holds
    // amounts, whose digits must all show.
    void setMinimumScaleFactor(qreal factor);
    // The font the text is drawn in at the present size.
    QFont shownFont() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The lines drawn at the present size, for tests of what shows.
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Block;
    const Block& block() const;
    QRect textArea() const;

    int m_maximumLineCount = 0;
    qreal m_minimumScale = 1;
    mutable std::unique_ptr<Block> m_block;
};
