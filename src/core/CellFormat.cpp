#include "CellFormat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace tarvix {

namespace {

// Whether a number format shows a date or a time: a built-in date or time format, or a format
// code with a day, month, year, hour or second part outside its quoted texts and brackets.
bool isDateFormat(int id, const QString& code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // the next character is shown as it is
        } else if (c == u'[') {
            // [h], [m] and [s] are elapsed times; colours and conditions are no parts
            const qsizetype close = code.indexOf(u']', i);
            const QString inside = code.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
            if (inside == QLatin1String("h") || inside == QLatin1String("hh") || inside == QLatin1String("m")
                || inside == QLatin1String("mm") || inside == QLatin1String("s") || inside == QLatin1String("ss"))
                return true;
            if (close < 0)
                return false;
            i = close;
        } else if (c == u';') {
            return false; // the first section decides
        } else {
            const char16_t l = c.toLower().unicode();
            if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u's')
                return true;
        }
    }
    return false;
}

// The number of zeros of a code made of two zeros or more and nothing else; 0 for any other.
int zeroPaddedDigits(const QString& code)
{
    if (code.size() < 2 || code.size() > 30)
        return 0;
    for (const QChar c : code)
        if (c != u'0')
            return 0;
    return int(code.size());
}

} // namespace

NumberFormat NumberFormat::of(int id, const QString& code)
{
    NumberFormat format;
    if (isDateFormat(id, code)) {
        format.shape = Shape::DateOrTime;
    } else if (const int digits = zeroPaddedDigits(code); digits > 0) {
        format.shape = Shape::ZeroPadded;
        format.digits = digits;
    }
    return format;
}

QVariant SerialDate(double serial, bool system1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return serial;
    const double days = std::floor(serial);
    const QDate date = system1904 ? QDate(1904, 1, 1).addDays(qint64(days)) : QDate(1899, 12, 30).addDays(qint64(days));
    const qint64 ms = qint64(std::llround((serial - days) * 86400000.0));
    if (ms == 0)
        return date;
    return QDateTime(date, QTime(0, 0)).addMSecs(ms);
}

QVariant FormattedNumber(double number, const NumberFormat& format, bool system1904)
{
    switch (format.shape) {
    case NumberFormat::Shape::DateOrTime:
        return SerialDate(number, system1904);
    case NumberFormat::Shape::ZeroPadded:
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15) {
            const qint64 whole = qint64(number);
            const QString digits = QString::number(whole < 0 ? -whole : whole).rightJustified(format.digits, u'0');
            return whole < 0 ? QStringLiteral("-") + digits : digits;
        }
        return number;
    case NumberFormat::Shape::Plain:
        break;
    }
    return number;
}

QString CellReference(int row, int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name + QString::number(row + 1);
}

} // namespace tarvix
