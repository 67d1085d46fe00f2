#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace tarvix::detail {

// A 384-bit unsigned integer in 32-bit limbs (least significant first): the working width
// of Decimal's arithmetic. It holds every intermediate that Decimal forms (a 128-bit
// coefficient times 10^57 at most), so its operations do not check for overflow beyond
// assertions. Plain 32/64-bit arithmetic only, so every compiler builds it the same way.
class DecimalWide {
public:
    static constexpr int Limbs = 12;

    DecimalWide() = default;
    static DecimalWide fromU64(quint64 value);
    static DecimalWide fromLimbs(const quint32* limbs, int count);

    quint32 limb(int i) const { return m_limbs[i]; }
    bool isZero() const { return usedLimbs() == 0; }
    bool isOdd() const { return (m_limbs[0] & 1u) != 0; }
    // Number of limbs up to the highest non-zero one.
    int usedLimbs() const;
    bool fitsIn(int limbs) const { return usedLimbs() <= limbs; }

    void mulSmall(quint32 factor);
    void mulPow10(int exponent);
    void addSmall(quint32 value);
    // Divides in place and returns the remainder.
    quint32 divSmall(quint32 divisor);

    void add(const DecimalWide& other);
    // Requires *this >= other.
    void sub(const DecimalWide& other);
    static int compare(const DecimalWide& a, const DecimalWide& b);
    // Requires a.usedLimbs() + b.usedLimbs() <= Limbs.
    static DecimalWide mul(const DecimalWide& a, const DecimalWide& b);
    // Quotient and remainder of u / v; v must not be zero.
    static void divMod(const DecimalWide& u, const DecimalWide& v, DecimalWide& quotient, DecimalWide& remainder);

    // Decimal digits, without sign or leading zeros ("0" for zero).
    QString toDigits() const;

private:
    std::array<quint32, Limbs> m_limbs{};
};

} // namespace tarvix::detail
