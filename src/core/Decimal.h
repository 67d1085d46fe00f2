#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <array>
#include <compare>
#include <concepts>
#include <optional>

class QDebug;

namespace tarvix {

namespace detail {
class DecimalWide;
}

// An exact decimal number for money and quantities: a 128-bit unsigned coefficient, a sign
// and a scale of 0..28 decimals (value = ±coefficient / 10^scale), so about 38 significant
// digits. The scale is part of the value's notation (1.50 prints as "1.50") but not of its
// identity (1.50 == 1.5).
//
// Sums, differences and products are exact; when a result would need more than 28
// decimals, or a coefficient wider than 128 bits, the surplus decimals are rounded half to
// even. A result that still does not fit throws std::overflow_error; a division by zero
// throws std::domain_error; a negative (or, for divide, above 28) number of decimals throws
// std::invalid_argument. Conversions that can fail (text, double, QVariant) return
// std::nullopt instead.
class Decimal {
public:
    enum class Rounding {
        HalfEven,         // ties to the even neighbour (banker's rounding)
        HalfAwayFromZero, // ties away from zero: the usual practice for amounts
        TowardZero,       // cut off the surplus decimals
    };

    static constexpr int MaxScale = 28;

    constexpr Decimal() = default;

    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Decimal(T value) // NOLINT: implicit, so that d * 2 and d == 0 read naturally
    {
        if constexpr (std::is_signed_v<T>) {
            m_negative = value < 0;
            setMagnitude(m_negative ? 0 - quint64(qint64(value)) : quint64(value));
        } else {
            setMagnitude(quint64(value));
        }
    }

    // Optional sign, one or more digits, optionally "." and one or more digits; nothing else
    // (no blanks, exponent, thousands separators or locale notation). Decimals beyond the
    // 28th are rounded half to even. nullopt for any other text or a value out of range.
    static std::optional<Decimal> fromString(QStringView text);
    // Through the shortest text that reads back as the same double, so 0.1 gives exactly
    // 0.1. nullopt for NaN, infinities and values out of range.
    static std::optional<Decimal> fromDouble(double value);
    // A Decimal, an integer, a floating-point number or a text in point notation; nullopt
    // for an invalid or Null variant and for anything else.
    static std::optional<Decimal> fromVariant(const QVariant& value);

    // Point notation without exponent, keeping the scale: "-1.50", "0.05", "12".
    QString toString() const;
    // Point notation without the trailing zeros of the scale: "1.5", "12", "-0.05".
    QString toShortString() const;
    // Exactly `decimals` decimals: rounded by `mode` when there are more, padded with zeros
    // when there are fewer.
    QString toString(int decimals, Rounding mode = Rounding::HalfAwayFromZero) const;
    // The nearest double.
    double toDouble() const;
    // The value as a QVariant holding a Decimal. QVariant::toString() and toDouble() work on
    // it, so it also binds as a query parameter (the SQL drivers take its text).
    QVariant toVariant() const;

    int scale() const { return m_scale; }
    bool isZero() const { return m_limbs == std::array<quint32, 4>{}; }
    // -1, 0 or 1.
    int sign() const { return isZero() ? 0 : (m_negative ? -1 : 1); }

    Decimal operator-() const;
    Decimal abs() const;
    // At most `decimals` decimals; a value with fewer keeps its scale.
    Decimal round(int decimals, Rounding mode) const;
    // The quotient with exactly `decimals` (0..28) decimals, rounded by `mode`.
    Decimal divide(const Decimal& divisor, int decimals, Rounding mode) const;

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // The quotient to the full precision (up to 28 decimals, rounded half to even), without
    // trailing zeros beyond the scale difference of the operands: 1 / 4 = 0.25,
    // 1.50 / 1 = 1.50, 2 / 3 = 0.6666666666666666666666666667.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    Decimal& operator/=(const Decimal& other) { return *this = *this / other; }

    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(const Decimal& a, const Decimal& b) { return compare(a, b) <=> 0; }

    // Equal values (1.5 and 1.50) hash alike.
    friend size_t qHash(const Decimal& value, size_t seed = 0) noexcept { return value.hash(seed); }

private:
    struct Reduction;
    static Decimal fromWide(detail::DecimalWide coefficient, int scale, bool negative, const Reduction& reduction);
    static Decimal quotient(const Decimal& a, const Decimal& b, int workScale, const Reduction& reduction);
    static int compare(const Decimal& a, const Decimal& b);
    size_t hash(size_t seed) const noexcept;
    detail::DecimalWide wide() const;
    void setMagnitude(quint64 magnitude)
    {
        m_limbs = {quint32(magnitude), quint32(magnitude >> 32), 0, 0};
        if (magnitude == 0)
            m_negative = false;
    }

    std::array<quint32, 4> m_limbs{}; // coefficient, least significant limb first
    quint8 m_scale = 0;
    bool m_negative = false;          // never set for zero
};

QDebug operator<<(QDebug debug, const Decimal& value);

} // namespace tarvix

Q_DECLARE_METATYPE(tarvix::Decimal)
