/*
 * Builds the application style sheet from a resource file by replacing each @name with its palette
 * colour, and restyles widgets whose selector properties change.
 */
#include "ui/StyleSheet.h"

#include "ui/Colors.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>

namespace ui {

namespace {

// Opaque colours become #rrggbb; any others become rgba with all four channels as integers from 0
// to 255.
QString cssColor(const QColor& color) {
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

} // namespace

QString styleSheetText(QStringList* unknownNames) {
    QFile file(QStringLiteral(":/style/app.qss"));
    // An unreadable resource yields an empty sheet.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString source = QString::fromUtf8(file.readAll());
    static const QRegularExpression name(QStringLiteral("@([A-Za-z][A-Za-z0-9]*)"));
    QString out;
    out.reserve(source.size());
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : name.globalMatch(source)) {
        // Copies the text between the previous match and this one unchanged.
        out += source.mid(done, match.capturedStart() - done);
        const QColor color = paletteColor(match.captured(1));
        if (color.isValid()) {
            out += cssColor(color);
        } else {
            // Keeps the whole match, @ included, so an unknown name stays visible in the output.
            out += match.captured();
            if (unknownNames)
                unknownNames->append(match.captured(1));
        }
        done = match.capturedEnd();
    }
    out += source.mid(done);
    return out;
}

void setStyleProperty(QWidget* widget, const char* name, const QVariant& value) {
    if (!widget)
        return;
    widget->setProperty(name, value);
    // Style sheet selectors on properties are not re-evaluated when a property changes; unpolish
    // and polish force it.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void installStyleSheet() {
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    const QString text = styleSheetText();
    // Setting identical text would still restyle every widget, so it is skipped.
    if (application->styleSheet() != text)
        application->setStyleSheet(text);
}

} // namespace ui
