/*
 * Does unsigned whole-number arithmetic on a fixed array of 32-bit limbs, least significant first,
 * for results that Decimal later reduces to 128 bits. Carries and borrows travel through 64-bit
 * intermediates; divMod leaves one-limb divisors to divSmall, which also gives toDigits its
 * digits. Results must fit the array: a carry out of the top limb is only asserted, and Q_ASSERT
 * is absent from ordinary release builds.
 */
#include "DecimalWide.h"

#include <algorithm>

namespace tarvix::detail {

namespace {

constexpr quint64 Base = quint64(1) << 32;
constexpr quint32 Pow10Chunk = 1000000000u; // 10^9, the largest power of ten in a limb

// Gives 32 for zero, but divMod passes a non-zero top limb, so its shift stays within 0 to 31.
int leadingZeros(quint32 x)
{
    int n = 0;
    for (quint32 bit = 0x80000000u; bit != 0 && (x & bit) == 0; bit >>= 1)
        ++n;
    return n;
}

} // namespace

DecimalWide DecimalWide::fromU64(quint64 value)
{
    DecimalWide w;
    w.m_limbs[0] = quint32(value);
    w.m_limbs[1] = quint32(value >> 32);
    return w;
}

DecimalWide DecimalWide::fromLimbs(const quint32* limbs, int count)
{
    Q_ASSERT(count <= Limbs);
    DecimalWide w;
    std::copy(limbs, limbs + count, w.m_limbs.begin());
    return w;
}

// Zero has no used limbs, so the loops of divSmall and mul then do nothing.
int DecimalWide::usedLimbs() const
{
    int n = Limbs;
    while (n > 0 && m_limbs[n - 1] == 0)
        --n;
    return n;
}

void DecimalWide::mulSmall(quint32 factor)
{
    quint64 carry = 0;
    for (quint32& limb : m_limbs) {
        const quint64 t = quint64(limb) * factor + carry;
        limb = quint32(t);
        carry = t >> 32;
    }
    Q_ASSERT(carry == 0);
}

// Goes in steps of nine digits: an exponent of 20 multiplies by 10^9 twice and then once by 100.
void DecimalWide::mulPow10(int exponent)
{
    Q_ASSERT(exponent >= 0);
    for (; exponent >= 9; exponent -= 9)
        mulSmall(Pow10Chunk);
    quint32 rest = 1;
    for (; exponent > 0; --exponent)
        rest *= 10;
    if (rest != 1)
        mulSmall(rest);
}

void DecimalWide::addSmall(quint32 value)
{
    quint64 carry = value;
    for (int i = 0; i < Limbs && carry != 0; ++i) {
        const quint64 t = quint64(m_limbs[i]) + carry;
        m_limbs[i] = quint32(t);
        carry = t >> 32;
    }
    Q_ASSERT(carry == 0);
}

// Divides in place from the top limb down and returns the remainder. The running rest stays below
// the divisor, so each partial quotient fits a limb: 2^32 by 10 leaves rest 1 from the upper limb,
// then gives 429496729 with remainder 6.
quint32 DecimalWide::divSmall(quint32 divisor)
{
    Q_ASSERT(divisor != 0);
    quint64 rest = 0;
    for (int i = usedLimbs() - 1; i >= 0; --i) {
        const quint64 t = (rest << 32) | m_limbs[i];
        m_limbs[i] = quint32(t / divisor);
        rest = t % divisor;
    }
    return quint32(rest);
}

void DecimalWide::add(const DecimalWide& other)
{
    quint64 carry = 0;
    for (int i = 0; i < Limbs; ++i) {
        const quint64 t = quint64(m_limbs[i]) + other.m_limbs[i] + carry;
        m_limbs[i] = quint32(t);
        carry = t >> 32;
    }
    Q_ASSERT(carry == 0);
}

// Needs other to be no larger than this value, which is why Decimal compares before subtracting. A
// negative limb difference wraps, and its non-zero upper half signals the borrow.
void DecimalWide::sub(const DecimalWide& other)
{
    quint64 borrow = 0;
    for (int i = 0; i < Limbs; ++i) {
        const quint64 t = quint64(m_limbs[i]) - other.m_limbs[i] - borrow;
        m_limbs[i] = quint32(t);
        borrow = (t >> 32) != 0 ? 1 : 0;
    }
    Q_ASSERT(borrow == 0);
}

int DecimalWide::compare(const DecimalWide& a, const DecimalWide& b)
{
    for (int i = Limbs - 1; i >= 0; --i) {
        if (a.m_limbs[i] != b.m_limbs[i])
            return a.m_limbs[i] < b.m_limbs[i] ? -1 : 1;
    }
    return 0;
}

DecimalWide DecimalWide::mul(const DecimalWide& a, const DecimalWide& b)
{
    const int na = a.usedLimbs();
    const int nb = b.usedLimbs();
    Q_ASSERT(na + nb <= Limbs);
    DecimalWide r;
    for (int i = 0; i < na; ++i) {
        quint64 carry = 0;
        for (int j = 0; j < nb; ++j) {
            // The largest product plus both addends is exactly 2^64 - 1, so this sum cannot
            // overflow.
            const quint64 t = quint64(a.m_limbs[i]) * b.m_limbs[j] + r.m_limbs[i + j] + carry;
            r.m_limbs[i + j] = quint32(t);
            carry = t >> 32;
        }
        // No earlier row has reached this limb, so the carry is stored rather than added.
        if (i + nb < Limbs)
            r.m_limbs[i + nb] = quint32(carry);
    }
    return r;
}

// Long division by limbs (Knuth, TAOCP vol. 2, 4.3.1, algorithm D): the divisor is
// normalised so that its top bit is set, which keeps each estimated quotient limb at most
// two above the true one.
void DecimalWide::divMod(const DecimalWide& u, const DecimalWide& v, DecimalWide& quotient, DecimalWide& remainder)
{
    const int n = v.usedLimbs();
    const int m = u.usedLimbs();
    Q_ASSERT(n > 0);
    // The results are cleared before u and v are read, so they must not be the same objects as the
    // operands.
    quotient = DecimalWide();
    remainder = DecimalWide();

    if (m < n) {
        remainder = u;
        return;
    }
    // The estimate below reads the divisor's second limb from the top, so a one-limb divisor needs
    // its own path.
    if (n == 1) {
        quotient = u;
        remainder.m_limbs[0] = quotient.divSmall(v.m_limbs[0]);
        return;
    }

    const int s = leadingZeros(v.m_limbs[n - 1]);
    std::array<quint32, Limbs> vn{};
    std::array<quint32, Limbs + 1> un{};
    // Widening to 64 bits keeps the shift by 32 defined when s is 0; the neighbour then
    // contributes nothing.
    for (int i = n - 1; i > 0; --i)
        vn[i] = quint32((quint64(v.m_limbs[i]) << s) | (quint64(v.m_limbs[i - 1]) >> (32 - s)));
    vn[0] = v.m_limbs[0] << s;
    // The bits shifted out of the dividend's top limb need the extra limb of un.
    un[m] = quint32(quint64(u.m_limbs[m - 1]) >> (32 - s));
    for (int i = m - 1; i > 0; --i)
        un[i] = quint32((quint64(u.m_limbs[i]) << s) | (quint64(u.m_limbs[i - 1]) >> (32 - s)));
    un[0] = u.m_limbs[0] << s;

    for (int j = m - n; j >= 0; --j) {
        const quint64 top = (quint64(un[j + n]) << 32) | un[j + n - 1];
        quint64 qhat = top / vn[n - 1];
        quint64 rhat = top % vn[n - 1];
        // The next lower limbs refine the estimate. Once rhat reaches 2^32 the test can no longer
        // hold, and shifting rhat would overflow, so the loop stops.
        while (qhat >= Base || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
            --qhat;
            rhat += vn[n - 1];
            if (rhat >= Base)
                break;
        }

        // Multiply and subtract qhat * vn from the window of un.
        qint64 borrow = 0;
        qint64 t = 0;
        for (int i = 0; i < n; ++i) {
            const quint64 p = qhat * vn[i];
            t = qint64(un[i + j]) - borrow - qint64(p & 0xFFFFFFFFu);
            un[i + j] = quint32(t);
            // t >> 32 is zero or negative, so subtracting it adds this limb's borrow to the upper
            // half of the product.
            borrow = qint64(p >> 32) - (t >> 32);
        }
        t = qint64(un[j + n]) - borrow;
        un[j + n] = quint32(t);

        quotient.m_limbs[j] = quint32(qhat);
        if (t < 0) {
            // qhat was one too large: add the divisor back.
            quotient.m_limbs[j] -= 1;
            quint64 carry = 0;
            for (int i = 0; i < n; ++i) {
                const quint64 sum = quint64(un[i + j]) + vn[i] + carry;
                un[i + j] = quint32(sum);
                carry = sum >> 32;
            }
            // The carry out of this limb is dropped on purpose: it cancels the borrow that made t
            // negative.
            un[j + n] = quint32(quint64(un[j + n]) + carry);
        }
    }

    // What is left in un is the remainder times 2^s, so it is shifted back by s.
    for (int i = 0; i < n - 1; ++i)
        remainder.m_limbs[i] = quint32((quint64(un[i]) >> s) | (quint64(un[i + 1]) << (32 - s)));
    remainder.m_limbs[n - 1] = un[n - 1] >> s;
}

QString DecimalWide::toDigits() const
{
    if (isZero())
        return QStringLiteral("0");
    DecimalWide rest = *this;
    QString chunks;
    while (!rest.isZero()) {
        // Each chunk yields nine digits, lowest first, with its zeros kept, since zeros inside the
        // number count: 1000000005 gives "500000000" and then "100000000". Only the zeros of the
        // last chunk's upper end are cut before the reversal.
        quint32 chunk = rest.divSmall(Pow10Chunk);
        for (int i = 0; i < 9; ++i) {
            chunks.append(QChar(u'0' + chunk % 10));
            chunk /= 10;
        }
    }
    while (chunks.size() > 1 && chunks.back() == u'0')
        chunks.chop(1);
    std::reverse(chunks.begin(), chunks.end());
    return chunks;
}

} // namespace tarvix::detail
