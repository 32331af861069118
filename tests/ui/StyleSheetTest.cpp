#include "ui/StyleSheet.h"
#include "ui/Colors.h"

#include <QApplication>

#include <gtest/gtest.h>

TEST(StyleSheetTest, EveryColourNameOfTheSheetIsInThePalette) {
    QStringList unknown;
    const QString sheet = ui::styleSheetText(&unknown);
    EXPECT_FALSE(sheet.isEmpty());
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(", ").toStdString();
    EXPECT_FALSE(sheet.contains(u'@'));
    // Colours are written as the palette has them; a translucent one keeps its alpha.
    EXPECT_TRUE(sheet.contains(ui::accentColor().name()));
    EXPECT_EQ(ui::paletteColor("accent"), QColor(246, 105, 74));
    EXPECT_EQ(ui::paletteColor("overlay").alpha(), 180);
    EXPECT_FALSE(ui::paletteColor("noSuchColour").isValid());
    // The test programs draw with the sheet, as the app does.
    EXPECT_EQ(qApp->styleSheet(), sheet);
}
