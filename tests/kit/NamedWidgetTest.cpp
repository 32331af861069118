/*
 * Checks kit::named, which constructs a widget from the given arguments, sets its object name and
 * returns the raw pointer. The name lets findChild locate the button, and move-only arguments such
 * as a unique_ptr layout reach the constructor. With no parent the caller owns the result, here
 * through a unique_ptr.
 */
#include "kit/drawing/View.h"

#include "kit/lists/CollectionView.h"
#include "kit/lists/CollectionViewFlowLayout.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

TEST(NamedWidget, TakesItsNameAfterItsConstructorArguments) {
    QWidget parent;
    auto* button =
        kit::named<QPushButton>(QStringLiteral("sure_btn"), QStringLiteral("确定"), &parent);
    EXPECT_EQ(button->objectName(), "sure_btn");
    EXPECT_EQ(button->text(), "确定");
    EXPECT_EQ(button->parentWidget(), &parent);
    EXPECT_EQ(parent.findChild<QPushButton*>("sure_btn"), button);

    // Arguments that can only be moved reach the constructor too.
    auto layout = std::make_unique<kit::CollectionViewFlowLayout>();
    // The raw pointer is taken before the move so the test can check that the view kept that very
    // layout.
    kit::CollectionViewLayout* given = layout.get();
    auto* grid =
        kit::named<kit::CollectionView>(QStringLiteral("grid"), std::move(layout), &parent);
    EXPECT_EQ(grid->objectName(), "grid");
    EXPECT_EQ(grid->collectionViewLayout(), given);

    const std::unique_ptr<QWidget> loose(kit::named<QWidget>(QStringLiteral("loose")));
    EXPECT_EQ(loose->objectName(), "loose");
    EXPECT_EQ(loose->parentWidget(), nullptr);
}
