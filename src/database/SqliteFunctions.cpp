#include "SqliteFunctions.h"

#include "core/Decimal.h"
#include "core/FoldPattern.h"
#include "core/TextFold.h"

#include <QSqlDriver>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <QString>
#include <QVariant>
#include <sqlite3.h>

namespace tarvix::db {

namespace {

// greatest/least: NULL arguments are ignored, as in PostgreSQL; all NULL gives NULL.
template <bool Greatest>
void extreme(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3_value* best = nullptr;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        if (!best) {
            best = argv[i];
            continue;
        }
        const bool numeric = sqlite3_value_numeric_type(argv[i]) != SQLITE_TEXT
                             && sqlite3_value_numeric_type(best) != SQLITE_TEXT;
        int cmp;
        if (numeric) {
            const double a = sqlite3_value_double(argv[i]);
            const double b = sqlite3_value_double(best);
            cmp = a < b ? -1 : (a > b ? 1 : 0);
        } else {
            cmp = QString::compare(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[i]))),
                                   QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(best))));
        }
        if (Greatest ? cmp > 0 : cmp < 0)
            best = argv[i];
    }
    if (best)
        sqlite3_result_value(ctx, best);
    else
        sqlite3_result_null(ctx);
}

// lpad/rpad(text, length [, fill]): pads with the fill (default one blank) or cuts to length.
template <bool Left>
void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    const int length = std::max(0, sqlite3_value_int(argv[1]));
    const QString fill = argc > 2 ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[2])))
                                  : QStringLiteral(" ");
    QString out;
    if (text.size() >= length || fill.isEmpty()) {
        out = text.left(length);
    } else {
        QString padding;
        while (padding.size() < length - text.size())
            padding += fill;
        padding.truncate(length - text.size());
        out = Left ? padding + text : text + padding;
    }
    const QByteArray utf8 = out.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString textOf(sqlite3_value* value)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

QByteArrayView utf8Of(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QByteArrayView(text, sqlite3_value_bytes(value));
}

// A folded LIKE pattern kept with the statement, with the escape it was folded with.
struct KeptPattern {
    FoldPattern pattern;
    QByteArray escape;
};

// like(pattern, text [, escape]): the LIKE operator, without regard to case for every letter
// (SQLite's own folds A-Z only), as PostgreSQL's ILIKE. The pattern is folded once while it
// stays the same (SQLite keeps it with the statement when it is a constant or a bound value),
// and each text is matched on its UTF-8 bytes.
void like(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const QByteArrayView escapeBytes = argc > 2 ? utf8Of(argv[2]) : QByteArrayView();
    auto* kept = static_cast<KeptPattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!kept || kept->escape != escapeBytes) {
        QChar escape;
        if (argc > 2) {
            const QString e = textOf(argv[2]);
            if (e.size() != 1) {
                sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
                return;
            }
            escape = e.at(0);
        }
        KeptPattern made{FoldPattern::like(textOf(argv[0]), escape), escapeBytes.toByteArray()};
        const bool matched = made.pattern.matchesUtf8(utf8Of(argv[1]));
        sqlite3_set_auxdata(ctx, 0, new KeptPattern(std::move(made)), [](void* p) { delete static_cast<KeptPattern*>(p); });
        sqlite3_result_int(ctx, matched ? 1 : 0);
        return;
    }
    sqlite3_result_int(ctx, kept->pattern.matchesUtf8(utf8Of(argv[1])) ? 1 : 0);
}

// Runs for every comparison of a sort, so it compares the bytes while both texts are ASCII
// (where folding is A-Z to a-z and UTF-8 order is code point order) and hands only the rest,
// from the first other character on, to TextFold: folding goes character by character, so
// equal folded beginnings leave the order to what follows them.
int foldCompare(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    const int common = std::min(lengthA, lengthB);
    int i = 0;
    for (; i < common; ++i) {
        unsigned char cx = x[i], cy = y[i];
        if ((cx | cy) & 0x80)
            break;
        if (cx >= 'A' && cx <= 'Z')
            cx = static_cast<unsigned char>(cx + ('a' - 'A'));
        if (cy >= 'A' && cy <= 'Z')
            cy = static_cast<unsigned char>(cy + ('a' - 'A'));
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    if (i == common) // one folds to the beginning of the other
        return lengthA == lengthB ? 0 : (lengthA < lengthB ? -1 : 1);
    return TextFold::compare(QString::fromUtf8(reinterpret_cast<const char*>(x + i), lengthA - i),
                             QString::fromUtf8(reinterpret_cast<const char*>(y + i), lengthB - i));
}

// exact_sum(x): the sum of the values as the program reads each of them (a real by its shortest
// digits, the number it was stored as; an integer as it is; a text as its decimal), added as
// Decimal, so that a sum of stored amounts is exact where SUM would add reals; its text, or NULL
// when every value is NULL, as SUM. A value that is no number, or a sum out of Decimal's range,
// is an error.
// Most stored amounts are reals of at most 6 decimals below 2^33: those are added as whole
// millionths (the decimal of 6 decimals whose real is the stored one is then the only one, so it
// is the real's shortest digits too), the others as Decimal.
struct ExactSum {
    bool started;
    bool any;
    qint64 millionths;
    Decimal sum;
};
// It lives in SQLite's aggregate memory, which is freed without a destructor.
static_assert(std::is_trivially_destructible_v<ExactSum>);

constexpr double kMillionthsBelow = 8589934592.0; // 2^33: a real's spacing is below a millionth
constexpr qint64 kMillionthsFlush = qint64(1) << 61;

Decimal millionthsValue(qint64 millionths)
{
    static const Decimal millionth = Decimal::fromString(u"0.000001").value();
    return Decimal(millionths) * millionth;
}

// Whole millionths as a decimal text ("-12.5" for -12500000), without going through Decimal.
QByteArray millionthsText(qint64 millionths)
{
    const bool negative = millionths < 0;
    const quint64 magnitude = negative ? 0 - quint64(millionths) : quint64(millionths);
    QByteArray text = QByteArray::number(magnitude / 1000000);
    if (const quint64 fraction = magnitude % 1000000; fraction != 0) {
        QByteArray digits = QByteArray::number(fraction).rightJustified(6, '0');
        while (digits.endsWith('0'))
            digits.chop(1);
        text += '.' + digits;
    }
    return negative ? '-' + text : text;
}

// The stored value as whole millionths, when it is one of the reals described above.
std::optional<qint64> millionthsOf(double value)
{
    if (!(std::fabs(value) < kMillionthsBelow))
        return std::nullopt;
    const double scaled = std::nearbyint(value * 1000000.0);
    if (scaled / 1000000.0 != value)
        return std::nullopt;
    return qint64(scaled);
}

ExactSum* exactSumOf(sqlite3_context* ctx, bool allocate)
{
    auto* state = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, allocate ? int(sizeof(ExactSum)) : 0));
    if (state && !state->started) {
        new (state) ExactSum{true, false, 0, Decimal()};
    }
    return state;
}

void exactSumStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    ExactSum* state = exactSumOf(ctx, true);
    if (!state) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    std::optional<Decimal> value;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return;
    case SQLITE_INTEGER:
        value = Decimal(qint64(sqlite3_value_int64(argv[0])));
        break;
    case SQLITE_FLOAT:
        if (const std::optional<qint64> millionths = millionthsOf(sqlite3_value_double(argv[0]))) {
            if (std::abs(state->millionths) > kMillionthsFlush) {
                state->sum += millionthsValue(state->millionths);
                state->millionths = 0;
            }
            state->millionths += *millionths;
            state->any = true;
            return;
        }
        value = Decimal::fromDouble(sqlite3_value_double(argv[0]));
        break;
    case SQLITE_TEXT:
        value = Decimal::fromString(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0]))));
        break;
    default:
        break;
    }
    if (!value) {
        sqlite3_result_error(ctx, "exact_sum: valoarea nu este un numar", -1);
        return;
    }
    try {
        state->sum += *value;
        state->any = true;
    } catch (const std::exception&) {
        sqlite3_result_error(ctx, "exact_sum: suma depaseste numerele pastrate", -1);
    }
}

void exactSumFinal(sqlite3_context* ctx)
{
    const ExactSum* state = exactSumOf(ctx, false);
    if (!state || !state->any) {
        sqlite3_result_null(ctx);
        return;
    }
    // Both ways give the sum's shortest text, whatever the scale its parts were added at: 63, not
    // 63.000000.
    const QByteArray text = state->sum.isZero()
                                ? millionthsText(state->millionths)
                                : (state->sum + millionthsValue(state->millionths)).toShortString().toLatin1();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

} // namespace

const char* const sqliteFoldCollation = "FOLDCASE";

bool registerSqliteFunctions(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* handle = *static_cast<sqlite3* const*>(v.data());
    if (!handle)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    bool ok = true;
    ok &= sqlite3_create_function(handle, "greatest", -1, flags, nullptr, &extreme<true>, nullptr, nullptr) == SQLITE_OK;
    ok &= sqlite3_create_function(handle, "least", -1, flags, nullptr, &extreme<false>, nullptr, nullptr) == SQLITE_OK;
    for (int argc : {2, 3}) {
        ok &= sqlite3_create_function(handle, "lpad", argc, flags, nullptr, &pad<true>, nullptr, nullptr) == SQLITE_OK;
        ok &= sqlite3_create_function(handle, "rpad", argc, flags, nullptr, &pad<false>, nullptr, nullptr) == SQLITE_OK;
    }
    for (int argc : {2, 3})
        ok &= sqlite3_create_function(handle, "like", argc, flags, nullptr, &like, nullptr, nullptr) == SQLITE_OK;
    ok &= sqlite3_create_function(handle, "exact_sum", 1, flags, nullptr, nullptr, &exactSumStep, &exactSumFinal)
          == SQLITE_OK;
    ok &= sqlite3_create_collation(handle, sqliteFoldCollation, SQLITE_UTF8, nullptr, &foldCompare) == SQLITE_OK;
    return ok;
}

} // namespace tarvix::db
