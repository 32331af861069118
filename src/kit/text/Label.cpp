/*
 * Makes labels plain text from the start, and doubles every '&' in a button title, so "A&B"
 * becomes "A&&B".
 */
#include "kit/text/Label.h"

namespace kit {

Label::Label(QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

Label::Label(const QString& text, QWidget* parent)
    : Label(parent) {
    setText(text);
}

QString plainButtonTitle(const QString& text) {
    QString title = text;
    return title.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace kit
