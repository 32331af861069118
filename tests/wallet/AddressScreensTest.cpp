/*
 * Drives the shipping address list and its add and edit form through a scripted server, checking
 * what each screen shows and what each request carries. The fixture opens the list after queueing
 * the fetch answer and finds rows by index, with the add row always last. It pushes the form
 * either empty, for a new address, or filled from a JSON record. Most tests queue the server's
 * reply before the tap that sends a request and then wait on request counts; advance and settle
 * let pending pushes, pops and timed messages run.
 */
#include "OrdersFixture.h"
#include "support/HeldAnswer.h"

#include "kit/text/TextField.h"
#include "ui/WalletButton.h"
#include "wallet/addresses/AddShippingATableViewCell.h"
#include "wallet/addresses/EditShippingAddressViewController.h"
#include "wallet/addresses/ShippingALTableViewCell.h"
#include "wallet/addresses/ShippingAddressListViewController.h"

#include <QLabel>
#include <QPushButton>

namespace {

// These are the endpoint paths that replies are queued on and that requests are counted by.
const QString kGet = QStringLiteral("user/userInfo/address/get");
const QString kAdd = QStringLiteral("user/userInfo/address/add");
const QString kUpdate = QStringLiteral("user/userInfo/address/update");
const QString kDelete = QStringLiteral("user/userInfo/address/delete");

// One record as the server lists it. The id is appended to the name so that rows can be told
// apart, and only isDefault changes the flag string.
QJsonObject address(const QString& id, bool isDefault = false) {
    return {{"id", id},
            {"name", "张三" + id},
            {"phone", "13800138000"},
            {"province", "四川省"},
            {"city", "成都市"},
            {"zone", "锦江区"},
            {"address", "春熙路88号"},
            {"zipCode", "610000"},
            {"defaultFlag", isDefault ? "1" : "0"},
            {"addressDetail", "四川省成都市锦江区春熙路88号"}};
}
// Ids run from 1 to count and only the first is the default, so addresses(2) gives a default row 0
// and a plain row 1.
QJsonArray addresses(int count) {
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(address(QString::number(i), i == 1));
    return list;
}

class AddressScreensTest : public OrdersFixture {
protected:
    // The reply is queued before the push because the screen fetches once it is shown; the wait
    // returns when that first fetch has been counted.
    ShippingAddressListViewController* openList(const QJsonArray& list) {
        peer->replyEnvelope(kGet, list);
        auto* screen = push(new ShippingAddressListViewController);
        EXPECT_TRUE(waitForRequests(kGet, 1));
        return screen;
    }
    ShippingALTableViewCell* row(ShippingAddressListViewController* screen, int index) {
        return qobject_cast<ShippingALTableViewCell*>(
            screen->tableView()->cellForRowAtIndexPath({0, index}));
    }
    // The add row is the section's last row, so with two addresses it is row 2 and with none it is
    // row 0.
    AddShippingATableViewCell* addRow(ShippingAddressListViewController* screen) {
        const int last = screen->tableView()->numberOfRowsInSection(0) - 1;
        return qobject_cast<AddShippingATableViewCell*>(
            screen->tableView()->cellForRowAtIndexPath({0, last}));
    }
    // An empty record means a new address. Otherwise the model is set before the push, so the form
    // opens already filled.
    EditShippingAddressViewController* openForm(const QJsonObject& dic = {}) {
        auto* form = new EditShippingAddressViewController;
        form->setIsAddAddress(dic.isEmpty());
        if (!dic.isEmpty())
            form->setAddressModel(ShippingAddressModel::modelWithDic(dic));
        return push(form);
    }
    void fill(EditShippingAddressViewController* form, const QString& name, bool region,
              const QString& street, const QString& zip, const QString& phone) {
        support::type(form->shippingPersonTF, name);
        // Region is only filled by moving the focus through its field. The flush runs the timed
        // work, so the region text is set before the street is typed.
        if (region) {
            form->provincesTF->setFocus();
            form->shippingPersonTF->setFocus(); // leaving the region field fills it in
            clock->flush();
        }
        support::type(form->detailAddressTF, street);
        support::type(form->ZipCodeTF, zip);
        support::type(form->phoneTF, phone);
    }
};

TEST_F(AddressScreensTest, TheListEndsWithTheAddRow) {
    auto* screen = openList(addresses(2));
    // Every request carries the fixture's session token.
    EXPECT_EQ(last(kGet).form.value("token"), "T0KEN");
    EXPECT_TRUE(isShown("收货地址"));
    // Two addresses plus the add row make 3 rows; address rows are 100 high and the add row is
    // 130.
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 100);
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 2}).height(), 130);
    EXPECT_EQ(row(screen, 0)->shippingPerson->text(), "张三1");
    EXPECT_EQ(row(screen, 0)->shippingAddress->text(), "四川省成都市锦江区春熙路88号");
    EXPECT_TRUE(row(screen, 0)->isDefaultShown());
    EXPECT_FALSE(row(screen, 1)->isDefaultShown());
    EXPECT_NE(addRow(screen), nullptr);

    // Emptied on the server: only the add row is left, and no placeholder.
    peer->replyEnvelope(kGet, QJsonArray());
    // addressRequest reloads on demand, and a second counted fetch shows that the empty reply has
    // been applied.
    screen->addressRequest();
    ASSERT_TRUE(waitForRequests(kGet, 2));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_NE(addRow(screen), nullptr);
    EXPECT_FALSE(isShown("暂无历史记录"));
}

TEST_F(AddressScreensTest, WithoutAnAnswerTheAddRowStillShows) {
    // A 500 with an empty body gives no list to show, yet the table keeps its single add row, and
    // that row still opens the form.
    peer->replyJson(kGet, QJsonObject{}, 500);
    auto* screen = push(new ShippingAddressListViewController);
    ASSERT_TRUE(waitForRequests(kGet, 1));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
    ASSERT_NE(addRow(screen), nullptr);
    support::tap(addRow(screen)->add_btn);
    advance(0.5);
    EXPECT_NE(top<EditShippingAddressViewController>(), nullptr);
}

TEST_F(AddressScreensTest, FiveAddressesAreTheLimit) {
    // With five addresses, the add row's button shows the limit message and no form is pushed.
    auto* screen = openList(addresses(5));
    support::tap(addRow(screen)->add_btn);
    advance(0.5);
    EXPECT_TRUE(isShown("您最多只能有5个收货地址"));
    EXPECT_EQ(top<ShippingAddressListViewController>(), screen);

    // The test waits out the message before reloading with four addresses. After that, the same
    // tap opens an empty form for a new address, without a delete button.
    advance(2);
    peer->replyEnvelope(kGet, addresses(4));
    screen->addressRequest();
    ASSERT_TRUE(waitForRequests(kGet, 2));
    support::tap(addRow(screen)->add_btn);
    advance(0.5);
    auto* form = top<EditShippingAddressViewController>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isAddAddress());
    EXPECT_EQ(form->naviBar()->title(), "增加收货地址");
    EXPECT_FALSE(form->naviBar()->detail_btn->isVisible());
    EXPECT_TRUE(form->shippingPersonTF->text().isEmpty());
}

TEST_F(AddressScreensTest, MakingAnAddressTheDefaultAsksThenReloads) {
    auto* screen = openList(addresses(2));
    // Row 0 is already the default, so tapping it raises no confirmation.
    support::tap(row(screen, 0)->select_btn); // already the default
    EXPECT_EQ(alert(), nullptr);

    support::tap(row(screen, 1)->select_btn);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title(), "提醒");
    EXPECT_EQ(alert()->message(), "您确认要修改默认收货地址吗？");
    EXPECT_EQ(alert()->buttonTitleAtIndex(0), "不要了");
    EXPECT_FALSE(row(screen, 1)->isDefaultShown()); // not before the server agrees
    tapAlertButton("不要了");
    settle();
    // Declining the confirmation sends no update.
    EXPECT_EQ(sent(kUpdate), 0u);

    peer->replyEnvelope(kUpdate, QJsonValue::Null);
    // The confirmation for row 1 stays up while the list reloads, and the reload puts a different
    // address at index 1.
    support::tap(row(screen, 1)->select_btn);
    // A reload while the alert is up puts another address in the second row.
    QJsonArray reordered{address("1", true), address("9")};
    peer->replyEnvelope(kGet, reordered);
    screen->addressRequest();
    ASSERT_TRUE(waitForRequests(kGet, 2));
    ASSERT_EQ(row(screen, 1)->dataModel()->addressId, "9");
    peer->replyEnvelope(kGet, QJsonArray{address("1"), address("2", true)});
    // The update must name the address that was tapped (id 2), not the one row 1 now holds (id 9).
    // The success is followed by a third fetch.
    tapAlertButton("确认");
    ASSERT_TRUE(waitForRequests(kGet, 3));
    const auto request = last(kUpdate);
    EXPECT_EQ(request.form.value("id"), "2");
    EXPECT_EQ(request.form.value("defaultFlag"), "1");
    EXPECT_EQ(request.form.value("userId"), "10001");
    EXPECT_EQ(request.form.value("token"), "T0KEN");
    EXPECT_TRUE(row(screen, 1)->isDefaultShown());
}

TEST_F(AddressScreensTest, ATapOnAnAddressOpensItsForm) {
    auto* screen = openList(addresses(2));
    // Tapping address row 1 opens the form in edit mode, with every field taken from the second
    // record and the region joined by blanks.
    tapRow(screen->tableView(), 1);
    advance(0.5);
    auto* form = top<EditShippingAddressViewController>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isAddAddress());
    EXPECT_EQ(form->naviBar()->title(), "修改收货地址");
    EXPECT_TRUE(form->naviBar()->detail_btn->isVisible());
    EXPECT_EQ(form->naviBar()->detail_btn->text(), "删除地址");
    EXPECT_EQ(form->shippingPersonTF->text(), "张三2");
    EXPECT_EQ(form->provincesTF->text(), "四川省 成都市 锦江区");
    EXPECT_EQ(form->detailAddressTF->text(), "春熙路88号");
    EXPECT_EQ(form->ZipCodeTF->text(), "610000");
    EXPECT_EQ(form->phoneTF->text(), "13800138000");
    // The add row's own area opens nothing.
    navigation->popViewControllerAnimated(false);
    advance(0.5);
    // With two addresses, row 2 is the add row, and a tap outside its button leaves the list on
    // top.
    tapRow(screen->tableView(), 2);
    advance(0.5);
    EXPECT_EQ(top<ShippingAddressListViewController>(), screen);
}

TEST_F(AddressScreensTest, TheChecksRunInTheirOrder) {
    // Each case makes exactly one check fail, and the cases are in the form's check order, so the
    // message shown proves that every earlier check passed. A blank name and a blank street are
    // trimmed to nothing, and a ten-digit phone is malformed.
    struct Case {
        QString name;
        bool region;
        QString street, zip, phone;
        QString message;
    };
    const Case cases[] = {
        {" \t ", true, "街", "1", "13800138000", "请输入收件人姓名"},
        {"李", false, "街", "1", "13800138000", "请选择省市区"},
        {"李", true, "  ", "1", "13800138000", "请输入详细地址"},
        {"李", true, "街", "", "13800138000", "请输入邮编"},
        {"李", true, "街", "1", "", "请输入电话号码"},
        {"李", true, "街", "1", "1380013800", "您的电话号码格式不正确"},
    };
    // Each case gets a fresh form, which is popped afterwards so forms do not stack.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        auto* form = openForm();
        fill(form, c.name, c.region, c.street, c.zip, c.phone);
        support::tap(form->sureButton);
        EXPECT_TRUE(isShown(c.message)) << shownList().toStdString();
        advance(1.5);
        EXPECT_FALSE(isShown(c.message)); // a one-second message
        navigation->popViewControllerAnimated(false);
        advance(0.5);
    }
    settle();
    // No case gets far enough to send an add request.
    EXPECT_EQ(sent(kAdd), 0u);
}

TEST_F(AddressScreensTest, FieldsStopAtTheirLimits) {
    auto* form = openForm();
    // The name stops at 11 characters, the street at 26 and the phone at 11 digits, with deletions
    // still allowed; the zip code takes all 40.
    support::type(form->shippingPersonTF, QString(12, u'名'));
    EXPECT_EQ(form->shippingPersonTF->text().size(), 11);
    support::type(form->detailAddressTF, QString(30, u'a'));
    EXPECT_EQ(form->detailAddressTF->text().size(), 26);
    support::type(form->phoneTF, "138001380001");
    EXPECT_EQ(form->phoneTF->text(), "13800138000");
    QTest::keyClick(form->phoneTF, Qt::Key_Backspace);
    EXPECT_EQ(form->phoneTF->text(), "1380013800");
    support::type(form->ZipCodeTF, QString(40, u'1'));
    EXPECT_EQ(form->ZipCodeTF->text().size(), 40);
}

TEST_F(AddressScreensTest, ANewAddressIsSentTrimmedWithTheDefaultRegion) {
    auto* list = openList(addresses(1));
    peer->replyEnvelope(kAdd, QJsonValue::Null, "0", "地址添加成功");
    support::tap(addRow(list)->add_btn);
    advance(0.5);
    auto* form = top<EditShippingAddressViewController>();
    ASSERT_NE(form, nullptr);
    // Blanks and tabs around the name and the street are removed before sending. With no picker
    // choice, the region field receives the default region shown below.
    fill(form, "  王五\t", true, " 建国路100号 ", "100020", "13900139000");
    EXPECT_EQ(form->provincesTF->text(), "北京市 北京市 东城区");
    // The tap and the direct sure_btn call make two attempts, yet only one add is counted later.
    support::tap(form->sureButton);
    form->sure_btn();
    ASSERT_TRUE(waitForRequests(kAdd, 1));
    const auto request = last(kAdd);
    EXPECT_EQ(request.form.value("name"), "王五");
    EXPECT_EQ(request.form.value("address"), "建国路100号");
    EXPECT_EQ(request.form.value("province"), "北京市");
    EXPECT_EQ(request.form.value("city"), "北京市");
    EXPECT_EQ(request.form.value("zone"), "东城区");
    EXPECT_EQ(request.form.value("zipCode"), "100020");
    EXPECT_EQ(request.form.value("phone"), "13900139000");
    EXPECT_TRUE(request.form.contains("defaultFlag"));
    // A new address sends the defaultFlag key, but with an empty value.
    EXPECT_EQ(request.form.value("defaultFlag"), "");
    EXPECT_TRUE(isShown("地址添加成功"));
    advance(0.5);
    settle();
    EXPECT_EQ(sent(kAdd), 1u);
    EXPECT_EQ(top<ShippingAddressListViewController>(), list);
    // Success pops the form back to the list, and the list fetches again.
    ASSERT_TRUE(waitForRequests(kGet, 2)); // the list reloads on its return
}

TEST_F(AddressScreensTest, AChangeSendsTheAddressBackWithItsDefaultFlag) {
    // This edit form is for a default record. An update refused with code -1 keeps the form and
    // the typed phone; the second try, answered with code 0, pops it.
    auto* form = openForm(address("7", true));
    peer->replyEnvelope(kUpdate, QJsonValue::Null, "-1", "地址不存在");
    form->phoneTF->setText("13700137000");
    support::tap(form->sureButton);
    ASSERT_TRUE(waitForRequests(kUpdate, 1));
    auto request = last(kUpdate);
    EXPECT_EQ(request.form.value("id"), "7");
    // The existing default flag is sent back unchanged, together with the untouched zone.
    EXPECT_EQ(request.form.value("defaultFlag"), "1");
    EXPECT_EQ(request.form.value("phone"), "13700137000");
    EXPECT_EQ(request.form.value("zone"), "锦江区");
    // Refused: the form stays with what was typed.
    EXPECT_EQ(top<EditShippingAddressViewController>(), form);
    EXPECT_EQ(form->phoneTF->text(), "13700137000");

    peer->replyEnvelope(kUpdate, QJsonValue::Null, "0", "地址修改成功");
    support::tap(form->sureButton);
    ASSERT_TRUE(waitForRequests(kUpdate, 2));
    EXPECT_TRUE(isShown("地址修改成功"));
    advance(0.5);
    EXPECT_EQ(top<EditShippingAddressViewController>(), nullptr);
}

TEST_F(AddressScreensTest, DeletingAsksFirst) {
    auto* form = openForm(address("7"));
    support::tap(form->naviBar()->detail_btn);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title(), "提醒");
    EXPECT_EQ(alert()->message(), "您确认要删除收货地址吗？");
    EXPECT_EQ(alert()->buttonTitleAtIndex(0), "点错了");
    // Cancelling the delete confirmation sends nothing.
    tapAlertButton("点错了");
    settle();
    EXPECT_EQ(sent(kDelete), 0u);

    peer->replyEnvelope(kDelete, QJsonValue::Null, "0", "地址删除成功");
    support::tap(form->naviBar()->detail_btn);
    tapAlertButton("确认");
    ASSERT_TRUE(waitForRequests(kDelete, 1));
    // The delete request is checked for the record's id and the session token.
    EXPECT_EQ(last(kDelete).form.value("id"), "7");
    EXPECT_EQ(last(kDelete).form.value("token"), "T0KEN");
    EXPECT_TRUE(isShown("地址删除成功"));
    advance(0.5);
    EXPECT_EQ(top<EditShippingAddressViewController>(), nullptr);
}

TEST_F(AddressScreensTest, TwiceBeforeTheAnswerSendsOnce) {
    EditShippingAddressViewController* form = nullptr;
    ShippingAddressListViewController* list = nullptr;
    // A second intent comes when the first one's alert has gone, as a finger would find it.
    const auto confirm = [&] {
        tapAlertButton("确认");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto formGone = [&] { return top<EditShippingAddressViewController>() == nullptr; };
    // open builds the screen, and act is run twice while the answer is held. done reports when the
    // released answer has been fully handled.
    struct Case {
        const char* what;
        QString path;
        std::function<void()> open;
        std::function<void()> act; // the user's whole action, once
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"saving a new address", kAdd,
         [&] {
             form = openForm();
             fill(form, "王五", true, "建国路100号", "100020", "13900139000");
         },
         [&] { support::tap(form->sureButton); }, formGone},
        {"saving a change", kUpdate, [&] { form = openForm(address("7")); },
         [&] { support::tap(form->sureButton); }, formGone},
        {"deleting", kDelete, [&] { form = openForm(address("7")); },
         [&] {
             support::tap(form->naviBar()->detail_btn);
             confirm();
         },
         formGone},
        {"making the second address the default", kUpdate, [&] { list = openList(addresses(2)); },
         [&] {
             support::tap(row(list, 1)->select_btn);
             confirm();
         },
         [&] { return sent(kGet) == 1 && row(list, 1)->isDefaultShown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The held answer keeps the request open, so the second act happens while the first
        // request is still in flight.
        HeldAnswer answer;
        peer->on(c.path, answer.envelope());
        c.open();
        // The list as the server has it once the second address is the default.
        peer->replyEnvelope(kGet, QJsonArray{address("1"), address("2", true)});
        // Counts are cleared after open, so the checks below see only what the acts sent, the
        // reload fetch included.
        peer->clearRequests();
        c.act();
        // One request is in flight after the first act and still one after the second, so the
        // repeat is ignored.
        ASSERT_EQ(requestsOnTheirWay(c.path), 1);
        c.act();
        EXPECT_EQ(requestsOnTheirWay(c.path), 1);
        ASSERT_TRUE(support::waitFor([&] { return sent(c.path) == 1; }));
        answer.release();
        // Each poll advances 50 ms, so timed pops, messages and reloads get to run.
        ASSERT_TRUE(support::waitFor([&] {
            advance(0.05);
            return c.done();
        })) << shownList().toStdString();
        EXPECT_EQ(sent(c.path), 1u);
        EXPECT_EQ(requestsOnTheirWay(c.path), 0);
        // Returning to the root and moving three seconds on clears this case's screens and
        // messages before the next case.
        navigation->popToRootViewControllerAnimated(false);
        advance(3);
    }
}

// A picker choice with a null district writes only province and city and leaves the district
// empty. Leaving the region field afterwards does not replace that choice with the default.
TEST_F(AddressScreensTest, ThePickersChoiceFillsTheRegion) {
    auto* form = openForm();
    form->cityPickerView(form->cityPicker(), "台湾省", "台北市", QString());
    EXPECT_EQ(form->provincesTF->text(), "台湾省 台北市");
    EXPECT_EQ(form->quStr(), "");
    form->provincesTF->setFocus();
    form->shippingPersonTF->setFocus();
    clock->flush();
    EXPECT_EQ(form->provincesTF->text(), "台湾省 台北市");
}

} // namespace
