/*
 * Takes a customs declaration from the window's data to a file, once for import and once for
 * export. Each run checks the file name, fetches the articles from the database and builds the
 * content in memory; both then hand over to one helper that places and writes the file. Because
 * writing comes last, a refusal thrown earlier leaves no file behind. The import run can also
 * renumber its articles first, in a transaction of its own.
 */
#include "SadGeneration.h"

#include "DeclarationProcedures.h"
#include "SadLineChecks.h"

#include "database/EngineDialect.h"
#include "database/Dialect.h"
#include "database/TransactionGuard.h"
#include "entries/logic/DutyChains.h"

namespace tarvix::declarations {

QString checkedSadStem(const QString& typed)
{
    const auto stem = sadFileStem(typed);
    if (!stem)
        throw SadRefusal(sadFileNameRefusal(typed));
    return *stem;
}

namespace {

// IMP_Calculeaza_Articol_Nr (or _Detaliu): the group's articles numbered again, in one
// transaction under the lock of the group's duties, unless a validated entry froze them.
void renumberArticles(const db::Database& firm, const db::DvGroupKey& group, bool perDocument)
{
    // commit is reached only after the numbering has succeeded; the return for a validated group
    // leaves without it.
    db::TransactionGuard transaction(firm);
    const entries::duty::Scope scope = entries::duty::groupScope(firm, group);
    entries::duty::lockScope(firm, scope);
    // Asked after lockScope, so the answer is obtained while the lock is held.
    if (entries::groupValidated(firm, group))
        return;
    entries::duty::numberArticles(firm, scope, perDocument);
    transaction.commit();
}

SadWritten writeBuilt(const SadBuilt& built, const QString& stem, const SadDestination& destination)
{
    const SadPlacement placement = placeSadFile(destination.asyFolder, destination.dataFolder, stem);
    writeSadBytes(placement, built.file);
    return {placement, built.articles, built.issues};
}

} // namespace

SadWritten runImportSad(const db::Database& firm, const ImportSadRun& run)
{
    // Comes before the renumbering, so a bad name refuses the run while the article numbers are
    // still untouched.
    const QString stem = checkedSadStem(run.header.SadFile);
    if (run.renumber)
        renumberArticles(firm, run.group, run.perDocument);
    // Follows the renumbering because the gaps are named by article number: checked earlier, the
    // message could cite numbers that have just been replaced.
    checkImportSadLines(firm, run.group);
    const QList<ImportSadArticle> articles = importSadArticles(importDeclarationArticles(firm, run.group));
    return writeBuilt(buildImportSad(run.header, run.marks, articles, run.documents, run.options), stem,
                      run.destination);
}

SadWritten runExportSad(const db::Database& firm, const ExportSadRun& run)
{
    const QString stem = checkedSadStem(run.header.SadFile);
    // Lohn has its own query; any other kind reads the return articles.
    const db::ResultSet rows = run.choice.kind == ExportSadKind::Lohn ? exportLabourArticles(firm, run.declaration)
                                                                      : exportReturnArticles(firm, run.declaration);
    return writeBuilt(buildExportSad(run.header, run.marks, run.choice, exportSadArticles(rows), run.documents,
                                     run.options),
                      stem, run.destination);
}

} // namespace tarvix::declarations
