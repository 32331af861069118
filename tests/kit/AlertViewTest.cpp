/*
 * Checks alert views shown over a kit::Window: their button indexes and delegate reports, closing
 * on a tap or on a dismissal from code, and the buttonless toast form. The delegate records each
 * tap as the alert's tag with the button index, so one list shows both which alert and which
 * button.
 */
#include "kit/screens/AlertView.h"

#include "kit/screens/Window.h"
#include "support/Harness.h"

#include <QPointer>
#include <QPushButton>

namespace {

struct Delegate : kit::AlertViewDelegate {
    // Pairs are (tag, index), e.g. {7, 2} for the third button of the alert tagged 7.
    QList<QPair<int, int>> taps; // tag, index
    void alertViewClickedButtonAtIndex(kit::AlertView* alert, int index) override {
        taps.append({alert->tag(), index});
    }
};

class AlertViewTest : public support::ClockTest {
protected:
    void SetUp() override {
        support::ClockTest::SetUp();
        window = std::make_unique<kit::Window>();
        window->show();
    }
    void TearDown() override {
        window.reset();
        support::ClockTest::TearDown();
    }
    std::unique_ptr<kit::Window> window;
};

} // namespace

TEST_F(AlertViewTest, ButtonsTellTheDelegateTheirIndexThenClose) {
    Delegate delegate;
    // Cancel takes index 0 and the other titles follow in order, so the second other title is
    // index 2. Though created without a parent, the shown alert becomes a child of the window.
    // With WA_DeleteOnClose the tap closes it and deletion follows later, hence waitFor rather
    // than an immediate check.
    auto* alert = new kit::AlertView("提醒", "消息", &delegate, "取消", {"确定", "其他"});
    alert->setTag(7);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<kit::AlertView> watch(alert);
    EXPECT_EQ(alert->numberOfButtons(), 3);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    alert->show();
    EXPECT_EQ(alert->parentWidget(), window.get());
    EXPECT_TRUE(alert->property("kitOverlay").toBool());
    EXPECT_EQ(support::visibleTexts(window.get()),
              (QStringList{"提醒", "消息", "取消", "确定", "其他"}));
    support::tap(support::findByText(window.get(), "其他"));
    EXPECT_EQ(delegate.taps, (QList<QPair<int, int>>{{7, 2}}));
    EXPECT_TRUE(support::visibleTexts(window.get()).isEmpty());
    EXPECT_TRUE(support::waitFor([&] { return watch.isNull(); }));
}

TEST_F(AlertViewTest, DismissingByCodeDoesNotCountAsATap) {
    Delegate delegate;
    // Closing through dismissWithClickedButtonIndex hides the alert but never informs the
    // delegate.
    kit::AlertView alert("", "m", &delegate, "OK");
    alert.show();
    EXPECT_TRUE(alert.isVisible());
    alert.dismissWithClickedButtonIndex(0, true);
    EXPECT_FALSE(alert.isVisible());
    EXPECT_TRUE(delegate.taps.isEmpty());
}

TEST_F(AlertViewTest, WithoutButtonsItIsAToastThatLetsTouchesThrough) {
    // With no buttons the alert passes mouse events through and makes no push buttons; setMessage
    // replaces the shown text in place.
    kit::AlertView toast({}, "已复制");
    toast.show();
    EXPECT_EQ(support::visibleTexts(window.get()), QStringList{"已复制"});
    EXPECT_TRUE(toast.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(window->findChildren<QPushButton*>().isEmpty());
    toast.setMessage("已保存");
    EXPECT_EQ(support::visibleTexts(window.get()), QStringList{"已保存"});
}
