/*
 * Checks two view helpers: the lookup that walks up a widget's parent chain to the nearest view
 * controller, and the pair that paints one gradient layer behind a view's children and then turns
 * it flat grey. Colours are read from grabbed pixels and compared with a small tolerance.
 */
#include "ui/ViewHelpers.h"

#include "kit/drawing/GradientLayer.h"
#include "kit/screens/ViewController.h"
#include "support/Pixels.h"
#include "ui/Colors.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The walk starts at the widget itself, so a view controller is its own owner; a widget with no
// view controller above it gives null, and so does a null argument.
TEST(OwningViewController, IsTheNearestScreenUpTheParents) {
    kit::ViewController outer;
    kit::ViewController inner(&outer);
    auto* container = new QWidget(&inner);
    auto* cell = new QLabel(container);
    EXPECT_EQ(ui::owningViewController(cell), &inner);
    EXPECT_EQ(ui::owningViewController(&inner), &inner);
    QWidget loose;
    EXPECT_EQ(ui::owningViewController(&loose), nullptr);
    EXPECT_EQ(ui::owningViewController(nullptr), nullptr);
}

TEST(Gradient, OneLayerBehindEverythingFromRedToOrangeOrFlatGrey) {
    QWidget view;
    view.resize(200, 40);
    auto* label = new QLabel(QStringLiteral("x"), &view);
    // It is called twice so that the later count of exactly one layer shows that a repeat call
    // adds none.
    ui::setGradiet(&view);
    ui::setGradiet(&view);
    auto layers = view.findChildren<GradientLayer*>();
    ASSERT_EQ(layers.size(), 1);
    EXPECT_EQ(layers.front()->geometry(), view.rect());
    EXPECT_EQ(view.children().front(), layers.front()); // backmost, the label above it
    EXPECT_EQ(view.children().back(), label);
    // The bottom-left and bottom-right pixels of the 200 by 40 grab sit at the two ends of the
    // gradient, compared with a tolerance of 3.
    const QImage shot = view.grab().toImage();
    EXPECT_TRUE(
        support::sameColor(support::colorAt(shot, QPoint(0, 39)), ui::gradientStartColor(), 3));
    EXPECT_TRUE(
        support::sameColor(support::colorAt(shot, QPoint(199, 39)), ui::gradientEndColor(), 3));

    // Cancelling keeps the layer in place and only repaints it, so the count stays one and both
    // corners read grey.
    ui::cancelGraiedt(&view);
    layers = view.findChildren<GradientLayer*>();
    ASSERT_EQ(layers.size(), 1);
    const QImage grey = view.grab().toImage();
    for (const QPoint& at : {QPoint(0, 39), QPoint(199, 39)})
        EXPECT_TRUE(support::sameColor(support::colorAt(grey, at), ui::grayColor(), 1));
}

} // namespace
