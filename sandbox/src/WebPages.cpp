/*
 * Builds the HTML pages as strings. page() wraps a title and a body in one shared document with
 * inline styles, and the public functions fill it with fixed Chinese text or, for a news item,
 * with escaped fields of its JSON object. fixedPage() matches whole paths exactly and gives
 * nothing for any other path.
 */
#include "WebPages.h"

namespace sandbox {

namespace {

// The title is escaped here and appears twice, as <title> and <h1>. The body goes in as given, so
// callers must escape anything they did not write. The two-argument arg() fills %1 and %2 in one
// pass, so a % sign inside the title or body is never replaced again.
QString page(const QString& title, const QString& body) {
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
               "<title>%1</title><style>body{font-family:sans-serif;color:#5a5a5a;margin:16px;"
               "line-height:1.6}h1{font-size:20px;color:#f6694a}h2{font-size:16px}"
               "li{margin:4px 0}</style></head><body><h1>%1</h1>%2</body></html>\n")
        .arg(WebPages::escape(title), body);
}

} // namespace

// Escapes <, >, & and the double quote, which covers both text and a quoted attribute such as the
// cover's src.
QString WebPages::escape(const QString& text) {
    return text.toHtmlEscaped();
}

std::optional<QString> WebPages::fixedPage(const QString& path) {
    if (path == "/html5/forapp/xy_user.html")
        return page(
            QStringLiteral("科维兰用户协议"),
            QStringLiteral(
                "<p>欢迎使用科维兰。注册即表示您同意本协议。</p>"
                "<h2>一、账户</h2><p>每位用户只能使用一个手机号注册一个账户，请妥善保管登录密码。</"
                "p>"
                "<h2>二、返现</h2><p>在合作商家消费并确认订单后，返现按平台规则计入您的钱包。</p>"
                "<h2>三、隐私</"
                "h2><p>我们仅为提供服务收集必要的信息，不会向第三方出售您的个人信息。</p>"));
    if (path == "/html5/forapp/introduce-notice.html")
        return page(QStringLiteral("邀请规则说明"),
                    QStringLiteral("<ol><li>邀请商家加入科维兰，商家审核通过后与您绑定。</li>"
                                   "<li>您可获得被邀请商家营业额的1%作为收益。</li>"
                                   "<li>收益每日结算，可在“我的邀请”中查看明细。</li></ol>"));
    if (path == "/html5/forapp/getMoney-roler.html")
        return page(QStringLiteral("返现规则"),
                    QStringLiteral("<ol><li>在合作商家消费并确认支付后产生返现。</li>"
                                   "<li>返现按消费金额的比例每日发放到账户余额。</li>"
                                   "<li>待返现金额可在钱包页面查看。</li></ol>"));
    if (path == "/html5/forapp/getMoney-notice.html")
        return page(
            QStringLiteral("提现说明"),
            QStringLiteral("<ol><li>提现金额须为10的整数倍，单笔不少于100元、不超过1000元。</li>"
                           "<li>提现需绑定本人银行卡，并通过短信验证码确认。</li>"
                           "<li>审核通过后1-3个工作日到账。</li>"
                           "<li>重庆地区用户实际到账金额为提现金额的95%。</li></ol>"));
    return std::nullopt;
}

QString WebPages::activityList() {
    return page(
        QStringLiteral("活动详情"),
        QStringLiteral("<ul><li><b>消费返现季</b>：活动期间在合作商家消费，返现比例翻倍。</li>"
                       "<li><b>邀请有礼</b>：每成功邀请一家商家，额外奖励50积分。</li>"
                       "<li><b>新用户专享</b>：注册后首笔消费返现最高20元。</li></ul>"));
}

// The article body stays one paragraph, and its line breaks are not turned into tags.
QString WebPages::newsPage(const QJsonObject& news, const QString& coverUrl) {
    return page(
        news.value("title").toString(),
        QStringLiteral(
            "<p style=\"color:#7d8790\">%1</p><p><img src=\"%2\" width=\"100%\"></p><p>%3</p>")
            .arg(escape(news.value("createTime").toString()), escape(coverUrl),
                 escape(news.value("body").toString())));
}

QString WebPages::invitePage() {
    return page(
        QStringLiteral("加入科维兰"),
        QStringLiteral("<p>您的好友邀请您成为科维兰合作商家：顾客消费即返现，帮您带来更多客流。</p>"
                       "<p>联系客服：400-000-0000</p>"));
}

} // namespace sandbox
