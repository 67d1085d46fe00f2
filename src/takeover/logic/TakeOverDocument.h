#pragma once

#include "takeover/logic/ArticleLookup.h"
#include "takeover/logic/TakeOverShared.h"

#include <array>

namespace tarvix::takeover::shared {

// What sets one kind of document taken over from the buffer apart (an entry, a delivery): the
// header as typed, its lines table, the query that finds it, the header's INSERT and the filler
// of its lines.
struct DocumentKind {
    // The header as typed: the number (without its blanks), the dates and the key's warehouse
    // and goods kind.
    QString number, documentDate, dvDate, term, authorisationDate, letterDate;
    QString warehouse, goodsKind;
    QString lineTable;
    QStringList lineFields, refusedColumns;
    int cellCount = 0;
    QString existsQuery; // SELECT COUNT(*) … under the key: number, date, warehouse, goods kind
    NewArticleRules articleRules;
    // The model destination a new article's English name comes from, and whether its country
    // comes from the file.
    QString englishNameDestination;
    bool countryFromFile = false;
    // The line cells of the key (number, date, warehouse, goods kind) and of the position.
    std::array<int, 4> keyCells{};
    int positionCell = 0;
    // Throws DbError.
    std::function<void(const HeaderDates& dates)> writeHeader;
    // Fills a line read from the model's columns, its key and position already set; throws to
    // refuse the row.
    std::function<void(LineValues& line, const ArticleRow& article, const QString& code, int position,
                       const HeaderDates& dates)>
        fillLine;
};

// A kind's header as typed, from a take-over window's header (its number already without its
// blanks).
template <class Header>
DocumentKind typedDocument(const Header& header)
{
    DocumentKind kind;
    kind.number = header.DocumentNumar;
    kind.documentDate = header.DocumentData;
    kind.dvDate = header.DvData;
    kind.term = header.Termen;
    kind.authorisationDate = header.AutorizatieData;
    kind.letterDate = header.SgData;
    kind.warehouse = header.CodMagazie;
    kind.goodsKind = header.CodIntrare;
    return kind;
}

// Takes the buffer over into one new document of the kind: the typed dates and the model are
// checked before anything is written, then the header, the new articles and one line per buffer
// row in one transaction (runDocument).
TakeOverOutcome takeOverDocument(const db::Database& firm, const DocumentKind& kind, const ImportModel& model,
                                 const db::RecordSet& buffer, const TakeOverProgress& progress);

} // namespace tarvix::takeover::shared
