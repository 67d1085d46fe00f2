#pragma once

#include "database/DocumentKeys.h"
#include "database/RecordSet.h"

#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

namespace tarvix::db {

// The key fields of a kind of document as its header and lines name them, and the key made
// from their values in that order. One specialisation a kind of document.
template <class Key>
struct DocumentKeyFields;

template <>
struct DocumentKeyFields<EntryKey> {
    static QStringList names();
    static EntryKey make(const QVariantList& values);
};

template <>
struct DocumentKeyFields<DeliveryKey> {
    static QStringList names();
    static DeliveryKey make(const QVariantList& values);
};

template <>
struct DocumentKeyFields<ExemptionInvoiceKey> {
    static QStringList names();
    static ExemptionInvoiceKey make(const QVariantList& values);
};

// Where a kind of document keeps its header and its lines: the two tables, the fields an
// editor reads in its order (the header's include the key fields), the field that orders the
// lines and completes a line's key, and the header fields an editor reads but never writes.
struct DocumentTables {
    QString headerTable;
    QString linesTable;
    QStringList headerFields;
    QStringList lineFields;
    QString linePosition;
    QStringList headerReadOnly;
};

// The record sets of one document as its editor holds them: the header row the key names
// (none for a new document) and, following it, its lines in position order. Read-only unless
// writable; writable, both write back by their keys, a new line takes the header's key values
// and a re-keyed header takes its lines along (the tables cascade). Every value of the key
// travels as a bound parameter.
class DocumentRecordSets {
public:
    std::unique_ptr<RecordSet> header;
    std::unique_ptr<RecordSet> lines;

    // The header stands on a row (a stored one, or one being added).
    bool onRow() const;

protected:
    // Throws DbError when either set cannot be read.
    void openSets(const Database& firm, const DocumentTables& tables, const QStringList& keyFields,
                  const SqlCondition& condition, bool writable);
    // The key values of the header's current row as stored; nothing when it has no stored row.
    static std::optional<QVariantList> storedKeyValues(const RecordSet& header, const QStringList& keyFields);
    // The key values the header's current row holds now, typed values included.
    static QVariantList currentKeyValues(const RecordSet& header, const QStringList& keyFields);
};

// DocumentRecordSets with the kind's typed key.
template <class Key>
class DocumentRecords : public DocumentRecordSets {
public:
    using Fields = DocumentKeyFields<Key>;

    // Throws DbError when either set cannot be read.
    static DocumentRecords open(const Database& firm, const DocumentTables& tables, const Key& key, bool writable)
    {
        DocumentRecords records;
        records.openSets(firm, tables, Fields::names(), key.condition(), writable);
        return records;
    }

    // The key of the header's current row as stored (the key being typed does not count);
    // nothing when the header has no stored row.
    static std::optional<Key> storedKey(const RecordSet& header)
    {
        const std::optional<QVariantList> values = storedKeyValues(header, Fields::names());
        return values ? std::optional<Key>(Fields::make(*values)) : std::nullopt;
    }
    // The key the header's current row holds now, typed values included.
    static Key currentKey(const RecordSet& header) { return Fields::make(currentKeyValues(header, Fields::names())); }

protected:
    void openAs(const Database& firm, const DocumentTables& tables, const Key& key, bool writable)
    {
        openSets(firm, tables, Fields::names(), key.condition(), writable);
    }
};

} // namespace tarvix::db
