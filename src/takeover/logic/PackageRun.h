#pragma once

#include "takeover/logic/ArticleLookup.h"
#include "takeover/logic/PackageRow.h"
#include "takeover/logic/PackageTakeOver.h"

#include <QVariantList>

#include <functional>

// The run both package take-overs share, told apart by their kind.
namespace tarvix::takeover::package {

// What sets one kind of package apart.
struct PackageKind {
    QString headerTable, lineTable;
    // The document's key, the same columns in the header and the lines: number, date,
    // warehouse, goods kind.
    QStringList keyColumns;
    QStringList headerRefused, lineRefused;
    // The warehouse and goods kind a row without them takes (the key's last two columns).
    QString defaultWarehouse, defaultGoodsKind;
    // Entries: rows whose first field is blank are skipped, and an empty text of a line's text
    // column is written as a single blank.
    bool skipBlankFirstField = false;
    bool emptyLineTextAsBlank = false;
    NewArticleRules articleRules;
    QString articleEnglishNameField; // the position field that names a new article in English
    // The line columns a known article fills when blank, with the article's value for each.
    std::function<void(RowBuilder& line, const ArticleRow& article)> articleFillIns;
    // The header's defaults after the file's fields.
    std::function<void(RowBuilder& header)> headerDefaults;
    // The line's defaults after the fill-ins; `number` is the line's running number in the
    // package, from 1. Throws DbError to refuse the line.
    std::function<void(RowBuilder& line, int number)> lineDefaults;
    // After each committed document, its header key (values of keyColumns) and, with
    // `savedHeaders`, its header row as saved.
    bool savedHeaders = false;
    std::function<void(const QVariantList& key, const db::ResultSet& savedHeader)> committed;
};

// Runs the package: checks the fields, then writes document after document, each in its own
// transaction. Fills `counts`.
void runPackage(const db::Database& firm, const db::ResultSet& headerRows, const db::ResultSet& positionRows,
                const PackageKind& kind, PackageTakeOverCounts& counts, const PackageProgress& progress);

} // namespace tarvix::takeover::package
