#pragma once

#include "DutyChains.h"
#include "DutyRules.h"
#include "core/Decimal.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/ResultSet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace tarvix::entries::duty {

// The lines and tax rows of a declaration group (or a document) held in memory while the duty
// steps work them: read once, each step a function over them, and written back once, only what
// differs from what was read. A figure a step writes is kept as its column keeps it on the
// engine (Dialect::storedNumber: amounts to 6 decimals, percentages to 14; on SQLite a number of
// more than 15 significant digits as its real holds it, never refused); the headers' rate is read
// back when the column keeps it otherwise. Up to 15 significant digits a later step reads in
// memory what it would read from the tables.

struct DutyLine {
    QVariantList key; // Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare, Document_Pozitia
    QVariant article; // Cod_MA_PF
    std::optional<Decimal> quantity, price, currency, lei;
    std::optional<Decimal> dutyRate, commissionRate, vatRate, otherRate, excise;
    QVariant tariffCode, origin, preference, exemption, additional;
    std::optional<int> articleNumber; // Art_DV
    std::optional<int> parcelNumber;  // Nr_LUGO
    QVariant kind;                    // the header's Fel_Import
    bool suspensive = false;          // the header's OP_SUSPENSIVA
    std::optional<Decimal> headerRate; // the header's Curs_Schimb
    // As read, so that only a line that changed is written.
    std::optional<Decimal> readCurrency, readLei;
    std::optional<int> readArticleNumber, readParcelNumber;
};

struct DutyTaxRow {
    int line = -1; // index into the lines; -1 for a row whose line was not read
    bool ofLineArticle = true; // its Cod_MA_PF is its line's, so it belongs to the line's article
    QVariantList key;
    QVariant article; // Cod_MA_PF
    QString tax;      // Cod_Taxa
    std::optional<Decimal> base, amount;
    QVariant percent; // Procent_Taxa as stored (Null for a typed excise)
    QVariant mode;    // Modalitate_Plata
    // As read (nullopt for a row written by this run), so that only a row that changed is written.
    bool read = false;
    std::optional<Decimal> readBase, readAmount;
};

struct DutyRows {
    QList<DutyLine> lines; // in the order of the line key
    QList<DutyTaxRow> taxes; // in the order of the line key, then the tax code
    bool validated = false; // a header of the scope is validated
    // The rate (Curs_Schimb) of every header row read, those without lines too: when each is the
    // run's rate already, the headers' rate is not written again.
    QList<std::optional<Decimal>> headerRates;
    // The key of each header read (Document_Numar, Document_Data, Cod_Magazie, Cod_Intrare), as
    // read, once each.
    QList<QVariantList> headers;
};

// How the taxes of the lines are paid: the entry kinds' tax rows and the additional codes'
// rules, read once per kind and code (and kept for as long as the object lives: a batch shares
// one over its groups).
class PaymentSources {
public:
    explicit PaymentSources(const db::Database& firm) : m_firm(firm) { }
    TaxPayment of(const QVariant& kind, const QVariant& additional, bool suspensive, const QString& tax);

private:
    using Rows = QHash<QString, QVariantList>; // by tax code: the row's columns after the code
    const Rows& rowsOf(QHash<QString, Rows>& cache, const QString& code, const QString& sql);
    TaxPayment worked(const QVariant& kind, const QVariant& additional, bool suspensive, const QString& tax);

    db::Database m_firm;
    QHash<QString, Rows> m_kinds;
    QHash<QString, Rows> m_additional;
    // The payments of the kind, code and operation asked last, by tax: the lines of a group
    // mostly share them.
    QString m_lastKind, m_lastAdditional;
    bool m_lastSuspensive = false;
    QHash<QString, TaxPayment> m_lastPayments;
};

// The condition that a row (of the headers, or of the tax rows) is of the scope's headers, by the
// header key: the table's key index serves it, so a group reads its own rows and not the whole
// firm's. Its values: the scope's.
QString ofScopeHeaders(const Scope& scope);

// Reads the scope's headers and lines in one statement (whether a header is validated, and the
// lines in the order of the line key); with `taxRows`, its tax rows too.
// The refusal of a validated scope (DbError).
db::DbError validatedRefusal(const QString& procedure);
DutyRows readScope(const db::Database& firm, const Scope& scope, bool taxRows);
// Each scope as readScope reads it without its tax rows, many scopes by one statement. The
// scopes are of distinct headers (a batch's groups), so that what one's run writes is read by
// no other.
QList<DutyRows> readScopes(const db::Database& firm, const QList<Scope>& scopes);

// The steps, each over the rows in memory (the rules: DutyRules.h, EntryValues.h).
void workValues(DutyRows& rows, const ValueInputs& inputs, const QString& procedure);
QList<DutyTaxRow> taxRowsOf(const db::Dialect& dialect, const DutyRows& rows, PaymentSources& payments,
                            int leiDecimals);
void numberArticlesOf(DutyRows& rows, bool perDocument);
void numberParcelLinesOf(DutyRows& rows);
struct ArticleDifference {
    int article = 0;
    ArticleDifferences differences;
};
QList<ArticleDifference> differencesOf(const DutyRows& rows, int leiDecimals, int taxDecimals);
void placeDifferences(DutyRows& rows, const QList<ArticleDifference>& differences);
void setBasesOf(DutyRows& rows, int leiDecimals);

// Writing back: the lines whose values, article or parcel number changed; the headers' rate
// (not when every header read has it already), which the lines then carry as the column keeps it; the tax rows that are new (one statement
// per 200 rows) and those whose base or amount changed.
// The tax rows of the headers read, found by the headers' keys: the rows deleteTaxRows deletes
// for the scope read under its lock in the same transaction.
// Those of several groups (a batch's chunk) go together: the headers of all of them by statements
// of 50, the new tax rows of all of them 200 a statement.
void deleteHeaderTaxRows(const db::Database& firm, const QList<DutyRows>& groups);
void writeChangedLines(const db::Database& firm, const DutyRows& rows);
void writeHeaderRate(const db::Database& firm, const Scope& scope, DutyRows& rows, const Decimal& rate);
void writeTaxRowChanges(const db::Database& firm, const QList<DutyRows>& groups);

} // namespace tarvix::entries::duty
