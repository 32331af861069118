/*
 * Defines the palette's colours as functions, some from RGB numbers and some parsed from hex text,
 * and lists them all by name once, for the style sheet and for lookup by name.
 */
#include "ui/Colors.h"

namespace ui {

QColor colorWithHexText(const QString& text) {
    QStringView digits(text);
    digits = digits.trimmed();
    // One leading "#" is dropped, so "007aff" and "#007aff" read alike.
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    // The leading run of hexadecimal digits is the number, as a scanner would read it; a run
    // too long for 32 bits reads as the largest value.
    const auto isHex = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    };
    // end counts the leading hex digits; anything after them is ignored.
    qsizetype end = 0;
    while (end < digits.size() && isHex(digits.at(end)))
        ++end;
    // Text with no leading hex digit, empty text included, gives black.
    if (end == 0)
        return QColor(0, 0, 0);
    // More than eight digits do not fit in 32 bits and take the all-ones value, which reads as
    // white (255, 255, 255).
    quint32 value = 0xffffffffu;
    if (end <= 8)
        value = digits.first(end).toUInt(nullptr, 16);
    // Only the low 24 bits count: "#0a0b0c" gives 10, 11, 12; "12345678" gives 52, 86, 120, its
    // top byte dropped; three digits "fff" give 0, 15, 255.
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
// The brand's "#afb9c1" darkened in the same hue: at the brand's lightness a time or a detail
// reads at 2:1 on white; this reads at 3:1 on the screen's background too.
QColor secondaryTextColor() {
    return colorWithHexText(QStringLiteral("#7d8790"));
}
QColor screenBackgroundColor() {
    return QColor(237, 238, 234);
}
QColor gradientStartColor() {
    return QColor(244, 91, 80);
}
QColor gradientEndColor() {
    return QColor(244, 165, 80);
}
QColor navigationBaseColor() {
    return colorWithHexText(QStringLiteral("007aff"));
}
QColor grayColor() {
    return QColor(128, 128, 128);
}
QColor lightGrayColor() {
    return QColor(170, 170, 170);
}
QColor hairlineColor() {
    return QColor(220, 220, 220);
}
QColor groupBackgroundColor() {
    return QColor(240, 240, 240);
}
QColor fieldTextColor() {
    return QColor(58, 58, 58);
}
// Dark enough to read at 3:1 on the screen's background, where a 153 grey reads at 2.4:1.
QColor placeholderTextColor() {
    return QColor(128, 128, 128);
}
QColor industryGridColor() {
    return colorWithHexText(QStringLiteral("#cfdbe4"));
}
QColor industryTileColor() {
    return QColor(231, 230, 221);
}
// The dots are no text: they keep the light grey.
QColor pageIndicatorColor() {
    return colorWithHexText(QStringLiteral("#afb9c1"));
}
QColor mapTitleColor() {
    return colorWithHexText(QStringLiteral("#333333"));
}
QColor mapSubtitleColor() {
    return colorWithHexText(QStringLiteral("#8f8f8f"));
}
QColor overlayColor() {
    return QColor(0, 0, 0, 180);
}
QColor systemOrangeColor() {
    return QColor(255, 128, 0);
}
QColor systemRedColor() {
    return QColor(255, 0, 0);
}
QColor resultCrossColor() {
    return QColor(221, 39, 41);
}
QColor warningColor() {
    // The same value as resultCrossColor; they are separate entries, so changing one leaves the
    // other.
    return QColor(221, 39, 41);
}
QColor indicatorStripColor() {
    return QColor(0, 0, 0, 128);
}
QColor pressedTitleColor() {
    return QColor(255, 255, 255, 150);
}
QColor pickerTextColor() {
    return QColor(0, 0, 0);
}

const QList<NamedColor>& paletteColors() {
    // Built once, on the first call; the list never changes after that, so the returned reference
    // stays valid for the program's life.
    static const QList<NamedColor> colors = {
        {QStringLiteral("whitegray"), whitegrayColor()},
        {QStringLiteral("accent"), accentColor()},
        {QStringLiteral("text"), textColor()},
        {QStringLiteral("secondaryText"), secondaryTextColor()},
        {QStringLiteral("screenBackground"), screenBackgroundColor()},
        {QStringLiteral("gradientStart"), gradientStartColor()},
        {QStringLiteral("gradientEnd"), gradientEndColor()},
        {QStringLiteral("navigationBase"), navigationBaseColor()},
        {QStringLiteral("gray"), grayColor()},
        {QStringLiteral("lightGray"), lightGrayColor()},
        {QStringLiteral("hairline"), hairlineColor()},
        {QStringLiteral("groupBackground"), groupBackgroundColor()},
        {QStringLiteral("fieldText"), fieldTextColor()},
        {QStringLiteral("placeholderText"), placeholderTextColor()},
        {QStringLiteral("industryGrid"), industryGridColor()},
        {QStringLiteral("industryTile"), industryTileColor()},
        {QStringLiteral("pageIndicator"), pageIndicatorColor()},
        {QStringLiteral("mapTitle"), mapTitleColor()},
        {QStringLiteral("mapSubtitle"), mapSubtitleColor()},
        {QStringLiteral("overlay"), overlayColor()},
        {QStringLiteral("systemOrange"), systemOrangeColor()},
        {QStringLiteral("systemRed"), systemRedColor()},
        {QStringLiteral("resultCross"), resultCrossColor()},
        {QStringLiteral("warning"), warningColor()},
        {QStringLiteral("indicatorStrip"), indicatorStripColor()},
        {QStringLiteral("pressedTitle"), pressedTitleColor()},
        {QStringLiteral("pickerText"), pickerTextColor()},
    };
    return colors;
}

QColor paletteColor(const QString& name) {
    // A linear scan in list order; names compare case-sensitively, and on a duplicate name the
    // first entry wins.
    for (const NamedColor& entry : paletteColors())
        if (entry.name == name)
            return entry.color;
    // A default QColor is invalid, which callers can test with isValid().
    return {};
}

} // namespace ui
