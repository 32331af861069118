#include "ui/Colors.h"

namespace ui {

QColor colorWithHexText(const QString& text) {
    QStringView digits(text);
    digits = digits.trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    // The leading run of hexadecimal digits is the number, as a scanner would read it; a run
    // too long for 32 bits reads as the largest value.
    const auto isHex = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    };
    qsizetype end = 0;
    while (end < digits.size() && isHex(digits.at(end)))
        ++end;
    if (end == 0)
        return QColor(0, 0, 0);
    quint32 value = 0xffffffffu;
    if (end <= 8)
        value = digits.first(end).toUInt(nullptr, 16);
    return QColor(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

QColor whitegrayColor() {
    return QColor(221, 221, 221);
}
QColor accentColor() {
    return QColor(246, 105, 74);
}
QColor textColor() {
    return colorWithHexText(QStringLiteral("#5a5a5a"));
}
QColor secondaryTextColor() {
    return colorWithHexText(QStringLiteral("#afb9c1"));
}
QColor screenBackgroundColor() {
    return QColor(237, 238, 234);
}
QColor systemOrangeColor() {
    return QColor(255, 128, 0);
}

} // namespace ui
