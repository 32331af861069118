#include "ui/ViewHelpers.h"

#include "kit/ViewController.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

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

} // namespace
