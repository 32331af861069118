/*
 * Drives a window through one app::ScriptDriver per finger. Each tap or drag becomes a one-line
 * script that is parsed and then run. A parse failure or a run failure is reported to GoogleTest
 * as a non-fatal failure, and the call returns false.
 */
#include "support/Finger.h"

#include "app/ScriptDriver.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace support {

Finger::Finger(QWidget* window)
    : m_driver(std::make_unique<app::ScriptDriver>(window, nullptr)) {}

Finger::~Finger() = default;

bool Finger::run(const QString& step) {
    QList<app::ScriptStep> steps;
    app::ScriptParseError error;
    if (!app::ScriptDriver::parse(step, &steps, &error)) {
        ADD_FAILURE() << step.toStdString() << ": " << error.message.toStdString();
        return false;
    }
    // Each call replaces the driver's script with this single step.
    m_driver->setScript(QStringLiteral("finger.qvbscript"), steps);
    const bool ok = m_driver->run();
    EXPECT_TRUE(ok) << m_driver->failure().toStdString();
    return ok;
}

bool Finger::tap(QPoint windowPos) {
    return run(QStringLiteral("tap-at %1 %2").arg(windowPos.x()).arg(windowPos.y()));
}

bool Finger::drag(QPoint from, QPoint to) {
    return run(
        QStringLiteral("drag %1 %2 %3 %4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y()));
}

QPoint centreInWindow(const QWidget* widget) {
    // Takes the part of the widget that is actually visible. A widget with nothing visible falls
    // back to its whole rect.
    QRect seen = widget->visibleRegion().boundingRect();
    if (seen.isEmpty())
        seen = widget->rect();
    return widget->mapTo(widget->window(), seen.center());
}

} // namespace support
