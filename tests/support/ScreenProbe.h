/*
 * Logs a screen's lifecycle calls, in order, into a list the caller owns. The animated flags are
 * ignored.
 */
#pragma once

#include "kit/screens/ViewController.h"

#include <QStringList>

// A screen that writes each lifecycle call into a shared log as "name:call".
class ScreenProbe : public kit::ViewController {
public:
    ScreenProbe(QString name, QStringList* log)
        : m_name(std::move(name))
        , m_log(log) {
        setObjectName(m_name);
    }
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    // The log must outlive the probe; its entries read like "home:didAppear".
    void note(const char* call) { m_log->append(m_name + u':' + QLatin1String(call)); }
    QString m_name;
    QStringList* m_log;
};
