/*
 * Exercises kit::PickerView through a Rows object that is both its data source and its delegate,
 * counting each title and view it is asked for and recording each selection it is told of. The
 * fixture places a default-height picker near the bottom of a 375 by 667 window and drives it with
 * synthetic presses, moves and releases sent to the wheel widget under a point. The harness clock
 * is advanced so that settling and sliding can finish before results are checked. The tests cover
 * lazy row requests, how selections are kept across reloads, settling after a drag or tap,
 * row-view reuse, painting of the band, and use of the picker as a text field's input view.
 */
#include "kit/lists/PickerView.h"
#include "kit/screens/Window.h"
#include "kit/text/TextField.h"

#include "support/Harness.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// Wheels of numbered rows ("c0 r12"); a wheel may give labels instead of titles.
class Rows : public kit::PickerViewDataSource, public kit::PickerViewDelegate {
public:
    // Row count for each wheel; the number of wheels is the size of this list, and value() gives 0
    // rows for a component outside it.
    QList<int> rows{10, 400};
    bool labels = false;
    // viewsAsked minus reusedViews is the number of labels this object has created, which is what
    // the reuse test compares.
    int titlesAsked = 0;
    int viewsAsked = 0;
    int reusedViews = 0;
    // Each delegate call is kept as (row, component), so the pair order is the reverse of the
    // arguments to selectRow.
    QList<std::pair<int, int>> selected;

    int numberOfComponents(kit::PickerView*) override { return int(rows.size()); }
    int numberOfRowsInComponent(kit::PickerView*, int component) override {
        return rows.value(component);
    }
    QString titleForRow(kit::PickerView*, int row, int component) override {
        ++titlesAsked;
        return QStringLiteral("c%1 r%2").arg(component).arg(row);
    }
    QWidget* viewForRow(kit::PickerView*, int row, int component, QWidget* reusing) override {
        // With labels off no view is given and viewsAsked stays unchanged, so the view counts only
        // reflect label calls.
        if (!labels)
            return nullptr;
        ++viewsAsked;
        // A reused widget that is a QLabel is refilled and counted as reused; any other widget is
        // ignored and a new label is made.
        auto* label = qobject_cast<QLabel*>(reusing);
        if (label)
            ++reusedViews;
        else
            label = new QLabel;
        label->setAlignment(Qt::AlignCenter);
        label->setText(QStringLiteral("v%1 r%2").arg(component).arg(row));
        return label;
    }
    void didSelectRow(kit::PickerView*, int row, int component) override {
        selected.append({row, component});
    }
};

class PickerViewTest : public support::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        window = std::make_unique<kit::Window>(QSize(375, 667));
        picker = new kit::PickerView(window.get());
        picker->setDataSource(&rows);
        picker->setDelegate(&rows);
        // The picker sits at y 400 inside the window, so tests that need window coordinates must
        // map through it.
        picker->setGeometry(0, 400, 375, kit::PickerView::kDefaultHeight);
        window->show();
        clock->flush();
    }
    void TearDown() override {
        window.reset();
        ClockTest::TearDown();
    }
    // A point on a wheel, rows away from the band's middle.
    QPoint onWheel(int component, qreal rows = 0) const {
        // Wheel 0 is probed at a quarter of the width and wheel 1 at three quarters; with the
        // 375-wide picker that is x 94 and x 281 after rounding.
        const qreal x = component == 0 ? picker->width() * 0.25 : picker->width() * 0.75;
        // rows is scaled by rowHeight, so onWheel(1, -2.2) is 2.2 rows above the band's middle on
        // the second wheel.
        return QPointF(x, picker->height() / 2.0 + rows * picker->rowHeight()).toPoint();
    }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(picker->childAt(from), Qt::LeftButton, {},
                          picker->childAt(from)->mapFrom(picker, from));
        // The moves and the release all go to the wheel that took the press, even when the target
        // point lies outside it, in four equal steps.
        QWidget* wheel = picker->childAt(from);
        for (int i = 1; i <= 4; ++i) {
            const QPoint at = from + (to - from) * i / 4;
            // The event carries Qt::LeftButton as held, with the position in wheel coordinates and
            // the second position in window coordinates.
            QMouseEvent move(QEvent::MouseMove, wheel->mapFrom(picker, at),
                             wheel->mapTo(window.get(), wheel->mapFrom(picker, at)), Qt::LeftButton,
                             Qt::LeftButton, {});
            QApplication::sendEvent(wheel, &move);
        }
        QTest::mouseRelease(wheel, Qt::LeftButton, {}, wheel->mapFrom(picker, to));
    }

    Rows rows;
    std::unique_ptr<kit::Window> window;
    kit::PickerView* picker = nullptr;
};

TEST_F(PickerViewTest, reloadsAskOnlyForTheRowsInView) {
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(1), 400);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // grab() forces a paint; fewer than 20 title requests although wheel 1 has 400 rows shows that
    // only visible rows are asked for.
    picker->grab();
    EXPECT_LT(rows.titlesAsked, 20);

    picker->selectRow(250, 1, false);
    EXPECT_EQ(picker->selectedRowInComponent(1), 250);
    // A selection made through selectRow is not reported to the delegate.
    EXPECT_TRUE(rows.selected.isEmpty());

    // A shorter wheel keeps its row where it still exists, else takes its last.
    rows.rows = {3, 100, 7};
    picker->reloadAllComponents();
    EXPECT_EQ(picker->numberOfComponents(), 3);
    // Wheel 1 held row 250 but now has only 100 rows, so it takes its last row, 99.
    EXPECT_EQ(picker->selectedRowInComponent(1), 99);
    rows.rows[1] = 0;
    picker->reloadComponent(1);
    // A wheel with zero rows and a component that does not exist both report -1.
    EXPECT_EQ(picker->selectedRowInComponent(1), -1);
    EXPECT_EQ(picker->selectedRowInComponent(7), -1);
    // Selecting row 5 on the empty wheel, then reloading the nonexistent component 9, leaves wheel
    // 1 at -1.
    picker->selectRow(5, 1, true);
    picker->reloadComponent(9);
    EXPECT_EQ(picker->selectedRowInComponent(1), -1);
}

TEST_F(PickerViewTest, aTurnedWheelSettlesOnARowAndTellsTheDelegateOnce) {
    // The delegate stays silent during the drag and is told only once the wheel has settled after
    // kSettleMs.
    drag(onWheel(1, 0), onWheel(1, -2.2));
    EXPECT_TRUE(rows.selected.isEmpty());
    advance(kit::PickerView::kSettleMs / 1000.0);
    ASSERT_EQ(rows.selected.size(), 1);
    // A turn of 2.2 rows settles on row 2, the whole row nearest to it.
    EXPECT_EQ(rows.selected[0], std::make_pair(2, 1));
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);

    // A tap on the row under the band turns the wheel to it; a drag past the end stops at the
    // last row; a drag back to the same row tells nobody.
    QTest::mouseClick(picker->childAt(onWheel(0)), Qt::LeftButton, {},
                      picker->childAt(onWheel(0))->mapFrom(picker, onWheel(0, 1)));
    advance(1);
    EXPECT_EQ(rows.selected.last(), std::make_pair(1, 0));
    // Thirty rows up on a wheel of 10 rows stops at row 9.
    drag(onWheel(0, 0), onWheel(0, -30));
    advance(1);
    EXPECT_EQ(rows.selected.last(), std::make_pair(9, 0));
    const qsizetype told = rows.selected.size();
    // A turn of 0.3 rows settles back on row 9, so the selection count must stay at told.
    drag(onWheel(0, 0), onWheel(0, 0.3));
    advance(1);
    EXPECT_EQ(rows.selected.size(), told);
    EXPECT_EQ(picker->selectedRowInComponent(0), 9);
}

TEST_F(PickerViewTest, rowViewsAreReusedAcrossReloads) {
    rows.labels = true;
    picker->reloadAllComponents();
    auto* label = qobject_cast<QLabel*>(picker->viewForRow(0, 1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("v1 r0"));
    // Row 300 lies far from the selected row 0 and has no view.
    EXPECT_EQ(picker->viewForRow(300, 1), nullptr);
    // Labels created so far; twenty reloads must not add to this number, so every later view must
    // be a reused label.
    const int made = rows.viewsAsked - rows.reusedViews;
    for (int i = 0; i < 20; ++i)
        picker->reloadComponent(1);
    EXPECT_EQ(rows.viewsAsked - rows.reusedViews, made);
    picker->selectRow(300, 1, false);
    // Even after jumping to row 300, the picker holds at most twice as many labels as were
    // created.
    EXPECT_LE(picker->findChildren<QLabel*>().size(), 2 * made);
    ASSERT_NE(picker->viewForRow(300, 1), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(picker->viewForRow(300, 1))->text(), QStringLiteral("v1 r300"));
}

TEST_F(PickerViewTest, drawsTheBandAndFadesTheRowsAwayFromIt) {
    // Row 4 of the first wheel in the band, so that rows show above it too.
    picker->selectRow(4, 0, false);
    const QImage image = picker->grab().toImage();
    // The band is one row high and centred vertically, so its top edge is half a row above the
    // middle.
    const int bandTop = int(picker->height() / 2.0 - picker->rowHeight() / 2);
    EXPECT_EQ(image.pixelColor(10, bandTop), QColor(200, 199, 204));
    // The darkest pixel of a row: the selected one is near black, the rows above paler and paler.
    const auto darkest = [&](int rowOffset) {
        int best = 255;
        // The rectangle is one row of the left half (the first wheel), inset 2 pixels top and
        // bottom; for rowOffset -1 its top is height/2 - 1.5 * rowHeight + 2.
        const QRect rect(0,
                         int(picker->height() / 2.0 + (rowOffset - 0.5) * picker->rowHeight()) + 2,
                         picker->width() / 2, int(picker->rowHeight()) - 4);
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                best = std::min(best, qGray(image.pixel(x, y)));
        return best;
    };
    // The selected row's darkest pixel is near black, and each row further up must be at least 20
    // grey levels paler than the one below it.
    EXPECT_LT(darkest(0), 60);
    EXPECT_GT(darkest(-1), darkest(0) + 20);
    EXPECT_GT(darkest(-2), darkest(-1) + 20);
}

TEST_F(PickerViewTest, servesAsATextFieldsInputView) {
    auto* field = new kit::TextField(window.get());
    auto* other = new kit::TextField(window.get());
    field->setGeometry(10, 10, 200, 30);
    other->setGeometry(10, 50, 200, 30);
    field->show();
    other->show();
    // The panel has no parent; ownership passes to the field through setInputView, as the last
    // check shows.
    auto* panel = new kit::PickerView;
    panel->setDataSource(&rows);
    panel->setDelegate(&rows);
    field->setInputView(panel);
    // The window is made active so that setFocus actually moves focus between the fields.
    QApplication::setActiveWindow(window.get());
    other->setFocus();
    // Waiting for the full slide duration means visibility is checked only after any slide has
    // finished.
    advance(kit::TextField::kInputViewSlideMs / 1000.0);
    EXPECT_FALSE(panel->isVisible());

    field->setFocus();
    advance(kit::TextField::kInputViewSlideMs / 1000.0);
    ASSERT_TRUE(panel->isVisible());
    // When shown, the panel spans the full width along the bottom of the 667-high window.
    EXPECT_EQ(panel->geometry(), QRect(0, 667 - kit::PickerView::kDefaultHeight, 375,
                                       kit::PickerView::kDefaultHeight));

    // Turning the wheels leaves the focus in the field; nothing can be typed into it.
    QWidget* wheel = panel->childAt(QPoint(100, 108));
    // The press goes to the wheel under (100, 108), and the click lands at y 144 inside it; the
    // delegate reports row 1 of wheel 0.
    QTest::mouseClick(wheel, Qt::LeftButton, {}, wheel->mapFrom(panel, QPoint(100, 144)));
    advance(1);
    EXPECT_EQ(rows.selected.last(), std::make_pair(1, 0));
    EXPECT_TRUE(field->hasFocus());
    // Typed keys are ignored while the picker is the input view, so the text stays empty.
    support::type(field, QStringLiteral("abc"));
    EXPECT_TRUE(field->text().isEmpty());
    field->setText(QStringLiteral("c0 r1"));

    other->setFocus();
    advance(kit::TextField::kInputViewSlideMs / 1000.0);
    EXPECT_FALSE(panel->isVisible());

    // The field takes its panel with it.
    QPointer<kit::PickerView> gone(panel);
    // The QPointer becomes null, showing that deleting the field deletes its panel.
    delete field;
    EXPECT_TRUE(gone.isNull());
}

} // namespace
