/*
 * Runs the course that the kinds of document share: check, prepare, then write the header and one
 * line per buffer row through runDocument. What differs between documents comes in through
 * DocumentKind, as names, cell numbers and callbacks. The two lambdas given to the run share the
 * article lookup, the line inserter and the key, which are made once for the whole document.
 */
#include "takeover/logic/TakeOverDocument.h"

#include "takeover/logic/TakeOverModelCheck.h"

namespace tarvix::takeover::shared {

TakeOverOutcome takeOverDocument(const db::Database& firm, const DocumentKind& kind, const ImportModel& model,
                                 const db::RecordSet& buffer, const TakeOverProgress& progress)
{
    TakeOverOutcome out;
    // The typed dates and the model are checked before anything is written.
    const TakeOverStart start = checkBeforeWriting(
        firm, readHeaderDates(kind.documentDate, kind.dvDate, kind.term, kind.authorisationDate, kind.letterDate),
        model, buffer.columnCount(), kind.lineTable, kind.refusedColumns, kind.lineFields);
    // A refusal returns before the lookup, the inserter and the run exist, so the outcome carries
    // just the message.
    if (!start.refusal.isEmpty()) {
        out.message = start.refusal;
        return out;
    }
    const HeaderDates& dates = start.dates;
    const QVector<MappedColumn>& columns = start.columns;
    const int nameColumn = firstColumnNamed(columns, QStringLiteral("Denumire")),
              englishNameColumn = firstColumnNamed(columns, kind.englishNameDestination),
              tariffColumn = firstColumnNamed(columns, QStringLiteral("Cod_Vamal")),
              unitColumn = firstColumnNamed(columns, QStringLiteral("UM")),
              countryColumn = firstColumnNamed(columns, QStringLiteral("Tara_Origine"));

    // The date here is the converted one, while run.date below keeps the text as typed. The order
    // must match the placeholders of existsQuery and the cells in keyCells.
    const QVariantList key = {kind.number, dates.document, kind.warehouse, kind.goodsKind};
    ArticleLookup articles(firm, kind.articleRules);
    LineInserter lines(firm, kind.lineTable, kind.lineFields);
    DocumentRun run;
    run.number = kind.number;
    run.date = kind.documentDate;
    run.existsQuery = kind.existsQuery;
    run.key = key;
    run.writeHeader = [&] { kind.writeHeader(dates); };
    run.writeRow = [&](int row, int position, const QString& code) {
        LineValues values = readLine(buffer, row, columns, kind.cellCount);
        auto file = [&](int column) { return fileValue(buffer, row, columns, column); };
        // A value whose column the model does not map is passed on as absent.
        const ArticleRow article =
            articles.lookUpOrCreate(code,
                                    {file(nameColumn), file(englishNameColumn), file(unitColumn), file(tariffColumn),
                                     kind.countryFromFile ? file(countryColumn) : std::nullopt});
        // Set after the line is read, so the document's key and position replace whatever the file
        // put in those cells, and before fillLine, which may read them.
        for (int k = 0; k < 4; ++k)
            values.cells[kind.keyCells[k]] = key.at(k);
        values.cells[kind.positionCell] = position;
        kind.fillLine(values, article, code, position, dates);
        lines.insert(values);
    };
    // The article code is taken from the last column mapped to Cod_MA_PF, whereas the fields above
    // use the first one of their name.
    out = runDocument(firm, buffer, lastColumnNamed(columns, QStringLiteral("Cod_MA_PF")), columns, run, progress);
    // Articles created during a run that was not written are not reported.
    out.newArticles = out.written ? articles.created() : 0;
    return out;
}

} // namespace tarvix::takeover::shared
