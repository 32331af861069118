#include "kit/screens/JAlertViewHelper.h"

#include "kit/core/Clock.h"
#include "kit/screens/AlertView.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

JAlertViewHelper* JAlertViewHelper::shareAlterHelper() {
    static JAlertViewHelper* helper = new JAlertViewHelper(QCoreApplication::instance());
    return helper;
}

QString JAlertViewHelper::shownText(const QString& text) {
    if (text.size() <= kMaxShownCharacters)
        return text;
    // Characters are found in a head of the text only: a character takes a few UTF-16 units, so
    // the head holds enough of them, and the finder need not read megabytes.
    const QString head = text.left(qsizetype(kMaxShownCharacters) * 8);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, head);
    qsizetype end = 0;
    qsizetype previous = 0;
    for (int counted = 0; counted < kMaxShownCharacters; ++counted) {
        const qsizetype next = characters.toNextBoundary();
        if (next < 0)
            break;
        previous = end;
        end = next;
    }
    if (end >= text.size())
        return text;
    // The head's own end may fall inside a character.
    if (end == head.size())
        end = previous;
    return text.left(end) + QChar(0x2026);
}

void JAlertViewHelper::showTint(const QString& text, double duration) {
    kit::post(this, [this, text = shownText(text), duration] {
        auto* alert = new kit::AlertView(QString(), text);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->show();
        kit::after(duration, alert, [this, alert] { hideAlterView(alert); });
    });
}

void JAlertViewHelper::hideAlterView(kit::AlertView* alert) {
    if (alert)
        alert->dismissWithClickedButtonIndex(0, true);
}
