#include "support/Harness.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace support {

bool waitFor(const std::function<bool()>& pred, int limitMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!pred()) {
        if (elapsed.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        if (auto* clock = kit::ManualClock::current())
            clock->flush();
    }
    return true;
}

QList<QWidget*> visibleWidgets(QWidget* root)
{
    QList<QWidget*> out;
    if (!root)
        return out;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->isVisibleTo(root->window()) && w->isVisible())
            out.append(w);
    return out;
}

QWidget* findByName(QWidget* root, const QString& objectName)
{
    for (QWidget* w : visibleWidgets(root))
        if (w->objectName() == objectName)
            return w;
    return nullptr;
}

static QString textOf(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    return {};
}

QWidget* findByText(QWidget* root, const QString& text)
{
    for (QWidget* w : visibleWidgets(root))
        if (textOf(w) == text)
            return w;
    return nullptr;
}

QStringList visibleTexts(QWidget* root)
{
    QStringList out;
    for (QWidget* w : visibleWidgets(root)) {
        const QString t = textOf(w);
        if (!t.isEmpty())
            out.append(t);
    }
    return out;
}

void tap(QWidget* widget)
{
    if (!widget)
        return;
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    if (auto* clock = kit::ManualClock::current())
        clock->flush();
}

void type(QWidget* lineEdit, const QString& text)
{
    if (!lineEdit)
        return;
    lineEdit->setFocus();
    // Key clicks carry only ASCII; other text arrives as an input method commits it.
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(lineEdit, ch.toLatin1());
        } else {
            QInputMethodEvent event;
            event.setCommitString(QString(ch));
            QCoreApplication::sendEvent(lineEdit, &event);
        }
    }
    if (auto* clock = kit::ManualClock::current())
        clock->flush();
}

} // namespace support
