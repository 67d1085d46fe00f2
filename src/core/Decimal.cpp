#include "Decimal.h"

#include "DecimalWide.h"

#include <QDebug>
#include <QHashFunctions>

#include <algorithm>
#include <charconv>
#include <limits>
#include <concepts>
#include <string_view>
#include <cmath>
#include <stdexcept>

namespace tarvix {

using detail::DecimalWide;

namespace {

constexpr int CoefficientLimbs = 4;
constexpr int MaxIntegerDigits = 39; // 2^128 has 39 digits

bool roundsUp(Decimal::Rounding mode, int droppedDigit, bool stickyBelow, bool odd)
{
    switch (mode) {
    case Decimal::Rounding::TowardZero:
        return false;
    case Decimal::Rounding::HalfAwayFromZero:
        return droppedDigit >= 5;
    case Decimal::Rounding::HalfEven:
        return droppedDigit > 5 || (droppedDigit == 5 && (stickyBelow || odd));
    }
    return false;
}

void registerConverters()
{
    static const bool done = [] {
        QMetaType::registerConverter<Decimal, QString>([](const Decimal& d) { return d.toString(); });
        QMetaType::registerConverter<Decimal, double>([](const Decimal& d) { return d.toDouble(); });
        // To whole numbers as from a double: rounded half away from zero; a number beyond
        // their range does not convert.
        const auto whole = [](auto zero) {
            using Whole = decltype(zero);
            return [](const void* from, void* to) {
                bool ok = false;
                const qlonglong n = static_cast<const Decimal*>(from)->toString(0).toLongLong(&ok);
                if (!ok || n < std::numeric_limits<Whole>::min() || n > std::numeric_limits<Whole>::max())
                    return false;
                *static_cast<Whole*>(to) = Whole(n);
                return true;
            };
        };
        QMetaType::registerConverterFunction(whole(qlonglong()), QMetaType::fromType<Decimal>(),
                                             QMetaType::fromType<qlonglong>());
        QMetaType::registerConverterFunction(whole(int()), QMetaType::fromType<Decimal>(), QMetaType::fromType<int>());
        QMetaType::registerConverter<Decimal, bool>([](const Decimal& d) { return !d.isZero(); });
        return true;
    }();
    Q_UNUSED(done);
}

// Any program that uses Decimal links this file, so the converters are in place before
// anyone wraps a Decimal in a QVariant.
[[maybe_unused]] const bool convertersRegistered = (registerConverters(), true);

// The shortest digits that read back as the same binary number, written in point notation:
// 1e23 is "100000000000000000000000", not the double's exact value 99999999999999991611392.
template <std::floating_point F>
std::optional<Decimal> fromShortestDigits(F value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // "-d.ddde-xx": at most 17 digits, a sign, a point and a three-digit exponent.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (result.ec != std::errc())
        return std::nullopt;
    const std::string_view text(buffer, size_t(result.ptr - buffer));
    const size_t e = text.find('e');
    if (e == std::string_view::npos)
        return std::nullopt;
    const bool negative = text.front() == '-';
    QByteArray digits;
    for (const char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.')
            digits += c;
    }
    int exponent = 0;
    const std::string_view exponentText = text.substr(e + 1);
    const char* first = exponentText.data() + (exponentText.front() == '+' ? 1 : 0);
    if (std::from_chars(first, exponentText.data() + exponentText.size(), exponent).ec != std::errc())
        return std::nullopt;

    // value = digits * 10^shift
    const int shift = exponent - int(digits.size() - 1);
    QByteArray point;
    if (shift >= 0) {
        if (shift > 40) // beyond any Decimal
            return std::nullopt;
        point = digits + QByteArray(shift, '0');
    } else if (-shift < digits.size()) {
        point = digits.left(digits.size() + shift) + '.' + digits.mid(digits.size() + shift);
    } else {
        point = "0." + QByteArray(-shift - digits.size(), '0') + digits;
    }
    if (negative)
        point.prepend('-');
    return Decimal::fromString(QString::fromLatin1(point));
}

} // namespace

// How a raw result is brought to a Decimal: decimals beyond maxScale are dropped and
// rounded by mode; fitByRounding lets more decimals go while the coefficient exceeds 128
// bits; stickyBelow says that non-zero digits were already discarded below the last one.
struct Decimal::Reduction {
    int maxScale = MaxScale;
    Rounding mode = Rounding::HalfEven;
    bool fitByRounding = true;
    bool stickyBelow = false;
};

Decimal Decimal::fromWide(DecimalWide coefficient, int scale, bool negative, const Reduction& reduction)
{
    int dropped = -1; // the last digit dropped, -1 while none was
    bool sticky = reduction.stickyBelow;
    for (;;) {
        while (scale > reduction.maxScale
               || (reduction.fitByRounding && scale > 0 && !coefficient.fitsIn(CoefficientLimbs))) {
            if (dropped > 0)
                sticky = true;
            dropped = int(coefficient.divSmall(10));
            --scale;
        }
        if (!coefficient.fitsIn(CoefficientLimbs))
            throw std::overflow_error("Decimal overflow");
        if (dropped < 0 || !roundsUp(reduction.mode, dropped, sticky, coefficient.isOdd()))
            break;
        // Rounding up may carry past 128 bits; the loop then drops one more digit.
        coefficient.addSmall(1);
        dropped = -1;
        sticky = false;
    }

    Decimal d;
    for (int i = 0; i < CoefficientLimbs; ++i)
        d.m_limbs[i] = coefficient.limb(i);
    d.m_scale = quint8(scale);
    d.m_negative = negative && !d.isZero();
    return d;
}

DecimalWide Decimal::wide() const
{
    return DecimalWide::fromLimbs(m_limbs.data(), CoefficientLimbs);
}

std::optional<Decimal> Decimal::fromString(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    auto isDigit = [&](qsizetype at) { return at < text.size() && text[at] >= u'0' && text[at] <= u'9'; };

    if (!isDigit(i))
        return std::nullopt;
    DecimalWide coefficient;
    int integerDigits = 0;
    for (; isDigit(i); ++i) {
        const quint32 digit = text[i].unicode() - u'0';
        if (integerDigits == 0 && digit == 0)
            continue; // leading zeros
        if (++integerDigits > MaxIntegerDigits)
            return std::nullopt;
        coefficient.mulSmall(10);
        coefficient.addSmall(digit);
    }

    // One decimal beyond the maximum is kept as the rounding digit, the rest only counts as
    // sticky (zero or not).
    int scale = 0;
    bool sticky = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        if (!isDigit(i))
            return std::nullopt;
        for (; isDigit(i); ++i) {
            const quint32 digit = text[i].unicode() - u'0';
            if (scale <= MaxScale) {
                coefficient.mulSmall(10);
                coefficient.addSmall(digit);
                ++scale;
            } else if (digit != 0) {
                sticky = true;
            }
        }
    }
    if (i != text.size())
        return std::nullopt;

    try {
        return fromWide(coefficient, scale, negative, Reduction{.stickyBelow = sticky});
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

namespace {

// The powers of ten a double holds exactly (up to 10^22).
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kFifteenDigits = 1e15;

} // namespace

// A double of at most 15 significant digits (every amount, rate and quantity SQLite hands back)
// is found without text: the least scale s at which a whole number r makes r / 10^s that very
// double. r and 10^s are exact doubles and the division is correctly rounded, so r / 10^s is the
// double nearest the decimal, as reading its digits gives; below 10^15 the double's spacing is
// under a tenth of a unit of r, so no other r of that scale gives it, and v * 10^s lies within
// half a unit of r. The least scale gives the fewest digits: the shortest digits, as below.
std::optional<Decimal> Decimal::fromDouble(double value)
{
    if (std::isfinite(value) && value != 0) {
        const double magnitude = std::fabs(value);
        for (int scale = 0; scale <= 15 && magnitude * kExactPowersOfTen[scale] < kFifteenDigits; ++scale) {
            const double whole = std::round(magnitude * kExactPowersOfTen[scale]);
            if (whole / kExactPowersOfTen[scale] == magnitude) {
                Decimal d(static_cast<quint64>(whole));
                d.m_scale = quint8(scale);
                d.m_negative = value < 0;
                return d;
            }
        }
    }
    return fromShortestDigits(value);
}

std::optional<Decimal> Decimal::fromVariant(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        return Decimal(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return Decimal(value.toULongLong());
    case QMetaType::Double:
        return fromDouble(value.toDouble());
    case QMetaType::Float:
        // The float's own shortest digits, so 0.1f gives 0.1 too.
        return fromShortestDigits(value.toFloat());
    case QMetaType::QString:
        return fromString(value.toString());
    case QMetaType::QByteArray:
        return fromString(QString::fromLatin1(value.toByteArray()));
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>();
    return std::nullopt;
}

QString Decimal::toShortString() const
{
    QString text = toString();
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

namespace {

// The text of a sign, a 64-bit coefficient and a scale, padded with zeros to `decimals`
// decimals (at least the scale), written in one buffer and made a QString once: the common case
// of amounts, quantities and rates, which every file and grid prints by the thousand.
QString narrowText(bool negative, quint64 coefficient, int scale, int decimals)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char('0' + coefficient % 10);
        coefficient /= 10;
    } while (coefficient != 0);
    // sign, at most 20 digits, zeros before them up to the scale (28), the point and padding
    char16_t text[2 + 20 + Decimal::MaxScale + 1 + 2 * Decimal::MaxScale];
    int length = 0;
    if (negative)
        text[length++] = u'-';
    const int integerDigits = count > scale ? count - scale : 0;
    for (int i = 0; i < integerDigits; ++i)
        text[length++] = char16_t(digits[count - 1 - i]);
    if (integerDigits == 0)
        text[length++] = u'0';
    if (decimals > 0) {
        text[length++] = u'.';
        for (int i = count; i < scale; ++i)
            text[length++] = u'0';
        for (int i = count - integerDigits - 1; i >= 0; --i)
            text[length++] = char16_t(digits[i]);
        for (int i = scale; i < decimals; ++i)
            text[length++] = u'0';
    }
    return QString(reinterpret_cast<const QChar*>(text), length);
}

} // namespace

QString Decimal::toString() const
{
    if (m_limbs[2] == 0 && m_limbs[3] == 0)
        return narrowText(m_negative, quint64(m_limbs[0]) | quint64(m_limbs[1]) << 32, m_scale, m_scale);
    QString digits = wide().toDigits();
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, u'0'));
        digits.insert(digits.size() - m_scale, u'.');
    }
    if (m_negative)
        digits.prepend(u'-');
    return digits;
}

QString Decimal::toString(int decimals, Rounding mode) const
{
    const Decimal rounded = round(decimals, mode);
    if (rounded.m_limbs[2] == 0 && rounded.m_limbs[3] == 0 && decimals <= MaxScale)
        return narrowText(rounded.m_negative, quint64(rounded.m_limbs[0]) | quint64(rounded.m_limbs[1]) << 32,
                          rounded.m_scale, std::max(decimals, int(rounded.m_scale)));
    QString text = rounded.toString();
    if (decimals > rounded.m_scale) {
        if (rounded.m_scale == 0)
            text.append(u'.');
        text.append(QString(decimals - rounded.m_scale, u'0'));
    }
    return text;
}

double Decimal::toDouble() const
{
    // A coefficient below 2^53 and a power of ten up to 10^22 are exact doubles, and their
    // quotient is correctly rounded: the double nearest the number, as reading its digits gives.
    const quint64 narrow = quint64(m_limbs[0]) | quint64(m_limbs[1]) << 32;
    if (m_limbs[2] == 0 && m_limbs[3] == 0 && narrow < (quint64(1) << 53) && m_scale <= 22) {
        const double magnitude = double(narrow) / kExactPowersOfTen[m_scale];
        return m_negative ? -magnitude : magnitude;
    }
    return toString().toLatin1().toDouble();
}

QVariant Decimal::toVariant() const
{
    registerConverters();
    return QVariant::fromValue(*this);
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    d.m_negative = !m_negative && !isZero();
    return d;
}

Decimal Decimal::abs() const
{
    Decimal d = *this;
    d.m_negative = false;
    return d;
}

Decimal Decimal::round(int decimals, Rounding mode) const
{
    if (decimals < 0)
        throw std::invalid_argument("Decimal: negative number of decimals");
    if (decimals >= m_scale)
        return *this;
    return fromWide(wide(), m_scale, m_negative, Reduction{.maxScale = decimals, .mode = mode, .fitByRounding = false});
}

Decimal Decimal::quotient(const Decimal& a, const Decimal& b, int workScale, const Reduction& reduction)
{
    if (b.isZero())
        throw std::domain_error("Decimal division by zero");
    // a / b at workScale decimals = a.c * 10^(workScale + b.scale - a.scale) / b.c
    DecimalWide numerator = a.wide();
    DecimalWide denominator = b.wide();
    const int exponent = workScale + b.m_scale - a.m_scale;
    if (exponent >= 0)
        numerator.mulPow10(exponent);
    else
        denominator.mulPow10(-exponent);
    DecimalWide q;
    DecimalWide r;
    DecimalWide::divMod(numerator, denominator, q, r);
    Reduction withRest = reduction;
    withRest.stickyBelow = !r.isZero();
    return fromWide(q, workScale, a.m_negative != b.m_negative, withRest);
}

Decimal Decimal::divide(const Decimal& divisor, int decimals, Rounding mode) const
{
    if (decimals < 0 || decimals > MaxScale)
        throw std::invalid_argument("Decimal: number of decimals out of range");
    // One decimal more than asked, the rest of the division as the sticky part: the rounding
    // then sees the exact quotient.
    return quotient(*this, divisor, decimals + 1,
                    Reduction{.maxScale = decimals, .mode = mode, .fitByRounding = false});
}

Decimal operator/(const Decimal& a, const Decimal& b)
{
    Decimal q = Decimal::quotient(a, b, Decimal::MaxScale + 1, Decimal::Reduction{});
    // Trailing zeros go, down to the scale an exact quotient would naturally have.
    const int preferred = std::max(0, int(a.m_scale) - int(b.m_scale));
    DecimalWide c = q.wide();
    int scale = q.m_scale;
    while (scale > preferred && !c.isZero()) {
        DecimalWide shorter = c;
        if (shorter.divSmall(10) != 0)
            break;
        c = shorter;
        --scale;
    }
    if (c.isZero())
        scale = std::min(scale, preferred);
    return Decimal::fromWide(c, scale, q.m_negative, Decimal::Reduction{});
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    const int scale = std::max(a.m_scale, b.m_scale);
    DecimalWide x = a.wide();
    DecimalWide y = b.wide();
    x.mulPow10(scale - a.m_scale);
    y.mulPow10(scale - b.m_scale);
    if (a.m_negative == b.m_negative) {
        x.add(y);
        return Decimal::fromWide(x, scale, a.m_negative, Decimal::Reduction{});
    }
    if (DecimalWide::compare(x, y) >= 0) {
        x.sub(y);
        return Decimal::fromWide(x, scale, a.m_negative, Decimal::Reduction{});
    }
    y.sub(x);
    return Decimal::fromWide(y, scale, b.m_negative, Decimal::Reduction{});
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    return Decimal::fromWide(DecimalWide::mul(a.wide(), b.wide()), a.m_scale + b.m_scale,
                             a.m_negative != b.m_negative, Decimal::Reduction{});
}

int Decimal::compare(const Decimal& a, const Decimal& b)
{
    if (a.sign() != b.sign())
        return a.sign() < b.sign() ? -1 : 1;
    const int scale = std::max(a.m_scale, b.m_scale);
    DecimalWide x = a.wide();
    DecimalWide y = b.wide();
    x.mulPow10(scale - a.m_scale);
    y.mulPow10(scale - b.m_scale);
    const int magnitude = DecimalWide::compare(x, y);
    return a.m_negative ? -magnitude : magnitude;
}

size_t Decimal::hash(size_t seed) const noexcept
{
    // Hash the shortest notation, so that values equal under == hash alike.
    DecimalWide c = wide();
    int scale = m_scale;
    while (scale > 0) {
        DecimalWide shorter = c;
        if (shorter.divSmall(10) != 0)
            break;
        c = shorter;
        --scale;
    }
    return qHashMulti(seed, c.limb(0), c.limb(1), c.limb(2), c.limb(3), scale, m_negative);
}

QDebug operator<<(QDebug debug, const Decimal& value)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "Decimal(" << value.toString() << ')';
    return debug;
}

} // namespace tarvix
