/*
 * The sandbox's account routes. Each handler checks the form fields of an ApiRequest in a fixed
 * order, reads or changes the DemoStore, and answers through ApiReply's envelope, calling
 * markChanged after any change to an account. Registration and password reset share sendCode and
 * checkCode under the purposes "register" and "reset". install binds each path: open routes take
 * only the store and request, user routes also receive the account.
 */
#include "AccountApi.h"

#include "ApiReply.h"
#include "DemoStore.h"
#include "kit/core/Money.h"

#include <QFile>
#include <QRegularExpression>

namespace sandbox {

namespace {

QJsonObject tooManyWrongPasswords(int seconds) {
    return ApiReply::fail(QStringLiteral("密码错误次数过多，请%1秒后再试").arg(seconds));
}

// An unknown phone and a wrong password get the same refusal, so the reply does not tell whether
// the phone is registered.
QJsonObject login(DemoStore& store, const ApiRequest& req) {
    if (const QString key = req.firstMissing({"phone", "password"}); !key.isEmpty())
        return ApiReply::missing(key);
    DemoUser* user = store.user(req.value("phone").trimmed());
    if (!user)
        return ApiReply::fail(QStringLiteral("用户名或密码错误"));
    // While the account waits, no password is tried: a guess then tells nothing.
    if (const int wait = store.passwords().wait(user->phone))
        return tooManyWrongPasswords(wait);
    // Digests are stored upper-cased and compared ignoring case, so a digest sent in either case
    // matches.
    if (user->passwordDigest.compare(req.value("password"), Qt::CaseInsensitive) != 0) {
        // A nonzero wait from wrong() is reported as a lockout with its seconds; otherwise this is
        // an ordinary failed attempt.
        if (const int wait = store.passwords().wrong(user->phone))
            return tooManyWrongPasswords(wait);
        return ApiReply::fail(QStringLiteral("用户名或密码错误"));
    }
    // A correct password goes through right() before the session is opened.
    store.passwords().right(user->phone);
    return ApiReply::ok(store.userObject(*user, store.openSession(user->phone)),
                        QStringLiteral("登录成功"));
}

QJsonObject sendRegisterCode(DemoStore& store, const ApiRequest& req) {
    const QString phone = req.value("phone").trimmed();
    if (!AccountApi::isMobileNumber(phone))
        return ApiReply::fail(QStringLiteral("请输入正确的手机号"));
    if (store.user(phone))
        return ApiReply::fail(QStringLiteral("该手机号已注册"));
    return AccountApi::sendCode(store, "register", phone);
}

QJsonObject registerUser(DemoStore& store, const ApiRequest& req) {
    if (const QString key = req.firstMissing({"phone", "verifyCode", "password"}); !key.isEmpty())
        return ApiReply::missing(key);
    const QString phone = req.value("phone").trimmed();
    if (!AccountApi::isMobileNumber(phone))
        return ApiReply::fail(QStringLiteral("请输入正确的手机号"));
    // All the cheap checks come before checkCode. A request refused for its fields or phone
    // therefore never reaches the code that was sent.
    if (store.user(phone))
        return ApiReply::fail(QStringLiteral("该手机号已注册"));
    if (auto refused = AccountApi::checkCode(store, "register", phone, req.value("verifyCode")))
        return *refused;
    store.addUser(phone, req.value("password").toUpper());
    store.markChanged();
    return ApiReply::ok(QJsonValue::Null, QStringLiteral("注册成功"));
}

QJsonObject sendResetCode(DemoStore& store, const ApiRequest& req) {
    const QString phone = req.value("phone").trimmed();
    if (!AccountApi::isMobileNumber(phone))
        return ApiReply::fail(QStringLiteral("请输入正确的手机号"));
    if (!store.user(phone))
        return ApiReply::fail(QStringLiteral("该手机号未注册"));
    return AccountApi::sendCode(store, "reset", phone);
}

QJsonObject resetPassword(DemoStore& store, const ApiRequest& req) {
    if (const QString key = req.firstMissing({"phone", "verifyCode", "password"}); !key.isEmpty())
        return ApiReply::missing(key);
    DemoUser* user = store.user(req.value("phone").trimmed());
    if (!user)
        return ApiReply::fail(QStringLiteral("该手机号未注册"));
    // The code is checked against the stored phone, not the raw field, so surrounding spaces in
    // the request do not matter.
    if (auto refused = AccountApi::checkCode(store, "reset", user->phone, req.value("verifyCode")))
        return *refused;
    user->passwordDigest = req.value("password").toUpper();
    // Whoever reset the password may not be the one who was signed in: every session ends.
    store.endSessions(user->phone);
    store.markChanged();
    return ApiReply::ok(QJsonValue::Null, QStringLiteral("密码重置成功"));
}

QJsonObject changePassword(DemoStore& store, const ApiRequest& req, DemoUser& user) {
    if (const QString key = req.firstMissing({"oldPassword", "newPassword"}); !key.isEmpty())
        return ApiReply::missing(key);
    if (user.passwordDigest.compare(req.value("oldPassword"), Qt::CaseInsensitive) != 0)
        return ApiReply::fail(QStringLiteral("原密码错误"));
    user.passwordDigest = req.value("newPassword").toUpper();
    // The app goes on with the session that changed it; the others end.
    store.endSessions(user.phone, req.value("token"));
    store.markChanged();
    return ApiReply::ok(QJsonValue::Null, QStringLiteral("密码修改成功"));
}

QJsonObject profile(DemoStore& store, const ApiRequest& req, DemoUser& user) {
    return ApiReply::ok(store.userObject(user, req.value("token")));
}

QJsonObject uploadToken(DemoStore& store, const ApiRequest&) {
    return ApiReply::ok(store.newUploadToken());
}

QJsonObject updateProfile(DemoStore& store, const ApiRequest& req, DemoUser& user) {
    QJsonObject changed;
    // The avatar key is checked by isSafeKey before it is joined to filesDir. With no "/" and no
    // leading dot allowed, the path names a file directly inside that directory.
    if (req.has("avatar")) {
        const QString key = req.value("avatar").trimmed();
        if (!AccountApi::isSafeKey(key) || !QFile::exists(store.filesDir() + '/' + key))
            return ApiReply::fail(QStringLiteral("头像文件不存在，请重新上传"));
        user.profile.insert("avatar", req.url("/files/" + key));
        changed.insert("avatar", user.profile.value("avatar"));
    }
    if (req.has("realName")) {
        const QString name = req.value("realName").trimmed();
        if (name.isEmpty())
            return ApiReply::fail(QStringLiteral("昵称不能为空"));
        // Size counts UTF-16 units, so 21 characters are refused while 20 pass.
        if (name.size() > 20)
            return ApiReply::fail(QStringLiteral("昵称不能超过20个字"));
        user.profile.insert("nickName", name);
        changed.insert("nickName", name);
    }
    // Neither field present means nothing to change, and the request is refused.
    if (changed.isEmpty())
        return ApiReply::fail(QStringLiteral("没有要修改的内容"));
    store.markChanged();
    return ApiReply::ok(changed, QStringLiteral("修改成功"));
}

QJsonObject invitation(DemoStore&, const ApiRequest& req, DemoUser& user) {
    return ApiReply::ok(QJsonObject{
        {"url", req.url("/html5/invite.html?inviter=" + user.profile.value("id").toString())},
        {"title", QStringLiteral("加入科维兰，消费返现赚收益")}});
}

QJsonObject invitedMerchants(DemoStore&, const ApiRequest&, DemoUser& user) {
    return ApiReply::ok(user.recommendMerchants);
}

QJsonObject invitationProfits(DemoStore&, const ApiRequest& req, DemoUser& user) {
    int pageNo = 0, pageSize = 0;
    if (auto error = req.readPage(20, &pageNo, &pageSize))
        return *error;
    // A blank targetMchCode keeps every profit; otherwise only profits of that merchant code are
    // kept.
    const QString target = req.value("targetMchCode").trimmed();
    QJsonArray all;
    kit::Money total;
    for (const QJsonValue& v : user.profits) {
        const QJsonObject p = v.toObject();
        if (!target.isEmpty() && p.value("mchCode").toString() != target)
            continue;
        // The total covers every kept profit, not only the page returned.
        total += kit::Money::fromJson(p.value("tranAmount"));
        all.append(p);
    }
    const QString sum = total.toString();
    // auto&& binds QJsonArray's reference proxy, so assigning v writes the entry back into all.
    for (auto&& v : all) {
        QJsonObject p = v.toObject();
        p.insert("totalqueryAmount", sum);
        v = p;
    }
    return ApiReply::page(all, pageNo, pageSize, QJsonObject{{"totalqueryAmount", sum}});
}

QJsonObject messages(DemoStore& store, const ApiRequest& req, DemoUser& user) {
    int pageNo = 0, pageSize = 0;
    if (auto error = req.readPage(20, &pageNo, &pageSize))
        return *error;
    // The read count is cleared before the page is cut, whatever the page holds.
    AccountApi::markRead(store, user, pageNo, "messageCount");
    return ApiReply::page(user.messages, pageNo, pageSize);
}

} // namespace

// waitBeforeSending returns the seconds still to wait, or zero when a new code may go out. Only
// then is the sending recorded and the code announced.
QJsonObject AccountApi::sendCode(DemoStore& store, const QString& purpose, const QString& phone) {
    // The code sent last still holds: the app counts down the same minute before it asks again.
    if (const int wait = store.codes().waitBeforeSending(purpose, phone))
        return ApiReply::fail(QStringLiteral("验证码已发送，请%1秒后再获取").arg(wait));
    store.codes().sent(purpose, phone);
    // A stand-in for the SMS gateway: whoever runs the sandbox reads the code here.
    store.announce(
        QStringLiteral("sandbox: SMS code %1 sent to %2").arg(store.config().smsCode, phone));
    return ApiReply::ok(QJsonValue::Null, QStringLiteral("验证码已发送"));
}

std::optional<QJsonObject> AccountApi::checkCode(DemoStore& store, const QString& purpose,
                                                 const QString& phone, const QString& code) {
    // Missing, and any value not listed, ends at the generic refusal after the switch.
    switch (store.codes().take(purpose, phone, code)) {
    case SmsCodes::Check::Taken:
        return std::nullopt;
    case SmsCodes::Check::Wrong:
        return ApiReply::fail(QStringLiteral("验证码错误，请重新输入"));
    case SmsCodes::Check::UsedUp:
        return ApiReply::fail(QStringLiteral("验证码错误次数过多，请重新获取"));
    case SmsCodes::Check::Missing:
        break;
    }
    return ApiReply::fail(QStringLiteral("验证码错误或已失效"));
}

void AccountApi::markRead(DemoStore& store, DemoUser& user, int pageNo, const char* count) {
    // The first page is what the list shows first: the customer has seen what was new.
    if (pageNo != 1 || user.unread.value(QLatin1String(count)).toInt() == 0)
        return;
    user.unread.insert(QLatin1String(count), 0);
    store.markChanged();
}

bool AccountApi::isMobileNumber(const QString& text) {
    // Exactly 11 characters: a leading 1 followed by ten digits.
    static const QRegularExpression pattern(QStringLiteral("^1\\d{10}$"));
    return pattern.match(text).hasMatch();
}

bool AccountApi::isSafeKey(const QString& key) {
    // A first character that is not a dot, then up to 127 more. For example, "a.png" passes, while
    // ".env" and "../x" fail.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,127}$"));
    return pattern.match(key).hasMatch();
}

// Handlers registered with user() take the account as a third argument; those registered with
// open() take only the store and request.
void AccountApi::install(ApiRoutes& routes) {
    routes.open("user/login", login);
    routes.open("sms/sendCommonCode", sendRegisterCode);
    routes.open("user/register", registerUser);
    routes.open("sms/sendForgetPwdCode", sendResetCode);
    routes.open("user/findPassword", resetPassword);
    routes.user("user/updatePassword", changePassword);
    routes.user("user/userBaseInfo/get", profile);
    routes.open("user/getQiniuToken", uploadToken);
    routes.user("user/userInfo/update", updateProfile);
    routes.user("user/recomendInfo/get", invitation);
    routes.user("user/recommendProfit/mch/get", invitedMerchants);
    routes.user("user/recommendProfit/get", invitationProfits);
    routes.user("user/message/get", messages);
}

} // namespace sandbox
