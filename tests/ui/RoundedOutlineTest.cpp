#include "ui/RoundedBox.h"

#include <gtest/gtest.h>

namespace {

TEST(RoundedOutlineTest, TheBorderStaysInsideAndTheCornersAreAtMostHalfTheShorterSide) {
    struct Case {
        QRectF bounds;
        qreal radius;
        qreal border;
        QRectF box;
        QPointF onCurve; // a point just inside the box's corner that the rounding leaves out
    };
    const Case cases[] = {
        {{0, 0, 100, 20}, 4, 2, {1, 1, 98, 18}, {1.5, 1.5}},
        {{0, 0, 100, 20}, 30, 0, {0, 0, 100, 20}, {1, 1}},
        {{10, 10, 40, 40}, 0, 4, {12, 12, 36, 36}, {}},
    };
    for (const Case& c : cases) {
        const QPainterPath path = roundedOutline(c.bounds, c.radius, c.border);
        EXPECT_EQ(path.boundingRect(), c.box);
        if (c.radius > 0)
            EXPECT_FALSE(path.contains(c.onCurve));
        else
            EXPECT_TRUE(path.contains(c.box.topLeft() + QPointF(0.1, 0.1)));
    }
    // A radius past half the height rounds the ends fully, and no further.
    const QPainterPath capsule = roundedOutline(QRectF(0, 0, 100, 20), 30, 0);
    EXPECT_TRUE(capsule.contains(QPointF(10, 1)));
    EXPECT_FALSE(capsule.contains(QPointF(1, 1)));
}

} // namespace
