#include "NumberNotation.h"

#include "Decimal.h"
#include "ValueHelpers.h"

#include <stdexcept>

namespace tarvix {

namespace {

// "1" followed by `zeros` zeros, read as a double.
double powerOfTen(qsizetype zeros)
{
    return (QByteArray("1") + QByteArray(zeros, '0')).toDouble();
}

// A number in point notation without group separators or exponent; doubles keep at most
// 15 significant digits, so 0.1 + 0.2 is written '0.3'; a Decimal keeps all its digits and
// its scale ('1234.50').
QString pointText(const QVariant& number)
{
    if (number.metaType() == QMetaType::fromType<Decimal>())
        return number.value<Decimal>().toString();
    switch (number.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        double d = QString::number(number.toDouble(), 'g', 15).toDouble();
        if (d == 0.0)
            d = 0.0; // no "-0"
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return QString::number(number.toULongLong());
    default:
        return QString::number(number.toLongLong());
    }
}

// A long text holding a "." may carry group separators. When it holds both "," and ".", the
// one that comes last is the decimal separator and the other kind are group separators; a
// lone "." is a decimal point; several "." without a "," are group separators. Group
// separators are dropped and the decimal separator is written as ".".
QString groupedTextToDot(QString text)
{
    const qsizetype lastDot = text.lastIndexOf(u'.');
    const qsizetype lastComma = text.lastIndexOf(u',');
    QChar group;
    if (lastComma > lastDot)
        group = u'.';
    else if (lastComma >= 0)
        group = u',';
    else if (text.count(u'.') > 1)
        group = u'.';
    if (!group.isNull())
        text.remove(group);
    return text.replace(u',', u'.');
}

} // namespace

double ParseDotDecimal(const QVariant& value, const NumberLocale& notation)
{
    if (isMissing(value))
        return 0.0;
    if (isNumber(value))
        return value.toDouble();
    // Surrounding blanks would count as decimals below and scale the number wrongly.
    const QString text = value.toString().trimmed();
    if (notation.decimalSeparatorIsNotDot) {
        const qsizetype dot = text.indexOf(u'.');
        if (dot >= 0) {
            const qsizetype decimals = text.size() - dot - 1;
            return LeadingNumber(text.left(dot) + text.mid(dot + 1)) / powerOfTen(decimals);
        }
    }
    bool ok = false;
    const double number = notation.locale.toDouble(text, &ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("Type mismatch: '%1' is not a number").arg(text).toStdString());
    return number;
}

QVariant ToDotDecimal(const QVariant& value, const NumberLocale& notation)
{
    if (!notation.decimalSeparatorIsNotDot || !value.isValid() || value.isNull())
        return value;
    if (isNumber(value))
        return pointText(value);
    QString text = value.toString();
    if (!text.contains(u'.') || text.size() < 7)
        return text.replace(u',', u'.');
    return groupedTextToDot(text);
}

QVariant ToCommaDecimal(QVariant& value)
{
    if (isMissing(value))
        return value;
    QString text = isNumber(value) ? pointText(value) : value.toString();
    text.remove(u',');
    text.replace(u'.', u',');
    value = text;
    return value;
}

} // namespace tarvix
