/*
 * Tests ScriptDriver in three layers: parse, which turns script text into ScriptStep records with
 * their line numbers or reports the first bad line; run, on a small hand-built window, where each
 * step kind is checked against what the widgets recorded; and ScriptFingerTest, which runs steps
 * on the app's own screens and compares the end state with the same actions done through QTest.
 * setWaiter replaces how the driver lets time pass, so waits run on the manual test clock.
 * Failures are read back through failure(), which names the script and line.
 */
#include "app/ScriptDriver.h"
#include "app/AppDelegate.h"
#include "kit/core/Clock.h"
#include "kit/core/NotificationCenter.h"
#include "kit/lists/PullRefreshControl.h"
#include "kit/lists/TouchRouter.h"
#include "kit/screens/Window.h"
#include "kit/services/PhotoPicker.h"
#include "kit/services/PushService.h"
#include "kit/text/TextField.h"
#include "support/Harness.h"
#include "ui/NotificationNames.h"
#include "wallet/OrdersFixture.h"
#include "wallet/addresses/EditShippingAddressViewController.h"
#include "wallet/bankcard/BingdingCardViewController.h"
#include "wallet/orders/WaitPayViewController.h"

#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

using app::ScriptDriver;
using app::ScriptStep;
using Kind = ScriptStep::Kind;

// Parses source expecting success, printing the reported line and message if parsing fails; the
// steps are returned even then, so the caller's size check fails next.
QList<ScriptStep> parsed(const QString& source) {
    QList<ScriptStep> steps;
    app::ScriptParseError error;
    EXPECT_TRUE(ScriptDriver::parse(source, &steps, &error))
        << error.line << ": " << error.message.toStdString();
    return steps;
}

TEST(ScriptParseTest, readsEveryStepAndSkipsCommentsAndBlankLines) {
    const QList<ScriptStep> steps = parsed(QStringLiteral("# the tour\n"
                                                          "\n"
                                                          "tap   Sign in  \n"
                                                          "  # indented comment\n"
                                                          "tap-at 10 20\n"
                                                          "type Phone number: 138 00\n"
                                                          "wait 1.5\n"
                                                          "wait-for Balance\n"
                                                          "wait-for Total 5 30\n"
                                                          "wait-for 100\n"
                                                          "expect Order #12\n"
                                                          "screenshot shots/01.png\n"
                                                          "push {\"a\": \"b\"}\n"
                                                          "drag 1 2 3 -4\n"
                                                          "back\r\n"));
    ASSERT_EQ(steps.size(), 12);
    const struct {
        Kind kind;
        int line;
        const char* text;
    } expected[] = {{Kind::Tap, 3, "Sign in"},
                    {Kind::TapAt, 5, ""},
                    {Kind::Type, 6, "Phone number"},
                    {Kind::Wait, 7, ""},
                    {Kind::WaitFor, 8, "Balance"},
                    {Kind::WaitFor, 9, "Total 5"},
                    {Kind::WaitFor, 10, "100"},
                    {Kind::Expect, 11, "Order #12"},
                    {Kind::Screenshot, 12, "shots/01.png"},
                    {Kind::Push, 13, "{\"a\": \"b\"}"},
                    {Kind::Drag, 14, ""},
                    {Kind::Back, 15, ""}};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(steps[i].kind, expected[i].kind) << i;
        EXPECT_EQ(steps[i].line, expected[i].line) << i;
        EXPECT_EQ(steps[i].text, QString::fromUtf8(expected[i].text)) << i;
    }
    EXPECT_EQ(steps[1].from, QPoint(10, 20));
    EXPECT_EQ(steps[2].typed, QStringLiteral("138 00"));
    EXPECT_DOUBLE_EQ(steps[3].seconds, 1.5);
    EXPECT_DOUBLE_EQ(steps[4].seconds, ScriptStep::kDefaultWaitForSeconds);
    EXPECT_DOUBLE_EQ(steps[5].seconds, 30);
    EXPECT_DOUBLE_EQ(steps[6].seconds, ScriptStep::kDefaultWaitForSeconds);
    EXPECT_EQ(steps[10].from, QPoint(1, 2));
    EXPECT_EQ(steps[10].to, QPoint(3, -4));
}

// The field name ends at the first colon; of what follows, only one leading space goes and the
// rest stays, so "  a:b " gives " a:b" after the line's trailing space is trimmed. Nothing after
// the colon gives an empty typed text.
TEST(ScriptParseTest, aTypeStepKeepsColonsAndSpacesOfTheTypedText) {
    const QList<ScriptStep> steps = parsed(QStringLiteral("type code:  a:b \ntype note:"));
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].typed, QStringLiteral(" a:b"));
    EXPECT_EQ(steps[1].text, QStringLiteral("note"));
    EXPECT_EQ(steps[1].typed, QString());
}

// Messages are matched as substrings, so each case names only the start of the expected message. A
// wait must be a finite, non-negative number, and a type step needs a non-empty field name before
// its colon.
TEST(ScriptParseTest, aBadLineIsReportedWithItsLineNumber) {
    const struct {
        const char* source;
        int line;
        const char* message;
    } cases[] = {
        {"tap OK\nclick OK", 2, "unknown step \"click\""},
        {"# x\n\ntap", 3, "tap needs"},
        {"tap-at 1", 1, "tap-at needs X Y"},
        {"tap-at 1 y", 1, "tap-at needs X Y"},
        {"drag 1 2 3", 1, "drag needs X1 Y1 X2 Y2"},
        {"wait soon", 1, "wait needs a number"},
        {"wait -1", 1, "wait needs a number"},
        {"wait inf", 1, "wait needs a number"},
        {"type no colon", 1, "type needs FIELD: TEXT"},
        {"type : text", 1, "type needs FIELD: TEXT"},
        {"expect", 1, "expect needs"},
        {"back now", 1, "back takes nothing"},
        {"screenshot", 1, "screenshot needs"},
    };
    for (const auto& c : cases) {
        QList<ScriptStep> steps;
        app::ScriptParseError error;
        EXPECT_FALSE(ScriptDriver::parse(QString::fromUtf8(c.source), &steps, &error)) << c.source;
        EXPECT_EQ(error.line, c.line) << c.source;
        EXPECT_TRUE(error.message.contains(QString::fromUtf8(c.message)))
            << c.source << " -> " << error.message.toStdString();
    }
}

// A driver with no window and no delegate is enough to load; the error is prefixed with the script
// path and the line of the first bad step, and a missing file also fails.
TEST(ScriptParseTest, loadNamesTheFileAndLineOfABadStep) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.qvbscript"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("wait 1\nwiat 2\n");
    file.close();
    ScriptDriver driver(nullptr, nullptr);
    QString error;
    EXPECT_FALSE(driver.load(path, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("script %1:2: unknown step").arg(path)))
        << error.toStdString();
    EXPECT_FALSE(driver.load(dir.filePath(QStringLiteral("missing")), &error));
}

// Records what the mouse does to it, as a custom swipeable view would see it; like one, it keeps
// the drags begun on it.
class Pad : public QWidget {
public:
    explicit Pad(QWidget* parent)
        : QWidget(parent) {
        kit::TouchRouter::setKeepsDrags(this);
    }
    // Each mouse event in arrival order, with its position in the pad's own coordinates.
    QList<std::pair<QEvent::Type, QPoint>> events;

protected:
    void mousePressEvent(QMouseEvent* e) override { record(e); }
    void mouseMoveEvent(QMouseEvent* e) override { record(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { record(e); }

private:
    void record(QMouseEvent* e) { events.append({e->type(), e->position().toPoint()}); }
};

// A small screen: a label, two buttons, a field, a tab bar, a hidden button, a swipe pad and an
// alert-like overlay above it all.
class ScriptRunTest : public support::ClockTest {
protected:
    // Layout in window coordinates: signIn at (10,50)-(130,90), back right of it, a field, a
    // hidden button, the pad from y 200 to 400, the tab bar at y 600, and two buttons reading
    // "OK", one in the content and one in the overlay from y 450.
    void SetUp() override {
        support::ClockTest::SetUp();
        kit::PushService::shared().reset();
        window = std::make_unique<kit::Window>(QSize(375, 667));
        auto* content = new QWidget;
        welcome = new QLabel(QStringLiteral("Welcome to the shop"), content);
        welcome->setGeometry(10, 10, 300, 30);
        signIn = new QPushButton(QStringLiteral("Sign in"), content);
        signIn->setObjectName(QStringLiteral("signin_btn"));
        signIn->setGeometry(10, 50, 120, 40);
        back = new QPushButton(QStringLiteral("<"), content);
        back->setObjectName(QStringLiteral("back_btn"));
        back->setGeometry(140, 50, 40, 40);
        phone = new QLineEdit(content);
        phone->setObjectName(QStringLiteral("phone"));
        phone->setPlaceholderText(QStringLiteral("Phone number"));
        phone->setGeometry(10, 100, 200, 30);
        tabs = new QTabBar(content);
        tabs->addTab(QStringLiteral("Home"));
        tabs->addTab(QStringLiteral("Me"));
        tabs->setGeometry(0, 600, 375, 40);
        hidden = new QPushButton(QStringLiteral("Secret"), content);
        hidden->setGeometry(10, 140, 100, 30);
        hidden->hide();
        pad = new Pad(content);
        pad->setGeometry(0, 200, 375, 200);
        contentOk = new QPushButton(QStringLiteral("OK"), content);
        contentOk->setGeometry(200, 50, 60, 40);
        window->setContent(content);

        // The overlay is a child of the window, not of the content, and is marked with the
        // kitOverlay property so it stands above the content when the driver looks for a text.
        overlay = new QWidget(window.get());
        overlay->setProperty("kitOverlay", true);
        overlay->setGeometry(0, 450, 375, 100);
        overlayOk = new QPushButton(QStringLiteral("OK"), overlay);
        overlayOk->setGeometry(10, 10, 60, 40);
        window->show();

        // Records every click on these four buttons, in order, so tests can check which widget a
        // step reached.
        for (QPushButton* button : {signIn, back, contentOk, overlayOk})
            QObject::connect(button, &QPushButton::clicked, button,
                             [this, button] { clicked.append(button); });
        driver = std::make_unique<ScriptDriver>(window.get(), &delegate);
        // Relative screenshot paths are resolved below this temporary folder.
        driver->setTourDirectory(shots.path());
    }
    // Destroys the driver before the window it was given, and resets the push service so recorded
    // notifications do not leak into the next test.
    void TearDown() override {
        driver.reset();
        window.reset();
        kit::PushService::shared().reset();
        support::ClockTest::TearDown();
    }
    // The script name given here is the one failure messages quote, as in "script
    // test.qvbscript:3: ...".
    bool runScript(const QString& source) {
        driver->setScript(QStringLiteral("test.qvbscript"), parsed(source));
        return driver->run();
    }

    std::unique_ptr<kit::Window> window;
    AppDelegate delegate;
    std::unique_ptr<ScriptDriver> driver;
    QTemporaryDir shots;
    QLabel* welcome = nullptr;
    QPushButton* signIn = nullptr;
    QPushButton* back = nullptr;
    QPushButton* contentOk = nullptr;
    QPushButton* overlayOk = nullptr;
    QPushButton* hidden = nullptr;
    QLineEdit* phone = nullptr;
    QTabBar* tabs = nullptr;
    Pad* pad = nullptr;
    QWidget* overlay = nullptr;
    // Buttons clicked during the test, in click order, filled by the connections made in SetUp.
    QList<QPushButton*> clicked;
};

// The first tap matches the button's text and the second its object name; "Me" selects the second
// tab, which records no click since tabs are not among the connected buttons.
TEST_F(ScriptRunTest, tapsByTextAndByObjectName) {
    EXPECT_TRUE(runScript(QStringLiteral("tap Sign in\ntap signin_btn\ntap Me")))
        << driver->failure().toStdString();
    EXPECT_EQ(clicked, (QList<QPushButton*>{signIn, signIn}));
    EXPECT_EQ(tabs->currentIndex(), 1);
}

// With both "OK" buttons visible the overlay's is tapped; once the overlay is hidden the content's
// is.
TEST_F(ScriptRunTest, aTapGoesToTheTopmostOfTwoEqualTexts) {
    EXPECT_TRUE(runScript(QStringLiteral("tap OK")));
    EXPECT_EQ(clicked, QList<QPushButton*>{overlayOk});
    overlay->hide();
    EXPECT_TRUE(runScript(QStringLiteral("tap OK")));
    EXPECT_EQ(clicked, (QList<QPushButton*>{overlayOk, contentOk}));
}

TEST_F(ScriptRunTest, aHiddenOrMissingWidgetFailsTheTapWithItsLine) {
    EXPECT_FALSE(runScript(QStringLiteral("tap Sign in\n\ntap Secret")));
    EXPECT_TRUE(driver->failure().startsWith(
        QStringLiteral("script test.qvbscript:3: nothing visible reads or is named \"Secret\"")))
        << driver->failure().toStdString();
    EXPECT_EQ(clicked, QList<QPushButton*>{signIn});
}

TEST_F(ScriptRunTest, tapAtAndBackClickWhatIsThere) {
    // (20,60) lies inside signIn at (10,50)-(130,90); back finds the visible "<" button by itself.
    EXPECT_TRUE(runScript(QStringLiteral("tap-at 20 60\nback")));
    EXPECT_EQ(clicked, (QList<QPushButton*>{signIn, back}));
    back->hide();
    EXPECT_FALSE(runScript(QStringLiteral("back")));
    EXPECT_TRUE(driver->failure().contains(QStringLiteral("no visible back button")));
    // x 400 lies beyond the 375-pixel-wide window, so there is nothing to tap.
    EXPECT_FALSE(runScript(QStringLiteral("tap-at 400 10")));
}

TEST_F(ScriptRunTest, typesIntoAFieldFoundByPlaceholderOrName) {
    // Typing appends rather than replaces: the field found by placeholder gets "138", then the
    // same field found by object name gets "00 #1", giving "13800 #1".
    EXPECT_TRUE(runScript(QStringLiteral("type Phone number: 138\ntype phone: 00 #1")))
        << driver->failure().toStdString();
    EXPECT_EQ(phone->text(), QStringLiteral("13800 #1"));
    // A field's text counts as visible text for expect.
    EXPECT_TRUE(runScript(QStringLiteral("expect 13800")));
    EXPECT_FALSE(runScript(QStringLiteral("type Password: x")));
    EXPECT_TRUE(driver->failure().contains(QStringLiteral("\"Password\"")));
}

// The failure lists the visible texts, including placeholders, so a script author can see what was
// on screen.
TEST_F(ScriptRunTest, expectMatchesPartOfAVisibleTextAndFailsWithTheLineAndTheTexts) {
    EXPECT_TRUE(runScript(QStringLiteral("expect to the shop\nexpect Home")));
    EXPECT_FALSE(runScript(QStringLiteral("expect Welcome\n# then\nexpect Secret")));
    const QString failure = driver->failure();
    EXPECT_TRUE(failure.startsWith(
        QStringLiteral("script test.qvbscript:3: no visible text contains \"Secret\"")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("\"Welcome to the shop\"")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("\"Phone number\""))) << failure.toStdString();
}

// A widget with no text of its own counts through its accessible name or a "text" property, and
// expect matches part of it, as "Cashback 12" does.
TEST_F(ScriptRunTest, textsOfCustomWidgetsCount) {
    auto* painted = new QWidget(window->content());
    painted->setGeometry(10, 420, 100, 20);
    painted->setAccessibleName(QStringLiteral("Cashback 12.50"));
    auto* badge = new QWidget(window->content());
    badge->setGeometry(120, 420, 100, 20);
    badge->setProperty("text", QStringLiteral("3 new"));
    painted->show();
    badge->show();
    EXPECT_TRUE(runScript(QStringLiteral("expect Cashback 12\nexpect 3 new")))
        << driver->failure().toStdString();
}

TEST_F(ScriptRunTest, waitForWaitsUntilTheTextShowsOrTheLimitPasses) {
    QList<double> waits;
    // Records each slice of time the driver asks for and advances the test clock by it, so
    // wait-for can be checked without real waiting.
    driver->setWaiter([this, &waits](double seconds) {
        waits.append(seconds);
        advance(seconds);
    });
    // The hidden button appears after 3 s of test clock.
    kit::after(3, hidden, [this] { hidden->show(); });
    EXPECT_FALSE(runScript(QStringLiteral("wait-for Secret 1")));
    EXPECT_TRUE(driver->failure().contains(QStringLiteral("did not appear within 1 s")));
    double total = 0;
    for (double s : waits)
        total += s;
    // wait-for may wait in several slices, but they add up to exactly its 1-second limit before it
    // gives up.
    EXPECT_NEAR(total, 1.0, 1e-9);

    // The clock is at 1 s from the failed wait; wait 1.5 brings it to 2.5 s, and wait-for stops
    // once the button shows at 3 s rather than using its 5-second limit.
    EXPECT_TRUE(runScript(QStringLiteral("wait 1.5\nwait-for Secret 5")))
        << driver->failure().toStdString();
    EXPECT_NEAR(clock->nowMs(), 3000, 1);
}

TEST_F(ScriptRunTest, screenshotWritesAPngOfTheWindowBelowTheTourFolder) {
    EXPECT_TRUE(runScript(QStringLiteral("screenshot 01-first.png\nscreenshot deeper/02.png")))
        << driver->failure().toStdString();
    const QStringList expected{shots.filePath(QStringLiteral("01-first.png")),
                               shots.filePath(QStringLiteral("deeper/02.png"))};
    // screenshots() lists the written files as full paths in step order, with the subfolder
    // created for the second.
    EXPECT_EQ(driver->screenshots(), expected);
    for (const QString& path : expected) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // Each file starts with the PNG signature.
        EXPECT_TRUE(file.read(8).startsWith("\x89PNG"));
        const QImage image(path);
        // Dividing by the device pixel ratio compares the picture with the window's size in
        // logical pixels.
        EXPECT_EQ(image.size() / image.devicePixelRatio(), window->size());
    }
}

TEST_F(ScriptRunTest, pushHandsThePayloadToTheDelegate) {
    QObject observer;
    QList<QVariantMap> received;
    // Collects the user info of every notification posted under this name, which is how each
    // pushed payload is seen to reach the delegate.
    kit::NotificationCenter::defaultCenter().addObserver(
        &observer, NotificationNames::kRudadIzareruReriru,
        [&received](const kit::Notification& n) { received.append(n.userInfo); });

    QTemporaryDir scripts;
    QFile payload(scripts.filePath(QStringLiteral("order.json")));
    ASSERT_TRUE(payload.open(QIODevice::WriteOnly));
    payload.write(R"({"type": "2", "id": 7})");
    payload.close();
    // A push argument that is not inline JSON is read as a file path relative to the script's
    // folder, so order.json is found next to tour.qvbscript.
    driver->setScript(scripts.filePath(QStringLiteral("tour.qvbscript")),
                      parsed(QStringLiteral("push {\"type\": \"1\"}\npush order.json")));
    EXPECT_TRUE(driver->run()) << driver->failure().toStdString();

    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].value(QStringLiteral("type")).toString(), QStringLiteral("1"));
    EXPECT_EQ(received[1].value(QStringLiteral("id")).toInt(), 7);
    // The push service also records both payloads as received notifications.
    EXPECT_EQ(kit::PushService::shared().record().receivedNotifications.size(), 2);

    for (const char* bad : {"push [1, 2]", "push {broken", "push nowhere.json"}) {
        EXPECT_FALSE(runScript(QString::fromUtf8(bad))) << bad;
        EXPECT_TRUE(driver->failure().startsWith(QStringLiteral("script test.qvbscript:1: ")));
    }
    EXPECT_EQ(received.size(), 2);
}

TEST_F(ScriptRunTest, dragPressesMovesAndReleasesOnThePressedWidget) {
    // The pad starts at window y 200, so (100,210) and (100,390) land on it at (100,10) and
    // (100,190).
    EXPECT_TRUE(runScript(QStringLiteral("drag 100 210 100 390")));
    ASSERT_GE(pad->events.size(), 3);
    EXPECT_EQ(pad->events.first(), std::make_pair(QEvent::MouseButtonPress, QPoint(100, 10)));
    EXPECT_EQ(pad->events.last(), std::make_pair(QEvent::MouseButtonRelease, QPoint(100, 190)));
    int moves = 0;
    int lastY = 10;
    // Moves in between must go strictly downward, starting below the press's y of 10.
    for (const auto& [type, pos] : pad->events) {
        if (type != QEvent::MouseMove)
            continue;
        ++moves;
        EXPECT_GT(pos.y(), lastY);
        lastY = pos.y();
    }
    EXPECT_GE(moves, 2);
}

} // namespace

namespace {

// With no picker on screen, a photo step only stores the chosen file for the next picker, which
// takes it once the clock's queued work runs; with a picker already showing, the step chooses in
// it at once and closes it.
TEST_F(ScriptRunTest, photoChoosesAPictureInThePickerOnScreenOrTheNextOne) {
    QTemporaryDir scripts;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(scripts.filePath(QStringLiteral("avatar.png"))));
    auto* screen = new kit::ViewController;
    window->setContent(screen);
    QList<QSize> chosen;
    // Records the size of each picture the picker hands back, so both choices can be counted.
    const auto remember = [&chosen](const QImage& image, const QString&) {
        chosen.append(image.size());
    };

    driver->setScript(scripts.filePath(QStringLiteral("tour.qvbscript")),
                      parsed(QStringLiteral("photo avatar.png")));
    EXPECT_TRUE(driver->run()) << driver->failure().toStdString();
    EXPECT_EQ(kit::PhotoPicker::pendingChoice(), scripts.filePath(QStringLiteral("avatar.png")));
    kit::PhotoPicker::presentOver(screen, remember, false);
    clock->flush();
    EXPECT_EQ(chosen, QList<QSize>{QSize(40, 30)});

    kit::PhotoPicker::presentOver(screen, remember, false);
    ASSERT_NE(kit::PhotoPicker::current(), nullptr);
    EXPECT_TRUE(driver->run()) << driver->failure().toStdString();
    EXPECT_EQ(chosen.size(), 2);
    EXPECT_EQ(kit::PhotoPicker::current(), nullptr);

    // A missing picture fails the step, and the failure names the file.
    EXPECT_FALSE(runScript(QStringLiteral("photo nowhere.png")));
    EXPECT_TRUE(driver->failure().contains(QStringLiteral("nowhere.png")));
}

} // namespace

namespace {

// A script step and the same action through QTest on the shown window end in the same state, on
// the app's own screens.
class ScriptFingerTest : public OrdersFixture {
protected:
    // Runs the steps as the app runs a script: within one call from the main loop, time passing
    // in event loops nested in that call (here on the manual clock).
    bool runSteps(const QString& source) {
        // No delegate is passed, as these steps only tap, type, expect and drag.
        ScriptDriver driver(window.get(), nullptr);
        driver.setScript(QStringLiteral("finger.qvbscript"), parsed(source));
        // Each wait runs a nested event loop and advances the clock from inside it, as time passes
        // during a step in the app.
        driver.setWaiter([this](double seconds) {
            QEventLoop nested;
            // The call is queued so quit() comes after exec() has started; a quit made before
            // exec() would be lost and exec() would never return.
            QMetaObject::invokeMethod(
                &nested,
                [&] {
                    advance(seconds);
                    nested.quit();
                },
                Qt::QueuedConnection);
            nested.exec();
        });
        bool ok = false;
        QEventLoop main;
        // Queued for the same reason, so the whole script runs inside one call from a running
        // event loop.
        QMetaObject::invokeMethod(
            &main,
            [&] {
                ok = driver.run();
                main.quit();
            },
            Qt::QueuedConnection);
        main.exec();
        EXPECT_TRUE(ok) << driver.failure().toStdString();
        return ok;
    }
};

// What a tapped text field shows: its focus, and its input panel slid fully in.
struct FieldState {
    bool focused = false;
    bool panelIn = false;
    bool operator==(const FieldState&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const FieldState& state) {
        return out << "{focused " << state.focused << ", panel in " << state.panelIn << "}";
    }
};

// The panel counts as slid in when it is visible, has a parent and its bottom edge is the parent's
// last row; QRect::bottom() is top + height - 1, so in a 667-pixel-tall parent that is row 666.
FieldState stateOf(kit::TextField* field) {
    QWidget* panel = field->inputView();
    return {field->hasFocus(),
            panel && panel->isVisible() && panel->parentWidget() &&
                panel->geometry().bottom() == panel->parentWidget()->height() - 1};
}

// Each case opens the screen twice, once tapped by the script through the field's name and once
// clicked by QTest, and after 0.4 s of clock the two fields must be focused with their panels
// fully in.
TEST_F(ScriptFingerTest, aTappedFieldTakesTheFocusAndRaisesItsPicker) {
    const struct {
        const char* screen;
        QString field;
        std::function<kit::TextField*()> open;
    } cases[] = {
        {"bank card", QStringLiteral("bankLabel"),
         [this] { return push(new BingdingCardViewController)->bankLabel; }},
        {"bank card", QStringLiteral("provincesTF"),
         [this] { return push(new BingdingCardViewController)->provincesTF; }},
        {"new address", QStringLiteral("provincesTF"),
         [this] {
             auto* form = new EditShippingAddressViewController;
             form->setIsAddAddress(true);
             return push(form)->provincesTF;
         }},
    };
    for (const auto& c : cases) {
        kit::TextField* byScript = c.open();
        // A field focused before the tap would make the comparison prove nothing.
        ASSERT_FALSE(stateOf(byScript).focused) << c.screen;
        runSteps(QStringLiteral("tap ") + c.field);
        run(0.4);
        const FieldState scripted = stateOf(byScript);

        kit::TextField* byQTest = c.open();
        QTest::mouseClick(byQTest, Qt::LeftButton);
        run(0.4);
        const FieldState clicked = stateOf(byQTest);

        EXPECT_EQ(clicked, (FieldState{true, true})) << c.screen << " " << c.field.toStdString();
        EXPECT_EQ(scripted, clicked) << c.screen << " " << c.field.toStdString();
    }
}

// The unpaid orders: an alert asks before an order is cancelled, and the list reloads when pulled
// down.
struct ListState {
    // Message of the visible alert that has buttons, if any; alertsShown counts all such alerts.
    QString alert;
    int alertsShown = 0;
    QString header;
    // Requests for the order list sent but not yet answered.
    int reloadsOnTheirWay = 0;
    bool operator==(const ListState&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const ListState& state) {
        return out << "{alert \"" << state.alert.toStdString() << "\" (" << state.alertsShown
                   << " shown), header \"" << state.header.toStdString() << "\", "
                   << state.reloadsOnTheirWay << " reloads on their way}";
    }
};

// The same sequence is done first by script and then by QTest: open the cancel alert and dismiss
// it, open it again and dismiss it, pull the list down 200 pixels from the row's date while the
// reload is held unanswered, then tap cancel once more. Both must end with one alert showing the
// confirmation message, the header showing its refresh text and one reload outstanding.
TEST_F(ScriptFingerTest, aTapRightAfterAnAlertClosedAndDuringAPullDownRefreshOpensTheAlert) {
    const QString orders = QStringLiteral("user/order/get");
    const QString ask = QStringLiteral("您确认取消该订单吗");
    const QJsonArray page{QJsonObject{{"orderId", "A"},
                                      {"totalAmount", "40.00"},
                                      {"balanceAmount", "8.00"},
                                      {"cashAmount", "32.00"},
                                      {"mchName", "小面私房菜"},
                                      {"state", "0"},
                                      {"tranTime", "2016-08-25 19:00:00"}}};
    // Answers the first load with the one-row page and waits until that request has been sent, so
    // the row is on screen before any tap.
    const auto open = [&] {
        replyPage(orders, page);
        const size_t before = sent(orders);
        auto* screen = push(new WaitPayViewController);
        EXPECT_TRUE(waitForRequests(orders, before + 1));
        return screen;
    };
    const auto stateOfList = [&](WaitPayViewController* screen) {
        ListState state;
        for (auto* view : window->findChildren<kit::AlertView*>())
            if (view->isVisible() && view->numberOfButtons() > 0) {
                state.alert = view->message();
                ++state.alertsShown;
            }
        if (auto* header = kit::PullRefreshControl::header(screen->tableView()))
            state.header = header->text();
        state.reloadsOnTheirWay = requestsOnTheirWay(orders);
        return state;
    };
    // The pull starts on the row's date, where no button takes the press.
    const auto pullFrom = [&](WaitPayViewController* screen) {
        QWidget* date = support::findByText(screen, QStringLiteral("2016-08-25 19:00:00"));
        // A null point means the date was not found; the assertion after it stops the test then.
        return date ? date->mapTo(window.get(), date->rect().center()) : QPoint();
    };
    const QPoint pull(0, 200);

    WaitPayViewController* screen = open();
    HeldAnswer held;
    support::ApiPeer::Reply answer;
    answer.body = QJsonDocument(QJsonObject{{"code", "0"}, {"data", QJsonObject{{"data", page}}}})
                      .toJson(QJsonDocument::Compact);
    // From here on list requests are held unanswered until released, so a pull-down reload stays
    // in progress while the last tap happens.
    peer->on(orders, held.handler(answer));
    const QPoint from = pullFrom(screen);
    ASSERT_FALSE(from.isNull()) << shownList().toStdString();
    const QPoint to = from + pull;
    runSteps(QStringLiteral("tap 取消订单\ntap 不，点错了\ntap 取消订单\nexpect %1\n"
                            "tap 不，点错了\ndrag %2 %3 %4 %5\ntap 取消订单")
                 .arg(ask)
                 .arg(from.x())
                 .arg(from.y())
                 .arg(to.x())
                 .arg(to.y()));
    // Captured before the held answer is released, so the reload still counts as on its way.
    const ListState scripted = stateOfList(screen);
    // Releases the reply and closes the alert so the second, QTest-driven run starts from a clean
    // screen.
    held.release();
    settle();
    tapAlertButton(QStringLiteral("不，点错了"));
    clock->flush();

    screen = open();
    HeldAnswer heldAgain;
    peer->on(orders, heldAgain.handler(answer));
    tapText(QStringLiteral("取消订单"));
    clock->flush();
    tapAlertButton(QStringLiteral("不，点错了"));
    clock->flush();
    tapText(QStringLiteral("取消订单"));
    clock->flush();
    EXPECT_EQ(stateOfList(screen).alert, ask);
    tapAlertButton(QStringLiteral("不，点错了"));
    clock->flush();
    QWidget* viewport = screen->tableView()->viewport();
    const QPoint start = viewport->mapFrom(window.get(), pullFrom(screen));
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Ten moves of a tenth of the pull each, 16 ms of clock apart: start + (0,20), (0,40) and so
    // on up to (0,200).
    for (int i = 1; i <= 10; ++i) {
        advance(0.016);
        QTest::mouseMove(viewport, start + pull * i / 10);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + pull);
    clock->flush();
    tapText(QStringLiteral("取消订单"));
    clock->flush();
    const ListState clicked = stateOfList(screen);
    heldAgain.release();
    settle();

    EXPECT_EQ(clicked, (ListState{ask, 1, QStringLiteral("正在刷新..."), 1}));
    EXPECT_EQ(scripted, clicked);
}

} // namespace
