/*
 * Tests of kit::WidgetFinder and the harness's support lookups that share it. When texts are
 * equal, the copy on the stacked-over sheet wins. Rich text and tab labels are matched as a reader
 * sees them, and rule sets decide whether rows scrolled out of view and field placeholders count.
 * The fixture builds a 300 × 400 window with a page filling it and a sheet over its lower half.
 * Each test adds widgets and then calls show before looking anything up.
 */
#include "kit/screens/WidgetFinder.h"
#include "support/Harness.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using kit::WidgetFinder;

// A shown window with a page at the bottom and a sheet stacked over it.
class WidgetFinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(300, 400);
        page = new QWidget(window.get());
        page->setGeometry(window->rect());
        // The sheet is created after the page, so as a later sibling it is stacked above it over y
        // 200 to 400.
        sheet = new QWidget(window.get());
        sheet->setGeometry(0, 200, 300, 200);
    }
    void show() {
        window->show();
        // Delivers events posted while showing, so the widgets are settled before any lookup.
        QCoreApplication::sendPostedEvents();
    }
    std::unique_ptr<QWidget> window;
    QWidget* page = nullptr;
    QWidget* sheet = nullptr;
};

TEST_F(WidgetFinderTest, OfTwoEqualTextsTheTopmostIsFoundByTheDriverAndTheHarnessAlike) {
    auto* below = new QLabel(QStringLiteral("确定"), page);
    below->setGeometry(0, 0, 100, 30);
    auto* above = new QLabel(QStringLiteral("确定"), sheet);
    above->setGeometry(0, 0, 100, 30);
    show();
    // Both the driver's lookup and the harness's return the label on the sheet, while visibleTexts
    // still lists both copies.
    EXPECT_EQ(WidgetFinder::findByTextOrName(window.get(), QStringLiteral("确定")).widget, above);
    EXPECT_EQ(support::findByText(window.get(), QStringLiteral("确定")), above);
    EXPECT_EQ(support::visibleTexts(window.get()),
              QStringList({QStringLiteral("确定"), QStringLiteral("确定")}));
}

TEST_F(WidgetFinderTest, TextsAreReadAsAUserReadsThem) {
    auto* rich = new QLabel(QStringLiteral("<b>老王</b>烧烤"), page);
    rich->setGeometry(0, 0, 200, 30);
    auto* tabs = new QTabBar(page);
    tabs->addTab(QStringLiteral("首页"));
    tabs->addTab(QStringLiteral("我的"));
    tabs->setGeometry(0, 40, 200, 40);
    show();
    // The rich label is matched by its text with the tags dropped.
    EXPECT_EQ(support::findByText(window.get(), QStringLiteral("老王烧烤")), rich);
    const WidgetFinder::Found tab = WidgetFinder::findByText(window.get(), QStringLiteral("我的"));
    EXPECT_EQ(tab.widget, tabs);
    // A tab is found as its bar, with the matched tab's rect.
    EXPECT_EQ(tab.rect, tabs->tabRect(1));
}

TEST_F(WidgetFinderTest, TheHarnessAlsoReadsRowsOutOfViewAndLeavesOutPlaceholders) {
    auto* scroll = new QScrollArea(page);
    scroll->setGeometry(0, 0, 300, 100);
    auto* content = new QWidget;
    content->resize(280, 1000);
    auto* far = new QLabel(QStringLiteral("最后一行"), content);
    far->setGeometry(0, 900, 200, 30);
    scroll->setWidget(content);
    auto* field = new QLineEdit(sheet);
    field->setPlaceholderText(QStringLiteral("请输入用户名"));
    field->setGeometry(0, 0, 200, 30);
    show();
    struct Case {
        WidgetFinder::Rules rules;
        bool farFound;
        bool placeholderRead;
    };
    // With empty rules, the label scrolled out of view is not found and the placeholder counts as
    // text; kHarnessRules reverse both.
    const Case cases[] = {{{}, false, true}, {WidgetFinder::kHarnessRules, true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(
            WidgetFinder::findByText(window.get(), QStringLiteral("最后一行"), c.rules).widget ==
                far,
            c.farFound);
        EXPECT_EQ(WidgetFinder::visibleTexts(window.get(), c.rules)
                      .contains(QStringLiteral("请输入用户名")),
                  c.placeholderRead);
    }
    // A script types into the field it names by its placeholder.
    EXPECT_EQ(WidgetFinder::findTextField(window.get(), QStringLiteral("请输入用户名")).widget,
              field);
}

} // namespace
