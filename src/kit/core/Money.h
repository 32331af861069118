#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace kit {

// An amount of money in whole cents. Amounts arrive as text or JSON numbers and are read exactly,
// once: a third decimal and beyond round half away from zero at reading, and from then on sums,
// differences and comparisons are integer arithmetic. Nothing here passes through float or
// double, so 1000000.01 stays 1000000.01 and 0.1 + 0.2 is 0.30.
//
//   kit::Money::fromText(model.amount).toString()            // "%.2f" look, "0.00" for no number
//   if (auto typed = kit::Money::parse(field->text())) ...  // tells "no number" apart from 0
class Money {
public:
    // The largest amount read: 10^15 units (a quadrillion). Larger amounts are no real amount;
    // keeping far below the 64-bit limit lets thousands of them be summed without overflow.
    static constexpr std::int64_t kMaxCents = 100'000'000'000'000'000;

    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) { return Money(clamp(cents)); }

    // The amount at the start of the text, read as the server's numbers are written: blanks, an
    // optional sign, digits with an optional decimal point, an optional exponent ("1e3"); what
    // follows the number is ignored ("12.5 元" reads 12.50). None when the text does not start
    // with a number ("abc", "", ".", "inf"). An amount beyond kMaxCents reads as kMaxCents (or
    // its negative): shown saturated, never as a small number it is not.
    static std::optional<Money> parse(QStringView text);
    // The same, with every text that holds no number read as 0.00.
    static Money fromText(QStringView text) { return parse(text).value_or(Money()); }

    // A JSON amount: a number or a text holding one, saturated as parse() does. None for null, a
    // missing value, true/false, arrays and objects. A number is taken in its shortest decimal
    // form, which for every amount of up to 15 significant digits (every amount up to 10^13 with
    // its cents) is exactly the decimal the server wrote, so nothing is lost on the way through the
    // JSON parser's double.
    static std::optional<Money> parseJson(const QJsonValue& value);
    static Money fromJson(const QJsonValue& value) { return parseJson(value).value_or(Money()); }

    // The leading whole number of an amount text ("100.5" gives 100, " 95元" 95), none when the
    // text does not start with digits; values beyond 10^15 give none.
    static std::optional<std::int64_t> wholeNumber(QStringView text);

    constexpr std::int64_t cents() const { return m_cents; }
    // The whole units, truncated toward zero (100.99 gives 100, -0.5 gives 0).
    constexpr std::int64_t units() const { return m_cents / 100; }
    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isNegative() const { return m_cents < 0; }

    // "%.2f": "1000000.01", "-0.01", "0.00" (never "-0.00").
    QString toString() const;

    // The amount times numerator / denominator, rounded half away from zero to the cent (the
    // share that arrives of a withdrawal: times(95, 100)). A zero denominator gives 0.00.
    Money times(std::int64_t numerator, std::int64_t denominator) const;

    // Sums and differences saturate at kMaxCents instead of overflowing.
    constexpr Money operator+(Money other) const { return Money(clamp(m_cents + other.m_cents)); }
    constexpr Money operator-(Money other) const { return Money(clamp(m_cents - other.m_cents)); }
    constexpr Money operator-() const { return Money(-m_cents); }
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(std::int64_t cents)
        : m_cents(cents) {}
    // Both operands are within kMaxCents, so their sum or difference cannot overflow 64 bits.
    static constexpr std::int64_t clamp(std::int64_t cents) {
        return cents > kMaxCents ? kMaxCents : cents < -kMaxCents ? -kMaxCents : cents;
    }

    std::int64_t m_cents = 0;
};

} // namespace kit
