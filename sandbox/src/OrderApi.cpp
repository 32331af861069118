/*
 * Handles a signed-in user's orders, payments, comments and delivery addresses. Each handler gets
 * the store, the request and the DemoUser, and edits that user's JSON arrays and profile in place.
 * A handler that changes anything does its checks first, returns before any change on bad input,
 * and calls store.markChanged() once it is done. Paying an order ties the pieces together: it
 * moves the order from state "0" to "1", takes its balance part off the profile, records the
 * spending, and adds a waiting comment. addComment later turns that waiting comment into a comment
 * of the user and of the merchant.
 */
#include "OrderApi.h"

#include "ApiReply.h"
#include "DemoStore.h"
#include "kit/core/Money.h"

#include <QDateTime>

namespace sandbox {

namespace {

// Uses the store's clock in milliseconds, shown in local time to the second.
QString now(const DemoStore& store) {
    return QDateTime::fromMSecsSinceEpoch(store.now()).toString("yyyy-MM-dd HH:mm:ss");
}

// Takes the record by value and returns it with pic pointing at its merchant's main picture.
QJsonObject withPicture(const ApiRequest& req, QJsonObject record) {
    record.insert(
        "pic",
        req.url(QStringLiteral("/images/mch-%1-0.png").arg(record.value("mchCode").toString())));
    return record;
}

// Returns the first index whose key field equals id as a string, or -1 when none does; every
// caller turns -1 into a not-found answer.
int indexById(const QJsonArray& list, const QString& key, const QString& id) {
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(key).toString() == id)
            return i;
    }
    return -1;
}

// Counts the orders in state "0"; states "0", "1", "0" give 2. It runs after every state change,
// so the unread orderCount stays in step.
void countUnpaid(DemoUser& user) {
    int unpaid = 0;
    for (const QJsonValue& v : user.orders)
        unpaid += v.toObject().value("state").toString() == "0";
    user.unread.insert("orderCount", unpaid);
}

// Pages either comment list, ten per page by default; each item gains its merchant's picture and
// the user's id.
QJsonObject pagedComments(const ApiRequest& req, const DemoUser& user, const QJsonArray& list) {
    int pageNo = 0, pageSize = 0;
    if (auto error = req.readPage(10, &pageNo, &pageSize))
        return *error;
    QJsonArray items;
    const qsizetype first = qsizetype(pageNo - 1) * pageSize;
    for (qsizetype i = first; i < list.size() && i < first + pageSize; ++i) {
        QJsonObject c = withPicture(req, list.at(i).toObject());
        c.insert("userId", user.profile.value("id"));
        items.append(c);
    }
    return ApiReply::pageOf(items, pageNo, pageSize, list.size());
}

// Joins the parts with no separators: province A, city B, zone C and address D give "ABCD". It is
// run after every edit, so the detail follows the parts.
void refreshDetail(QJsonObject& a) {
    a.insert("addressDetail", a.value("province").toString() + a.value("city").toString() +
                                  a.value("zone").toString() + a.value("address").toString());
}

// Sets "1" on the address with this id and "0" on every other one; an id that matches no address
// leaves them all at "0". Writing through v replaces each element in the array.
void makeOnlyDefault(QJsonArray& list, const QString& id) {
    for (auto&& v : list) {
        QJsonObject a = v.toObject();
        a.insert("defaultFlag", a.value("id").toString() == id ? "1" : "0");
        v = a;
    }
}

QJsonObject orders(DemoStore&, const ApiRequest& req, DemoUser& user) {
    int pageNo = 0, pageSize = 0;
    if (auto error = req.readPage(10, &pageNo, &pageSize))
        return *error;
    // Flag 1 lists orders in state "0", flag 2 those in "5", which a cancel sets, and flag 3 every
    // other order, such as paid ones in "1".
    const QString flag = req.value("searchFlag").trimmed();
    if (flag != "1" && flag != "2" && flag != "3")
        return ApiReply::fail(QStringLiteral("参数错误：searchFlag 应为 1、2 或 3"));
    QJsonArray all;
    for (const QJsonValue& v : user.orders) {
        const QString state = v.toObject().value("state").toString();
        const bool wanted = flag == "1"   ? state == "0"
                            : flag == "2" ? state == "5"
                                          : state != "0" && state != "5";
        if (wanted)
            all.append(withPicture(req, v.toObject()));
    }
    // ApiReply::page cuts the filtered list down to the requested page.
    return ApiReply::page(all, pageNo, pageSize);
}

QJsonObject confirmOrder(DemoStore& store, const ApiRequest& req, DemoUser& user) {
    if (const QString key = req.firstMissing({"orderId", "flag"}); !key.isEmpty())
        return ApiReply::missing(key);
    const QString flag = req.value("flag").trimmed();
    if (flag != "true" && flag != "false")
        return ApiReply::fail(QStringLiteral("参数错误：flag 应为 true 或 false"));
    const int i = indexById(user.orders, "orderId", req.value("orderId").trimmed());
    if (i < 0)
        return ApiReply::fail(QStringLiteral("订单不存在"));
    QJsonObject order = user.orders.at(i).toObject();
    // Only an order still in state "0" can be paid or cancelled; code "-2" goes with the refresh
    // message.
    if (order.value("state").toString() != "0")
        return ApiReply::fail(QStringLiteral("订单状态已变更，请刷新"), QStringLiteral("-2"));
    // Cancelling needs no password and moves no money.
    if (flag == "false") {
        order.insert("state", "5");
        user.orders.replace(i, order);
        countUnpaid(user);
        store.markChanged();
        return ApiReply::ok(QJsonValue::Null, QStringLiteral("订单已取消"));
    }
    if (req.value("password").isEmpty())
        return ApiReply::missing("password");
    // Compared ignoring case with the stored passwordDigest, so text that differs only in letter
    // case matches; code "-1" marks a wrong password.
    if (user.passwordDigest.compare(req.value("password"), Qt::CaseInsensitive) != 0)
        return ApiReply::fail(QStringLiteral("密码错误，请重新输入"), QStringLiteral("-1"));
    // What the order takes from the account comes off the withdrawable balance, to the cent.
    const std::optional<kit::Money> fromAccount =
        order.contains("balanceAmount") ? kit::Money::parseJson(order.value("balanceAmount"))
                                        : kit::Money();
    const kit::Money balance = kit::Money::fromJson(user.profile.value("aviableBalance"));
    // An order with no balanceAmount takes a default-constructed Money; one whose balanceAmount
    // cannot be parsed, or is below zero, is refused here.
    if (!fromAccount || fromAccount->cents() < 0)
        return ApiReply::fail(QStringLiteral("订单金额有误，无法支付"));
    // A balance of 100.00 and a balanceAmount of 30.50 pass, and 69.50 is written back below;
    // 130.00 would be refused, with both amounts in the message.
    if (*fromAccount > balance)
        return ApiReply::fail(QStringLiteral("账户余额不足，需扣款%1元，可用余额%2元")
                                  .arg(fromAccount->toString(), balance.toString()));
    user.profile.insert("aviableBalance", (balance - *fromAccount).toString());
    // A paid order moves to state "1" and gets the time of payment, which the records below copy.
    order.insert("state", "1");
    order.insert("tranTime", now(store));
    user.orders.replace(i, order);
    countUnpaid(user);
    // The newest spending comes first; totalConsumeAmount then grows by the order's totalAmount,
    // not only by the part taken from the balance.
    user.consumption.prepend(QJsonObject{{"orderId", order.value("orderId")},
                                         {"totalAmount", order.value("totalAmount")},
                                         {"balanceAmount", order.value("balanceAmount")},
                                         {"cashAmount", order.value("cashAmount")},
                                         {"mchCode", order.value("mchCode")},
                                         {"mchName", order.value("mchName")},
                                         {"tranTime", order.value("tranTime")}});
    user.profile.insert("totalConsumeAmount",
                        (kit::Money::fromJson(user.profile.value("totalConsumeAmount")) +
                         kit::Money::fromJson(order.value("totalAmount")))
                            .toString());
    // The waiting comment gets a fresh "W" id, and addComment looks it up by that id.
    user.waitingComments.prepend(QJsonObject{{"id", store.newId("W")},
                                             {"mchCode", order.value("mchCode")},
                                             {"mchName", order.value("mchName")},
                                             {"consumeTime", order.value("tranTime")}});
    store.markChanged();
    return ApiReply::ok(QJsonValue::Null, QStringLiteral("支付成功"));
}

QJsonObject addComment(DemoStore& store, const ApiRequest& req, DemoUser& user) {
    if (const QString key = req.firstMissing({"id", "content"}); !key.isEmpty())
        return key == "content" ? ApiReply::fail(QStringLiteral("请输入评论内容"))
                                : ApiReply::missing(key);
    const QString content = req.value("content");
    // The length is counted in QString units (UTF-16), so 500 Chinese characters still pass.
    if (content.size() > 500)
        return ApiReply::fail(QStringLiteral("评论内容不能超过500个字"));
    const int i = indexById(user.waitingComments, "id", req.value("id").trimmed());
    if (i < 0)
        return ApiReply::fail(QStringLiteral("该消费已评论或不存在"));
    const QJsonObject waiting = user.waitingComments.at(i).toObject();
    // It is removed before the comment is made, so each consumption can be commented only once; a
    // second try finds no id.
    user.waitingComments.removeAt(i);
    // One "U" id is shared by the user's own comment and the merchant's copy.
    const QString id = store.newId("U");
    const QString createTime = now(store);
    user.comments.prepend(QJsonObject{{"id", id},
                                      {"mchCode", waiting.value("mchCode")},
                                      {"mchName", waiting.value("mchName")},
                                      {"consumeTime", waiting.value("consumeTime")},
                                      {"content", content},
                                      {"createTime", createTime}});
    // The merchant's copy also carries the writer's id and nickname.
    store.addMerchantComment(waiting.value("mchCode").toString(),
                             QJsonObject{{"id", id},
                                         {"mchCode", waiting.value("mchCode")},
                                         {"mchName", waiting.value("mchName")},
                                         {"userId", user.profile.value("id")},
                                         {"userNickName", user.profile.value("nickName")},
                                         {"content", content},
                                         {"consumeTime", waiting.value("consumeTime")},
                                         {"createTime", createTime}});
    store.markChanged();
    return ApiReply::ok(QJsonValue::Null, QStringLiteral("评论提交成功"));
}

// All of the user's addresses, unpaged.
QJsonObject addresses(DemoStore&, const ApiRequest&, DemoUser& user) {
    return ApiReply::ok(user.addresses);
}

QJsonObject addAddress(DemoStore& store, const ApiRequest& req, DemoUser& user) {
    if (const QString key = req.firstMissing({"name", "phone", "address"}); !key.isEmpty())
        return ApiReply::missing(key);
    // At maxAddresses the add is refused before any id is taken.
    if (user.addresses.size() >= OrderApi::maxAddresses)
        return ApiReply::fail(
            QStringLiteral("最多只能添加%1个收货地址").arg(OrderApi::maxAddresses));
    // The first address a user adds becomes the default, whatever defaultFlag says.
    QJsonObject a{{"id", store.newId("A")},
                  {"createTime", now(store)},
                  {"modifyTime", now(store)},
                  {"defaultFlag", user.addresses.isEmpty() ? "1" : "0"}};
    // Each of the seven fields is stored trimmed; the optional ones that were not sent are stored
    // as whatever value() gives for them.
    for (const char* key : {"name", "phone", "province", "city", "zone", "address", "zipCode"})
        a.insert(QLatin1String(key), req.value(QLatin1String(key)).trimmed());
    refreshDetail(a);
    user.addresses.append(a);
    // defaultFlag "1" makes the new address the only default; any other value leaves the current
    // default as it is.
    if (req.value("defaultFlag") == "1")
        makeOnlyDefault(user.addresses, a.value("id").toString());
    store.markChanged();
    return ApiReply::ok(a, QStringLiteral("地址添加成功"));
}

QJsonObject updateAddress(DemoStore& store, const ApiRequest& req, DemoUser& user) {
    if (req.value("id").trimmed().isEmpty())
        return ApiReply::missing("id");
    const int i = indexById(user.addresses, "id", req.value("id").trimmed());
    if (i < 0)
        return ApiReply::fail(QStringLiteral("地址不存在"));
    // The default button sends only the id and the flag: absent fields keep their values.
    QJsonObject a = user.addresses.at(i).toObject();
    for (const char* key : {"name", "phone", "province", "city", "zone", "address", "zipCode"}) {
        if (req.has(QLatin1String(key)))
            a.insert(QLatin1String(key), req.value(QLatin1String(key)).trimmed());
    }
    // The required fields are checked on the merged object, so an update that blanks name, phone
    // or address is refused; nothing is stored, because a is a copy.
    for (const char* key : {"name", "phone", "address"}) {
        if (a.value(QLatin1String(key)).toString().isEmpty())
            return ApiReply::missing(QLatin1String(key));
    }
    a.insert("modifyTime", now(store));
    refreshDetail(a);
    user.addresses.replace(i, a);
    // defaultFlag "1" takes the default from every other address; the address's own defaultFlag is
    // never read from the request, so "0" does not clear it.
    if (req.value("defaultFlag") == "1")
        makeOnlyDefault(user.addresses, a.value("id").toString());
    store.markChanged();
    // Answers with the stored element, which makeOnlyDefault may have just updated.
    return ApiReply::ok(user.addresses.at(i), QStringLiteral("地址修改成功"));
}

QJsonObject deleteAddress(DemoStore& store, const ApiRequest& req, DemoUser& user) {
    const int i = indexById(user.addresses, "id", req.value("id").trimmed());
    if (i < 0)
        return ApiReply::fail(QStringLiteral("地址不存在"));
    const bool wasDefault = user.addresses.at(i).toObject().value("defaultFlag").toString() == "1";
    user.addresses.removeAt(i);
    // Deleting the default hands it to the first remaining address; deleting the last one leaves
    // none.
    if (wasDefault && !user.addresses.isEmpty())
        makeOnlyDefault(user.addresses, user.addresses.first().toObject().value("id").toString());
    store.markChanged();
    return ApiReply::ok(QJsonValue::Null, QStringLiteral("地址删除成功"));
}

// Waiting comments and written comments are paged the same way by pagedComments.
QJsonObject waitingComments(DemoStore&, const ApiRequest& req, DemoUser& user) {
    return pagedComments(req, user, user.waitingComments);
}

QJsonObject userComments(DemoStore&, const ApiRequest& req, DemoUser& user) {
    return pagedComments(req, user, user.comments);
}

} // namespace

void OrderApi::install(ApiRoutes& routes) {
    // Each path is registered through routes.user, whose handlers receive the DemoUser as well as
    // the store and the request.
    routes.user("user/order/get", orders);
    routes.user("user/order/confirm", confirmOrder);
    routes.user("user/comment/userWaitingComments/get", waitingComments);
    routes.user("user/comment/userComments/get", userComments);
    routes.user("user/comment/add", addComment);
    routes.user("user/userInfo/address/get", addresses);
    routes.user("user/userInfo/address/add", addAddress);
    routes.user("user/userInfo/address/update", updateAddress);
    routes.user("user/userInfo/address/delete", deleteAddress);
}

} // namespace sandbox
