#pragma once

// Force-included into every test source: how failed comparisons (QCOMPARE) print the program's
// own values. QTest finds a toString() in the value's namespace.

#include "core/Decimal.h"
#include "database/DocumentKeys.h"

#include <QTest>

namespace tarvix {

// An amount as its exact digits: "-1.50".
inline char* toString(const Decimal& value)
{
    return qstrdup(value.toString().toLatin1().constData());
}

} // namespace tarvix

namespace tarvix::db::printing {

// "EntryKey([Document_Numar]='7' AND …)": the key's condition in its text form.
template <class Key>
char* keyText(const char* type, const Key& key)
{
    QString condition = key.textForm().trimmed();
    if (condition.startsWith(QLatin1String("WHERE ")))
        condition.remove(0, 6);
    return qstrdup(QStringLiteral("%1(%2)").arg(QLatin1String(type), condition).toUtf8().constData());
}

} // namespace tarvix::db::printing

namespace tarvix::db {

#define TARVIX_PRINT_KEY(Key) \
    inline char* toString(const Key& key) { return printing::keyText(#Key, key); }
TARVIX_PRINT_KEY(EntryKey)
TARVIX_PRINT_KEY(EntryLineKey)
TARVIX_PRINT_KEY(DvGroupKey)
TARVIX_PRINT_KEY(DeclarationKey)
TARVIX_PRINT_KEY(DeliveryKey)
TARVIX_PRINT_KEY(DeliveryLineKey)
TARVIX_PRINT_KEY(TechSheetKey)
TARVIX_PRINT_KEY(ConsumptionRowKey)
TARVIX_PRINT_KEY(ExportInvoiceKey)
TARVIX_PRINT_KEY(ExemptionInvoiceKey)
#undef TARVIX_PRINT_KEY

} // namespace tarvix::db
