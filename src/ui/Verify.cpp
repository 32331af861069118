/*
 * Validates phone numbers, national identity numbers and registration fields, and reports each
 * result either as a bool or through a callback that gets pass or fail plus an optional Error with
 * a domain, a numeric code and a message. The bool phone check runs the callback form
 * synchronously and keeps its result. Both identity checks share checkIdNumber, whose three
 * outcomes map to codes 2000 and 2001 or to a pass. The patterns are compiled once, on first use,
 * in function-local statics.
 */
#include "ui/Verify.h"

#include <QRegularExpression>

namespace {

// Only ASCII digits: a number typed with full-width or other script digits is not a phone
// number the server can use.
const QRegularExpression& phonePattern() {
    // Accepts an optional leading 0, then 1, then one of 3, 4, 5, 7 or 8, then nine more digits:
    // 11 or 12 characters in all, anchored at both ends so no surrounding text may match.
    static const QRegularExpression re(QStringLiteral("\\A(?:0?1[34578][0-9]{9})\\z"));
    return re;
}

const QRegularExpression& idPattern() {
    // Built once from parts: six digits opening with an allowed region prefix, then an eight-digit
    // date in 19xx or 20xx whose day is limited by its month (28 for February), then three digits
    // and a final digit or X in either case.
    static const QRegularExpression re = [] {
        const QString region =
            QStringLiteral("(1[1-5]|2[1-3]|3[1-7]|4[1-6]|5[0-4]|6[1-5]|82|[7-9]1)[0-9]{4}");
        const QString ordinaryDate =
            QStringLiteral("(19|20)[0-9]{2}") +
            QStringLiteral(
                "(((0[13578]|1[02])(0[1-9]|[12][0-9]|3[01]))|((0[469]|11)(0[1-9]|[12][0-9]|30))|"
                "(02(0[1-9]|[1][0-9]|2[0-8])))");
        // February 29 passes only in years divisible by four from 1904 to 2096; the two-digit part
        // leaves out 00, so 1900 is refused, and 2000 comes from its own literal.
        const QString leapDay =
            QStringLiteral("(19|20)(0[48]|[2468][048]|[13579][26])") + QStringLiteral("0229");
        const QString millenniumLeapDay = QStringLiteral("20000229");
        const QString date =
            QStringLiteral("((%1)|(%2)|(%3))").arg(ordinaryDate, leapDay, millenniumLeapDay);
        return QRegularExpression(QStringLiteral("\\A(?:") + region + date +
                                  QStringLiteral("[0-9]{3}[0-9Xx])\\z"));
    }();
    return re;
}

} // namespace

Verify::Error Verify::makeError(int code, const QString& message) {
    return Error{kErrorDomain, code, message};
}

bool Verify::verifyPhoneNumber(const QString& text) const {
    bool result = false;
    // The callback form calls back before it returns, so result is already set when it is read.
    verifyPhoneNumber(text, [&](bool passed, const std::optional<Error>&) { result = passed; });
    return result;
}

void Verify::verifyPhoneNumber(const QString& text, const Callback& callBack) const {
    if (!callBack)
        return;
    // The checks run in order and only the first failure is reported: a null text gets 1000, an
    // empty or short one gets 1001, and a text of 11 or more characters that does not match gets
    // 1002.
    if (text.isNull())
        callBack(false, makeError(1000, QStringLiteral("电话号码不能为空")));
    else if (text.size() <= 10)
        callBack(false, makeError(1001, QStringLiteral("电话号码长度不正确")));
    else if (!phonePattern().match(text).hasMatch())
        callBack(false, makeError(1002, QStringLiteral("电话号码格式不对")));
    else
        callBack(true, std::nullopt);
}

Verify::IdResult Verify::checkIdNumber(const QString& text) {
    // Surrounding whitespace is ignored here, unlike in the phone check.
    const QString number = text.trimmed();
    if (number.size() != 18)
        return IdResult::Length;
    // The pattern has already vouched that the first 17 characters are ASCII digits, so the sum
    // below may subtract '0' from each of them.
    if (!idPattern().match(number).hasMatch())
        return IdResult::Format;
    // ISO 7064 MOD 11-2, as the national identity number standard uses it.
    static constexpr int kWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const QString kCheck = QStringLiteral("10X98765432");
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (number.at(i).unicode() - u'0') * kWeights[i];
    // The weighted sum's remainder picks the expected check character: a remainder of 2, for one,
    // expects X, and a lowercase x typed by the user is compared as X.
    return kCheck.at(sum % 11) == number.at(17).toUpper() ? IdResult::Ok : IdResult::Format;
}

bool Verify::verifyIDNumber(const QString& text) const {
    return checkIdNumber(text) == IdResult::Ok;
}

void Verify::verifyIDNumber(const QString& text, const Callback& callBack) const {
    if (!callBack)
        return;
    switch (checkIdNumber(text)) {
    case IdResult::Length:
        callBack(false, makeError(2000, QStringLiteral("身份证长度不对")));
        break;
    case IdResult::Format:
        callBack(false, makeError(2001, QStringLiteral("身份证格式不对")));
        break;
    case IdResult::Ok:
        callBack(true, std::nullopt);
        break;
    }
}

void Verify::verifyLoginInformation(const QVariantMap&, const Callback&) const {}

// Only keys that are present and empty fail, with code 3000 and the message of the first such key
// in the order below; a missing key passes.
void Verify::verifyRegisterInformation(const QVariantMap& information,
                                       const Callback& callBack) const {
    if (!callBack)
        return;
    const std::pair<const char*, QString> checks[] = {
        {"verify_code", QStringLiteral("验证码不能为空")},
        {"password", QStringLiteral("密码不能为空")},
        {"nickName", QStringLiteral("昵称不能为空")},
    };
    for (const auto& [key, message] : checks) {
        const auto it = information.constFind(QString::fromLatin1(key));
        if (it != information.constEnd() && it->toString().isEmpty()) {
            callBack(false, makeError(3000, message));
            return;
        }
    }
    callBack(true, std::nullopt);
}

// True for both a null and an empty text.
bool Verify::verifyBlank(const QString& text) const {
    return text.isEmpty();
}

bool Verify::isBlank(const QString& text) const {
    return verifyBlank(text);
}
