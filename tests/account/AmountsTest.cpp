/*
 * Checks, on each phone size the suite is built with, that the invitation total, the points
 * button, the grade button and the grade cell's points label show amounts of 1 to 16 digits in
 * full. Each test sets a reply on the fake API peer for an endpoint and makes the screen fetch
 * again. It then runs the test clock so the new text is in place, and compares the label text and
 * asks support::showsWholeText whether every character is drawn. The fixture's SetUp builds the
 * window at the parameter's size before any test body runs.
 */
#include "AccountFixture.h"

#include "account/grade/GradeTableViewCell.h"
#include "account/grade/MyGradeViewController.h"
#include "account/invitations/MyInvitationViewController.h"
#include "account/mine/MineViewController.h"
#include "kit/lists/CollectionView.h"
#include "kit/lists/TableView.h"
#include "kit/screens/TabBarController.h"
#include "kit/text/ShrinkToFitLabel.h"
#include "support/PhoneScreens.h"
#include "support/TextPixels.h"
#include "ui/PagedRecordList.h"

#include <QLabel>
#include <QPushButton>

namespace {

// A number of so many digits; the amount of 16 is the largest amount that is read.
QString digits(int count) {
    // left(count) keeps the first count characters, so digits(3) is "987"; any count of 16 or more
    // returns the whole 16-character string.
    return QStringLiteral("9876543210987654").left(count);
}
QString amount(int count) {
    // Below 16 digits the amount is that many digits plus ".99", e.g. amount(3) is "987.99"; at 16
    // or more it is a fixed 16-digit whole number with ".00", the largest amount tried.
    return count >= 16 ? QStringLiteral("1000000000000000.00") : digits(count) + ".99";
}

// Every label that shows an amount, the points or the grade shows all its digits, from 1 to 16
// of them, on the narrow and the usual screen: the font shrinks, no digit is cut off.
class AmountsTest : public AccountFixture, public ::testing::WithParamInterface<QSize> {
protected:
    // Replaces the fixture's default window with one of the parameter's size, so every test runs
    // once per screen.
    void SetUp() override { setUpWindow(GetParam()); }
};

TEST_P(AmountsTest, TheInvitationTotalShowsEveryDigit) {
    // The merchant list answer is left empty so that only the records request changes inside the
    // loop.
    peer->replyEnvelope("user/recommendProfit/mch/get", QJsonArray());
    auto* screen = push(new MyInvitationViewController);
    for (int count = 1; count <= 16; ++count) {
        SCOPED_TRACE(count);
        peer->replyEnvelope(
            "user/recommendProfit/get",
            QJsonObject{{"totalqueryAmount", amount(count)}, {"data", QJsonArray()}});
        // Counts the earlier requests first, so the wait below needs exactly one new fetch caused
        // by this reload and not one already sent.
        const size_t before = peer->requestsTo("user/recommendProfit/get").size();
        screen->collectionView->findChild<PagedRecordList*>()->reload();
        ASSERT_TRUE(waitForRequests("user/recommendProfit/get", before + 1));
        settle();
        // Runs the clock three seconds on so the label holds its final text and font before it is
        // read and measured.
        advance(3);
        EXPECT_EQ(screen->moneyLabel->text(), amount(count));
        EXPECT_TRUE(support::showsWholeText(screen->moneyLabel));
    }
}

TEST_P(AmountsTest, ThePointsAndTheGradeShowEveryDigit) {
    peer->replyEnvelope("user/message/get", QJsonObject{{"data", QJsonArray()}});
    auto* tabs = new kit::TabBarController;
    auto* mine = new MineViewController;
    tabs->setViewControllers({new kit::ViewController, mine});
    navigation->pushViewController(tabs, false);
    for (int count = 1; count <= 16; ++count) {
        SCOPED_TRACE(count);
        peer->replyEnvelope("user/userBaseInfo/get",
                            QJsonObject{{"grade", digits(count)}, {"integral", digits(count)}});
        // Switching to the other tab and back shows the Mine screen again; the wait below confirms
        // that the points from the new reply have arrived in the button.
        tabs->setSelectedIndex(0);
        tabs->setSelectedIndex(1);
        ASSERT_TRUE(until([&] { return mine->intergaral_btn->text().endsWith(digits(count)); }));
        settle();
        for (QPushButton* number : {mine->vip_name_btn, mine->intergaral_btn}) {
            // A button is not a shrink label, so the font is computed the way ShrinkToFitLabel
            // fits text to the button's content width, and the pixel check uses that font and the
            // button's text colour.
            const QFont font = kit::ShrinkToFitLabel::fittedFont(number->font(), number->text(),
                                                                 number->contentsRect().width(), 0);
            EXPECT_TRUE(support::showsWholeText(number, number->text(), font,
                                                number->palette().color(QPalette::ButtonText)))
                << number->objectName().toStdString();
        }

        // The grade screen's pointer.
        auto* grade = push(new MyGradeViewController);
        // Row 0 of section 0 is the cell holding the points pointer and its label.
        auto* cell = qobject_cast<GradeTableViewCell*>(
            grade->tableView()->cellForRowAtIndexPath(kit::IndexPath{0, 0}));
        ASSERT_TRUE(cell);
        advance(2);
        EXPECT_TRUE(support::showsWholeText(cell->interLabel));
        // Pops the grade screen without animation so the next round starts again from the Mine
        // screen.
        navigation->popViewControllerAnimated(false);
        advance(0.5);
    }
}

// Runs every test once per size from support::phoneScreens, each run named after its screen.
INSTANTIATE_TEST_SUITE_P(EverySize, AmountsTest, support::phoneScreens(), support::ScreenName());

} // namespace
