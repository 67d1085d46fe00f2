#pragma once

// Values and a comparison shared by the tests of value conversions and number notation.

#include "core/Decimal.h"

#include <QLocale>
#include <QTest>
#include <QVariant>

namespace tarvix::test {

inline const QLocale comma(QLocale::Romanian, QLocale::Romania);
inline const QLocale point = QLocale::c();

inline QVariant null() { return QVariant(QMetaType(QMetaType::QString)); }
inline QVariant decimal(const char* text) { return Decimal::fromString(QString::fromLatin1(text))->toVariant(); }

// Same kind (Empty, Null, type) and same value; doubles compared as numbers, decimals with their
// scale.
inline void compareValue(const QVariant& actual, const QVariant& expected)
{
    QCOMPARE(actual.isValid(), expected.isValid());
    QCOMPARE(actual.isNull(), expected.isNull());
    QCOMPARE(actual.typeId(), expected.typeId());
    if (expected.typeId() == QMetaType::Double)
        QCOMPARE(actual.toDouble(), expected.toDouble());
    else if (expected.metaType() == QMetaType::fromType<Decimal>())
        QCOMPARE(actual.value<Decimal>().toString(), expected.value<Decimal>().toString());
    else
        QCOMPARE(actual, expected);
}

} // namespace tarvix::test
