#include "support/TestPrinting.h"

#include "core/Decimal.h"
#include "database/DocumentKeys.h"

#include <QByteArray>
#include <QString>
#include <cstring>

namespace tarvix {

char* toString(const Decimal& value)
{
    return qstrdup(value.toString().toLatin1().constData());
}

} // namespace tarvix

namespace tarvix::db {

namespace {

template <class Key>
char* keyText(const char* type, const Key& key)
{
    QString condition = key.textForm().trimmed();
    if (condition.startsWith(QLatin1String("WHERE ")))
        condition.remove(0, 6);
    return qstrdup(QStringLiteral("%1(%2)").arg(QLatin1String(type), condition).toUtf8().constData());
}

} // namespace

#define TARVIX_PRINT_KEY(Key) \
    char* toString(const Key& key) { return keyText(#Key, key); }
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
