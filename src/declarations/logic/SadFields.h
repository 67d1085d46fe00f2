#pragma once

#include "SadBody.h"
#include "SadDeclaration.h"
#include "SadNotation.h"

#include <QHash>
#include <QList>
#include <QVariant>

namespace tarvix::declarations {

// One field, or a run of alike fields, of a declaration file's segment.
struct SadFieldSpec {
    const char* number;            // "G36", or "G8-G14" for a run
    const char* source;            // "": empty; "=text": that text; otherwise the name of a value
    SadNotation notation = SadNotation::Text;
    int count = 1;                 // fields in the run (empty runs; the three description lines)
    bool firstArticleOnly = false; // A46: written in the first article only
    bool wrapped = false;          // the description: its value wrapped into `count` lines
};

// The values a segment's fields name: a QString for a text, a Decimal (or an integer) for a
// number, an invalid QVariant for a missing value (an empty field).
using SadValues = QHash<QString, QVariant>;

// The field tables of the two declarations, in file order: the general segment (109 fields for
// an import, 93 for an export) and the article segment (95 and 79 in the first article; one
// fewer in the others).
const QList<SadFieldSpec>& importGeneralFields();
const QList<SadFieldSpec>& importArticleFields();
const QList<SadFieldSpec>& exportGeneralFields();
const QList<SadFieldSpec>& exportArticleFields();

// The number of fields a table writes (for the first article, or a later one).
int sadFieldCount(const QList<SadFieldSpec>& fields, bool firstArticle = true);

// Appends the fields of a table, each value found in `values`, else in `general` (an article's
// own values over the declaration's). Throws std::logic_error for a value the table names and
// neither holds, so that a table and its generator cannot drift apart unseen.
void writeSadFields(SadBody& body, const QList<SadFieldSpec>& fields, const SadValues& values,
                    const SadSeparators& separators, bool firstArticle, const SadValues* general = nullptr);

// The values of the window's header that both declarations name (the codes split where a
// field takes part of one: Fel_OP "EU5" gives "EU" and "5", Natura_Tranz "1.1" gives "1" and
// "1").
SadValues sadHeaderValues(const SadHeader& header);
// The values of an article that both declarations write alike: its number, marks and packages
// (by the marks option, with the declaration's packages total and kind), tariff code and
// extension, description, origin in capitals, supplementary quantity, lei value and rate.
SadValues sadArticleValues(const SadArticleGoods& article, int number, SadMarks marks, const QString& packagesTotal,
                           const QString& packagesKind, const SadSeparators& separators);

// The marks pair and the packages pair of an article (marci_1, marci_2, colete_1, colete_2).
void setMarks(SadValues& values, const SadMarksFields& marks);

} // namespace tarvix::declarations
