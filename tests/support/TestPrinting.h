#pragma once

// Force-included into every test source: how failed comparisons (QCOMPARE) print the program's
// own values. QTest finds a toString() in the value's namespace. Only declarations: a test that
// compares a value includes its header itself, so that touching the header rebuilds only the
// tests that use it.

namespace tarvix {

class Decimal;

// An amount as its exact digits: "-1.50".
char* toString(const Decimal& value);

} // namespace tarvix

namespace tarvix::db {

struct EntryKey;
struct EntryLineKey;
struct DvGroupKey;
struct DeclarationKey;
struct DeliveryKey;
struct DeliveryLineKey;
struct TechSheetKey;
struct ConsumptionRowKey;
struct ExportInvoiceKey;
struct ExemptionInvoiceKey;

// "EntryKey([Document_Numar]='7' AND …)": the key's condition in its text form.
char* toString(const EntryKey& key);
char* toString(const EntryLineKey& key);
char* toString(const DvGroupKey& key);
char* toString(const DeclarationKey& key);
char* toString(const DeliveryKey& key);
char* toString(const DeliveryLineKey& key);
char* toString(const TechSheetKey& key);
char* toString(const ConsumptionRowKey& key);
char* toString(const ExportInvoiceKey& key);
char* toString(const ExemptionInvoiceKey& key);

} // namespace tarvix::db
