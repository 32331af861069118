#include "kit/core/Money.h"

#include <QVariant>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace kit {

namespace {

constexpr std::int64_t kMaxWholeNumber = Money::kMaxCents / 100;
// Digits in kMaxCents (10^17): a result with more cannot be an amount.
constexpr int kMaxCentDigits = 18;
// Exponents are only counted this far; anything beyond is out of range or zero either way.
constexpr int kExponentCap = 100000;

bool isDigit(QChar ch) {
    return ch >= u'0' && ch <= u'9';
}

qsizetype skipBlanks(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i;
}

std::int64_t digitsValue(const std::string& digits) {
    std::int64_t value = 0;
    for (char d : digits)
        value = value * 10 + (d - '0');
    return value;
}

} // namespace

std::optional<Money> Money::parse(QStringView text) {
    qsizetype i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';

    // The significant digits and the power of ten they are to be multiplied by.
    std::string digits;
    std::int64_t exponent = 0;
    bool sawDigit = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        sawDigit = true;
        if (!digits.empty() || text[i] != u'0')
            digits.push_back(char(text[i].unicode()));
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            sawDigit = true;
            if (!digits.empty() || text[i] != u'0')
                digits.push_back(char(text[i].unicode()));
            --exponent;
        }
    }
    if (!sawDigit)
        return std::nullopt;

    // An exponent counts only when digits follow the 'e'; "5e" reads as 5 and a trailing "e".
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            negativeExponent = text[j++] == u'-';
        if (j < text.size() && isDigit(text[j])) {
            std::int64_t value = 0;
            for (; j < text.size() && isDigit(text[j]); ++j)
                value =
                    std::min<std::int64_t>(kExponentCap, value * 10 + (text[j].unicode() - '0'));
            exponent += negativeExponent ? -value : value;
        }
    }

    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    if (digits.empty())
        return Money();

    // digits x 10^(exponent + 2) cents.
    const Money beyond(negative ? -kMaxCents : kMaxCents);
    const std::int64_t shift = exponent + 2;
    std::int64_t cents = 0;
    if (shift >= 0) {
        if (std::int64_t(digits.size()) + shift > kMaxCentDigits)
            return beyond;
        cents = digitsValue(digits);
        for (std::int64_t k = 0; k < shift; ++k)
            cents *= 10;
    } else {
        const std::int64_t keep = std::int64_t(digits.size()) + shift;
        if (keep > kMaxCentDigits)
            return beyond;
        // The first digit dropped decides the rounding: 5 and above is at least half a cent.
        char firstDropped = '0';
        if (keep >= 0) {
            firstDropped = digits[size_t(keep)];
            cents = digitsValue(digits.substr(0, size_t(keep)));
        }
        if (firstDropped >= '5')
            ++cents;
    }
    return fromCents(negative ? -cents : cents);
}

std::optional<Money> Money::parseJson(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return parse(value.toString());
    case QJsonValue::Double: {
        // Qt keeps integer literals that fit 64 bits as integers.
        const QVariant variant = value.toVariant();
        if (variant.typeId() == QMetaType::LongLong) {
            return Money(
                std::clamp<qlonglong>(variant.toLongLong(), -kMaxWholeNumber, kMaxWholeNumber) *
                100);
        }
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return std::nullopt;
        // The shortest text that reads back as the same double: for a decimal of at most 15
        // significant digits, that is the decimal itself.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        if (result.ec != std::errc())
            return std::nullopt;
        return parse(QString::fromLatin1(buffer, result.ptr - buffer));
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> Money::wholeNumber(QStringView text) {
    qsizetype i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    if (i >= text.size() || !isDigit(text[i]))
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > kMaxWholeNumber)
            return std::nullopt;
    }
    return negative ? -value : value;
}

QString Money::toString() const {
    const std::int64_t magnitude = m_cents < 0 ? -m_cents : m_cents;
    QString text = QString::number(magnitude / 100);
    text += u'.';
    text += QChar(u'0' + int(magnitude % 100 / 10));
    text += QChar(u'0' + int(magnitude % 10));
    if (m_cents < 0)
        text.prepend(u'-');
    return text;
}

Money Money::times(std::int64_t numerator, std::int64_t denominator) const {
    if (denominator == 0)
        return Money();
    __int128 product = __int128(m_cents) * numerator;
    __int128 divisor = denominator;
    if (divisor < 0) {
        divisor = -divisor;
        product = -product;
    }
    const bool negative = product < 0;
    const __int128 magnitude = negative ? -product : product;
    __int128 quotient = magnitude / divisor;
    if ((magnitude % divisor) * 2 >= divisor)
        ++quotient;
    if (quotient > kMaxCents)
        quotient = kMaxCents;
    return Money(std::int64_t(negative ? -quotient : quotient));
}

} // namespace kit
