#pragma once

#include "database/Database.h"
#include "database/ResultSet.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tarvix::invoices {

// The rules of the export invoice header that need no screen: the lists of its code boxes,
// the blocks it fills, the required controls and the texts its commands append.

// The lists of the header's code boxes, code first, in code order.
enum class HeaderList {
    GoodsKinds,    // Fel_Marfa_Export (firm)
    Partners,      // Furnizori with the block's columns, see partnerBlock (firm)
    Currencies,    // Monezi (common)
    DeliveryTerms, // Incoterms (common)
    Operations,    // Operatiuni (common)
    Regimes,       // Regimuri (common)
};
db::ResultSet readHeaderList(HeaderList list, const db::Database& firm, const db::Database& common);

// The current firm as the seller block shows it.
struct FirmIdentity {
    QString name, address, postalCode, town, country, registerNumber, phone, fax;
};
// The seller block of a new invoice: five lines separated by CR LF.
QString firmBlock(const FirmIdentity& firm);

// The three lines a free delivery fills into the payment and buyer boxes.
QString noPaymentText();
// Whether a box counts as empty: no text, or a single blank.
bool isBlankBox(const QString& text);

// The party block of a partner from a row of the Partners list (code, name, address, postal
// code, town, country, phone, fax, contact, VAT number): name to contact, one per line, CR LF
// between; a Null column gives no line, an empty text an empty line.
QString partnerBlock(const QVariantList& partnerRow);
// The partner's VAT number in that row (Null when it has none).
QVariant partnerVatNumber(const QVariantList& partnerRow);

// The controls a line command requires, in the order they are checked.
const QStringList& requiredControls();

// The comments box after "Lista  DVOT-uri": its text (a single blank when empty) followed at
// once by the list.
QString appendDeclarationList(const QString& comments, const QString& list);

} // namespace tarvix::invoices
