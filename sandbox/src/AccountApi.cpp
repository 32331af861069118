#include "AccountApi.h"

#include "ApiReply.h"
#include "DemoStore.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace sandbox {

namespace {

void announceCode(const DemoStore& store, const QString& phone) {
    // A stand-in for the SMS gateway: whoever runs the sandbox reads the code here.
    QTextStream(stdout) << "sandbox: SMS code " << store.config().smsCode << " sent to " << phone
                        << Qt::endl;
}

} // namespace

bool AccountApi::isMobileNumber(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^1\\d{10}$"));
    return pattern.match(text).hasMatch();
}

bool AccountApi::isSafeKey(const QString& key) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,127}$"));
    return pattern.match(key).hasMatch();
}

void AccountApi::install(ApiRoutes& routes, DemoStore& store) {
    routes.insert("user/login", [&store](const ApiRequest& req) {
        if (const QString key = req.firstMissing({"phone", "password"}); !key.isEmpty())
            return ApiReply::missing(key);
        DemoUser* user = store.user(req.value("phone").trimmed());
        if (!user || user->passwordDigest.compare(req.value("password"), Qt::CaseInsensitive) != 0)
            return ApiReply::fail(QStringLiteral("用户名或密码错误"));
        return ApiReply::ok(store.userObject(*user, store.openSession(user->phone)),
                            QStringLiteral("登录成功"));
    });

    routes.insert("sms/sendCommonCode", [&store](const ApiRequest& req) {
        const QString phone = req.value("phone").trimmed();
        if (!isMobileNumber(phone))
            return ApiReply::fail(QStringLiteral("请输入正确的手机号"));
        if (store.user(phone))
            return ApiReply::fail(QStringLiteral("该手机号已注册"));
        store.codeSent("register", phone);
        announceCode(store, phone);
        return ApiReply::ok(QJsonValue::Null, QStringLiteral("验证码已发送"));
    });
    routes.insert("user/register", [&store](const ApiRequest& req) {
        if (const QString key = req.firstMissing({"phone", "verifyCode", "password"});
            !key.isEmpty())
            return ApiReply::missing(key);
        const QString phone = req.value("phone").trimmed();
        if (!isMobileNumber(phone))
            return ApiReply::fail(QStringLiteral("请输入正确的手机号"));
        if (store.user(phone))
            return ApiReply::fail(QStringLiteral("该手机号已注册"));
        if (!store.takeCode("register", phone, req.value("verifyCode")))
            return ApiReply::fail(QStringLiteral("验证码错误或已失效"));
        store.addUser(phone, req.value("password").toUpper());
        store.save();
        return ApiReply::ok(QJsonValue::Null, QStringLiteral("注册成功"));
    });

    routes.insert("sms/sendForgetPwdCode", [&store](const ApiRequest& req) {
        const QString phone = req.value("phone").trimmed();
        if (!isMobileNumber(phone))
            return ApiReply::fail(QStringLiteral("请输入正确的手机号"));
        if (!store.user(phone))
            return ApiReply::fail(QStringLiteral("该手机号未注册"));
        store.codeSent("reset", phone);
        announceCode(store, phone);
        return ApiReply::ok(QJsonValue::Null, QStringLiteral("验证码已发送"));
    });
    routes.insert("user/findPassword", [&store](const ApiRequest& req) {
        if (const QString key = req.firstMissing({"phone", "verifyCode", "password"});
            !key.isEmpty())
            return ApiReply::missing(key);
        DemoUser* user = store.user(req.value("phone").trimmed());
        if (!user)
            return ApiReply::fail(QStringLiteral("该手机号未注册"));
        if (!store.takeCode("reset", user->phone, req.value("verifyCode")))
            return ApiReply::fail(QStringLiteral("验证码错误或已失效"));
        user->passwordDigest = req.value("password").toUpper();
        store.save();
        return ApiReply::ok(QJsonValue::Null, QStringLiteral("密码重置成功"));
    });
    routes.insert("user/updatePassword", [&store](const ApiRequest& req) {
        DemoUser* user = store.userForToken(req.value("token"));
        if (!user)
            return ApiReply::expired();
        if (const QString key = req.firstMissing({"oldPassword", "newPassword"}); !key.isEmpty())
            return ApiReply::missing(key);
        if (user->passwordDigest.compare(req.value("oldPassword"), Qt::CaseInsensitive) != 0)
            return ApiReply::fail(QStringLiteral("原密码错误"));
        user->passwordDigest = req.value("newPassword").toUpper();
        store.save();
        return ApiReply::ok(QJsonValue::Null, QStringLiteral("密码修改成功"));
    });

    routes.insert("user/userBaseInfo/get", [&store](const ApiRequest& req) {
        DemoUser* user = store.userForToken(req.value("token"));
        if (!user)
            return ApiReply::expired();
        return ApiReply::ok(store.userObject(*user, req.value("token")));
    });
    routes.insert("user/getQiniuToken",
                  [&store](const ApiRequest&) { return ApiReply::ok(store.newUploadToken()); });
    routes.insert("user/userInfo/update", [&store](const ApiRequest& req) {
        DemoUser* user = store.userForToken(req.value("token"));
        if (!user)
            return ApiReply::expired();
        QJsonObject changed;
        if (req.has("avatar")) {
            const QString key = req.value("avatar").trimmed();
            if (!isSafeKey(key) || !QFile::exists(store.filesDir() + '/' + key))
                return ApiReply::fail(QStringLiteral("头像文件不存在，请重新上传"));
            user->profile.insert("avatar", req.url("/files/" + key));
            changed.insert("avatar", user->profile.value("avatar"));
        }
        if (req.has("realName")) {
            const QString name = req.value("realName").trimmed();
            if (name.isEmpty())
                return ApiReply::fail(QStringLiteral("昵称不能为空"));
            if (name.size() > 20)
                return ApiReply::fail(QStringLiteral("昵称不能超过20个字"));
            user->profile.insert("nickName", name);
            changed.insert("nickName", name);
        }
        if (changed.isEmpty())
            return ApiReply::fail(QStringLiteral("没有要修改的内容"));
        store.save();
        return ApiReply::ok(changed, QStringLiteral("修改成功"));
    });

    routes.insert("user/recomendInfo/get", [&store](const ApiRequest& req) {
        DemoUser* user = store.userForToken(req.value("token"));
        if (!user)
            return ApiReply::expired();
        return ApiReply::ok(QJsonObject{
            {"url", req.url("/html5/invite.html?inviter=" + user->profile.value("id").toString())},
            {"title", QStringLiteral("加入科维兰，消费返现赚收益")}});
    });
    routes.insert("user/recommendProfit/mch/get", [&store](const ApiRequest& req) {
        DemoUser* user = store.userForToken(req.value("token"));
        if (!user)
            return ApiReply::expired();
        return ApiReply::ok(user->recommendMerchants);
    });
    routes.insert("user/recommendProfit/get", [&store](const ApiRequest& req) {
        DemoUser* user = store.userForToken(req.value("token"));
        if (!user)
            return ApiReply::expired();
        int pageNo = 0, pageSize = 0;
        if (auto error = req.readPage(20, &pageNo, &pageSize))
            return *error;
        const QString target = req.value("targetMchCode").trimmed();
        QJsonArray all;
        double total = 0;
        for (const QJsonValue& v : user->profits) {
            const QJsonObject p = v.toObject();
            if (!target.isEmpty() && p.value("mchCode").toString() != target)
                continue;
            total += p.value("tranAmount").toString().toDouble();
            all.append(p);
        }
        const QString sum = QString::number(total, 'f', 2);
        for (auto&& v : all) {
            QJsonObject p = v.toObject();
            p.insert("totalqueryAmount", sum);
            v = p;
        }
        return ApiReply::page(all, pageNo, pageSize, QJsonObject{{"totalqueryAmount", sum}});
    });

    routes.insert("user/message/get", [&store](const ApiRequest& req) {
        DemoUser* user = store.userForToken(req.value("token"));
        if (!user)
            return ApiReply::expired();
        int pageNo = 0, pageSize = 0;
        if (auto error = req.readPage(20, &pageNo, &pageSize))
            return *error;
        return ApiReply::page(user->messages, pageNo, pageSize);
    });
}

} // namespace sandbox
