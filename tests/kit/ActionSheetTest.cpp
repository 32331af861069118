/*
 * Drives an action sheet inside a shown window on the simulated clock, checking its button
 * indexes, on-screen order, slide-in position, delegate reports and teardown. Each test builds a
 * sheet with the fixture's Recorder as delegate, shows it in the window, and advances time so the
 * slide-in can finish. It then inspects the widgets, found by their text. Sheets are made with new
 * and never deleted by the tests: they vanish through deferred deletion, which collectGarbage
 * flushes so QPointer checks can see it.
 */
#include "kit/screens/ActionSheet.h"
#include "kit/screens/Window.h"
#include "support/Harness.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>

namespace {

class Recorder : public kit::ActionSheetDelegate {
public:
    // Logs each tap as index:title, e.g. tapping B at index 2 adds "2:B", so a test sees both the
    // reported index and that it maps back to the right title.
    void actionSheetClickedButtonAtIndex(kit::ActionSheet* sheet, int index) override {
        taps << QStringLiteral("%1:%2").arg(index).arg(sheet->buttonTitleAtIndex(index));
    }
    QStringList taps;
};

class ActionSheetTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // A fresh window per test gives the sheet a parent, and TearDown destroys that window
        // along with any sheet still attached to it.
        window = std::make_unique<kit::Window>();
        window->show();
    }
    void TearDown() override {
        // The window is reset before ClockTest::TearDown, the reverse of the order SetUp builds
        // them in.
        window.reset();
        ClockTest::TearDown();
    }
    QPushButton* button(const QString& text) const {
        // Null when no widget shows the text or the widget found is not a push button.
        return qobject_cast<QPushButton*>(support::findByText(window.get(), text));
    }
    static void collectGarbage() {
        // Runs pending deleteLater requests at once; without it, a sheet that closed itself would
        // still be alive and the QPointer checks would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<kit::Window> window;
    Recorder recorder;
};

TEST_F(ActionSheetTest, ButtonsRunDestructiveOthersCancelInIndexAndOnScreen) {
    // Indexes put the destructive button first (0), then the other titles as given and added (A at
    // 1, B at 2), then cancel last (3); so addButtonWithTitle returns 2 even though cancel was
    // passed first. The 0.3 s advance lets the slide-in settle before positions are read, and the
    // panel ends 8 px above the window's last row.
    auto* sheet = new kit::ActionSheet(QStringLiteral("请选择"), &recorder, QStringLiteral("取消"),
                                       QStringLiteral("删除"), {QStringLiteral("A")});
    EXPECT_EQ(sheet->addButtonWithTitle(QStringLiteral("B")), 2);
    EXPECT_EQ(sheet->numberOfButtons(), 4);
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    sheet->showInView(window.get());
    advance(0.3);
    EXPECT_TRUE(sheet->property("kitOverlay").toBool());
    EXPECT_EQ(sheet->parentWidget(), window.get());
    const QStringList texts = support::visibleTexts(window.get());
    EXPECT_EQ(texts, (QStringList{"请选择", "删除", "A", "B", "取消"}));
    // Settled at the bottom of the window, the cancel button lowest.
    EXPECT_GT(button(QStringLiteral("取消"))->mapTo(window.get(), QPoint()).y(),
              button(QStringLiteral("B"))->mapTo(window.get(), QPoint()).y());
    const QWidget* panel = sheet->findChild<QWidget*>(QStringLiteral("actionSheetPanel"));
    EXPECT_EQ(panel->geometry().bottom(), window->height() - 1 - 8);
}

TEST_F(ActionSheetTest, ItSlidesUpFromBelowTheWindow) {
    auto* sheet = new kit::ActionSheet({}, &recorder, QStringLiteral("取消"), {}, {"A"});
    // Right after showInView the panel sits at or below the window's bottom; 0.1 s later it has
    // moved up, and by 0.3 s it has settled 8 px above the bottom.
    sheet->showInView(window.get());
    const QWidget* panel = sheet->findChild<QWidget*>(QStringLiteral("actionSheetPanel"));
    EXPECT_GE(panel->y(), window->height() - 1);
    advance(0.1);
    EXPECT_LT(panel->y(), window->height() - 1);
    advance(0.2);
    EXPECT_EQ(panel->geometry().bottom(), window->height() - 1 - 8);
}

TEST_F(ActionSheetTest, ATapTellsTheDelegateOnceAndTheSheetGoes) {
    // The second tap must not reach the delegate again, so taps holds one entry; the destructive
    // button takes index 0, which puts A at 1. Once the dismissal time passes and deferred deletes
    // run, the sheet has deleted itself.
    QPointer<kit::ActionSheet> sheet =
        new kit::ActionSheet({}, &recorder, QStringLiteral("取消"), QStringLiteral("删除"));
    sheet->addButtonWithTitle(QStringLiteral("A"));
    sheet->showInView(window.get());
    advance(0.3);
    QPushButton* a = button(QStringLiteral("A"));
    support::tap(a);
    support::tap(a);
    EXPECT_EQ(recorder.taps, QStringList{"1:A"});
    advance(0.3);
    collectGarbage();
    EXPECT_TRUE(sheet.isNull());
}

TEST_F(ActionSheetTest, WhenItsViewGoesTheSheetClosesSilently) {
    // Deleting the view the sheet was shown in must remove the sheet too, with no delegate call.
    auto* owner = new QWidget(window.get());
    QPointer<kit::ActionSheet> sheet =
        new kit::ActionSheet({}, &recorder, QStringLiteral("取消"), QStringLiteral("删除"));
    sheet->showInView(owner);
    advance(0.3);
    delete owner;
    collectGarbage();
    EXPECT_TRUE(sheet.isNull());
    EXPECT_TRUE(recorder.taps.isEmpty());
}

} // namespace
