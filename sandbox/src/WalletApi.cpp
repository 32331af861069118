/*
 * Registers six user routes for the wallet: paged feedback, consumption and withdrawal records, a
 * withdrawal SMS code, the withdrawal itself and binding a bank card. Each handler checks the
 * request and changes the user's profile and record lists in place, calling store.markChanged()
 * after a change. Refusals return as ApiReply::fail messages. A withdrawal needs bindingFlag "1",
 * which bindBankCard sets.
 */
#include "WalletApi.h"

#include "AccountApi.h"
#include "ApiReply.h"
#include "DemoStore.h"

#include "kit/core/Money.h"

#include <QDateTime>
#include <QRegularExpression>

namespace sandbox {

namespace {

QJsonObject records(const ApiRequest& req, const QJsonArray& list, bool withPictures) {
    int pageNo = 0, pageSize = 0;
    if (auto error = req.readPage(10, &pageNo, &pageSize))
        return *error;
    QJsonArray items;
    // With pageNo 2 and pageSize 10, items 10 to 19 are taken. A page past the end gives an empty
    // list, while the full list size is still reported as the total.
    const qsizetype first = qsizetype(pageNo - 1) * pageSize;
    for (qsizetype i = first; i < list.size() && i < first + pageSize; ++i) {
        QJsonObject r = list.at(i).toObject();
        // Consumption records get a "pic" URL built from their mchCode: "M1" gives
        // /images/mch-M1-0.png, passed through req.url.
        if (withPictures)
            r.insert(
                "pic",
                req.url(QStringLiteral("/images/mch-%1-0.png").arg(r.value("mchCode").toString())));
        items.append(r);
    }
    return ApiReply::pageOf(items, pageNo, pageSize, list.size());
}

QJsonObject feedbackRecords(DemoStore& store, const ApiRequest& req, DemoUser& user) {
    int pageNo = 0, pageSize = 0;
    // The page is read here too, so its number can be handed to markRead with the counter's name;
    // records() reads it again.
    if (auto error = req.readPage(10, &pageNo, &pageSize))
        return *error;
    AccountApi::markRead(store, user, pageNo, "feedbackCount");
    return records(req, user.feedback, false);
}

QJsonObject consumptionRecords(DemoStore&, const ApiRequest& req, DemoUser& user) {
    return records(req, user.consumption, true);
}

QJsonObject withdrawalRecords(DemoStore& store, const ApiRequest& req, DemoUser& user) {
    int pageNo = 0, pageSize = 0;
    if (auto error = req.readPage(10, &pageNo, &pageSize))
        return *error;
    AccountApi::markRead(store, user, pageNo, "withdrawCount");
    return records(req, user.withdrawals, false);
}

// No code is sent until a card is bound. The code is sent for the "withdraw" purpose that
// withdraw() checks.
QJsonObject sendWithdrawalCode(DemoStore& store, const ApiRequest&, DemoUser& user) {
    if (user.profile.value("bindingFlag").toString() != "1")
        return ApiReply::fail(QStringLiteral("请先绑定银行卡"));
    return AccountApi::sendCode(store, "withdraw", user.phone);
}

QJsonObject withdraw(DemoStore& store, const ApiRequest& req, DemoUser& user) {
    if (const QString key = req.firstMissing({"verifyCode", "withdrawAmount"}); !key.isEmpty())
        return ApiReply::missing(key);
    if (user.profile.value("bindingFlag").toString() != "1")
        return ApiReply::fail(QStringLiteral("请先绑定银行卡"));
    // Cents, exactly: a balance stays what it is after any number of withdrawals. An amount in
    // any other form than the app writes (no sign, no leading zero, at most two decimals) is
    // refused, never rounded into one the rules would take.
    static const QRegularExpression decimal(QStringLiteral("^(0|[1-9]\\d{0,11})(\\.\\d{1,2})?$"));
    // The amount is checked in order: form, positive, a multiple of 10 units (1000 cents), 100 to
    // 1000 units, within the balance. "150" is 15000 cents and passes, "105" and "100.50" fail the
    // multiple, and "1010" fails the range.
    const QString typed = req.value("withdrawAmount").trimmed();
    const std::optional<kit::Money> amount =
        decimal.match(typed).hasMatch() ? kit::Money::parse(typed) : std::nullopt;
    if (!amount || amount->cents() <= 0)
        return ApiReply::fail(QStringLiteral("请输入正确的提现金额"));
    if (amount->cents() % 1000 != 0)
        return ApiReply::fail(QStringLiteral("您的提现金额必须是10的整数倍"));
    if (amount->units() < 100 || amount->units() > 1000)
        return ApiReply::fail(QStringLiteral("您的提现金额不能小于100，并且不能超过1000"));
    // The balance is read from the profile's "aviableBalance" and written back as text after the
    // withdrawal.
    const kit::Money balance = kit::Money::fromJson(user.profile.value("aviableBalance"));
    if (*amount > balance)
        return ApiReply::fail(QStringLiteral("您的可提现余额不足，请重新输入"));
    // The SMS code is checked last, only once the amount has passed every other check.
    if (auto refused =
            AccountApi::checkCode(store, "withdraw", user.phone, req.value("verifyCode")))
        return *refused;
    user.profile.insert("aviableBalance", (balance - *amount).toString());
    // prepend keeps the newest withdrawal first in the list, and its "state" starts as "0".
    user.withdrawals.prepend(
        QJsonObject{{"id", store.newId("T")},
                    {"withdrawAmout", amount->toString()},
                    {"successTime",
                     QDateTime::fromMSecsSinceEpoch(store.now()).toString("yyyy-MM-dd HH:mm:ss")},
                    {"state", "0"}});
    store.markChanged();
    return ApiReply::ok(QJsonObject{{"aviableBalance", user.profile.value("aviableBalance")}},
                        QStringLiteral("提现申请已提交"));
}

QJsonObject bindBankCard(DemoStore& store, const ApiRequest& req, DemoUser& user) {
    if (const QString key = req.firstMissing(
            {"bankId", "bankAccount", "realName", "bankPhone", "bankAccountPro", "identity"});
        !key.isEmpty())
        return ApiReply::missing(key);
    QString account = req.value("bankAccount");
    // Whitespace is dropped before the 12-to-19-digit check, so "1234 5678 9012 3456" is kept as
    // 16 digits.
    account.remove(QRegularExpression(QStringLiteral("\\s")));
    static const QRegularExpression cardPattern(QStringLiteral("^\\d{12,19}$"));
    if (!cardPattern.match(account).hasMatch())
        return ApiReply::fail(QStringLiteral("请输入正确的银行卡号"));
    if (!AccountApi::isMobileNumber(req.value("bankPhone").trimmed()))
        return ApiReply::fail(QStringLiteral("请输入正确的手机号"));
    // An identity number is 15 digits, or 17 digits followed by a digit or an X in either case.
    static const QRegularExpression idPattern(QStringLiteral("^(\\d{15}|\\d{17}[\\dXx])$"));
    if (!idPattern.match(req.value("identity").trimmed()).hasMatch())
        return ApiReply::fail(QStringLiteral("请输入正确的身份证号"));
    // Binding overwrites any earlier card and stores the card number without whitespace.
    user.profile.insert("bindingFlag", "1");
    user.profile.insert("bankAccount", account);
    user.profile.insert("bankAccountRealName", req.value("realName").trimmed());
    user.profile.insert("bankId", req.value("bankId").trimmed());
    user.profile.insert("bankAccountPro", req.value("bankAccountPro").trimmed());
    store.markChanged();
    return ApiReply::ok(QJsonValue::Null, QStringLiteral("绑定成功"));
}

} // namespace

void WalletApi::install(ApiRoutes& routes) {
    routes.user("user/wallet/feedback/get", feedbackRecords);
    routes.user("user/wallet/consumRecord/get", consumptionRecords);
    routes.user("user/wallet/withdraw/get", withdrawalRecords);
    routes.user("user/withdraw/sendVerifyCode", sendWithdrawalCode);
    routes.user("user/withdraw/add", withdraw);
    routes.user("user/withdraw/bindBankcard/add", bindBankCard);
}

} // namespace sandbox
