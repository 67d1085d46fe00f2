/*
 * Turns a report number into a finished report by reading its row and sub-report rows from the
 * common database. buildCatalogueReport resolves and loads the definition file, checks the
 * sub-reports and data procedures, and only then runs the procedures, each on the connection its
 * row selects. The results are shared between the layout data and the Excel sources, and the
 * header and footer texts are filled in last. Conditions the catalogue code itself refuses are
 * thrown as CatalogueError, whose text is meant for the user.
 */
#include "ReportCatalogue.h"

#include "database/procedures/ProcedureRegistry.h"

#include <QDir>
#include <QFileInfo>

namespace tarvix::reports {

namespace {

// Positions of Return_Report's row.
enum ReportColumn {
    // These are zero-based places in the SELECT list of kReportRow, so a column added or moved
    // there must be matched here: SP_NAME is seventh in the list, hence 6. FilePath is XML_FILE,
    // not the XML_PATH column beside it.
    RepId = 0,
    RepName = 1,
    HasFile = 3,
    FilePath = 4,
    ProcedureName = 6,
    ParameterCount = 7,
    Connection = 10,
    LayoutA = 11,
    LayoutB = 12,
    Caption = 13
};
// Positions of Return_Report_SUB's rows.
enum SubColumn { SubReportName = 2, SubProcedureName = 7, SubParameterCount = 8, SubConnection = 11 };

// A report with more sub-reports is refused, not cut down to this number.
constexpr int maxSubreports = 3;

const QString kReportRow =
    QStringLiteral("SELECT REP_ID, REP_NAME, REP_DESC, Exista_XML, XML_FILE, XML_PATH, SP_NAME, SP_NrPar, "
                   "SP_NrPar_Obligatorii, Exista_SUB_Reports, Conexiune, Orientare, Hartie, Titlu FROM Reports "
                   "WHERE REP_ID = ?");
// The inner join drops sub-report rows whose REP_ID has no row in Reports. The order by SUB_ORDINE
// fixes the order in which the sub-report procedures run and which result counts as the first one
// for Excel.
const QString kSubReportRows = QStringLiteral(
    "SELECT s.REP_ID, s.SUB_ORDINE, s.SUB_REP_NAME, s.SUB_DESC, s.SUB_LOCATIE, s.SUB_NAME, s.Link_TEXT, s.SP_NAME, "
    "s.SP_NrPar, r.REP_NAME, r.XML_FILE, s.Conexiune FROM Reports_SUB s JOIN Reports r ON r.REP_ID = s.REP_ID "
    "WHERE s.REP_ID = ? ORDER BY s.SUB_ORDINE");

// Trimming makes a blank-only column empty, so the isEmpty checks of the callers catch it as well.
QString catalogueText(const db::ResultSet& rows, int row, int column)
{
    return rows.value(row, column).toString().trimmed();
}

// Null reads as 0, which has a meaning in each use: no definition file, a procedure without
// parameters, or the firm's connection.
int catalogueNumber(const db::ResultSet& rows, int row, int column)
{
    const QVariant v = rows.value(row, column);
    return v.isNull() ? 0 : v.toInt();
}

// A folder in "/" form with one trailing "/".
QString folderOf(const QString& path)
{
    // cleanPath drops a trailing "/" except on a root folder, so the slash is added only where it
    // is absent.
    QString f = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

// The path with its links resolved as far as it exists (a missing file keeps its own name).
QString realPath(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // canonicalFilePath is empty for a missing file, so the folder is resolved instead and the
    // file name put back. A file that does not exist yet can then still be compared with a
    // resolved folder.
    const QFileInfo dir(info.absolutePath());
    return (dir.exists() ? dir.canonicalFilePath() : QDir::cleanPath(info.absolutePath())) + u'/' + info.fileName();
}

// Both sides are resolved first, so a link inside the folder that points elsewhere does not count
// as lying under it. The closing "/" of the root keeps neighbours apart: "/rap/" is no prefix of
// "/rap2/x.xml".
bool liesUnder(const QString& path, const QString& folder)
{
    const QString root = folderOf(realPath(folder));
    return realPath(path).startsWith(root);
}

// The connection a catalogue selector names: 0 the firm's database, anything else the common one.
const db::Database& connectionOf(int selector, const ReportSession& session)
{
    return selector == 0 ? session.firmConnection : session.commonConnection;
}

// A catalogue data procedure runs only when it is registered and the request holds the
// parameters it takes.
void checkDataProcedure(const db::ProcedureRegistry& procedures, const QString& name, int count,
                        const ReportRequest& request)
{
    if (name.isEmpty())
        throw CatalogueError(QStringLiteral("Raportul %1 nu are procedura de date.").arg(request.number));
    if (!procedures.contains(name))
        throw CatalogueError(QStringLiteral("Procedura de date %1 a raportului %2 nu este inregistrata in program.")
                                 .arg(name)
                                 .arg(request.number));
    // The count comes from the catalogue and may disagree with the request. Without this test mid
    // would quietly pass fewer parameters than asked, or the whole list for a negative count.
    if (count < 0 || count > request.parameters.size())
        throw CatalogueError(QStringLiteral("Procedura %1 a raportului %2 cere %3 parametri; cererea are %4.")
                                 .arg(name)
                                 .arg(request.number)
                                 .arg(count)
                                 .arg(request.parameters.size()));
}

// Runs a checked data procedure with the first `count` request parameters on the connection
// its selector names.
db::ResultSet runDataProcedure(const db::ProcedureRegistry& procedures, const QString& name, int count, int connection,
                               const ReportRequest& request, const ReportSession& session)
{
    // With a count of 2 and three request parameters, the first two are passed and the third is
    // ignored.
    return procedures.call(connectionOf(connection, session), name, request.parameters.mid(0, count)).rows;
}

// Lets the layout rows and the Excel sources hold the same result set, which lives until the last
// of them is released.
std::shared_ptr<const db::ResultSet> shared(db::ResultSet rows)
{
    return std::make_shared<const db::ResultSet>(std::move(rows));
}

} // namespace

// The registered forms run the same SQL as catalogueReport and catalogueSubReports;
// buildCatalogueReport calls those two directly and does not need these registrations.
void registerCatalogueProcedures(db::ProcedureRegistry& registry)
{
    registry.add(QStringLiteral("Return_Report"), 1,
                 [](const db::Database& db, QVariantList& params) { return db.query(kReportRow, {params.value(0)}); });
    registry.add(QStringLiteral("Return_Report_SUB"), 1, [](const db::Database& db, QVariantList& params) {
        return db.query(kSubReportRows, {params.value(0)});
    });
}

db::ResultSet catalogueReport(const db::Database& common, qint32 number)
{
    return common.query(kReportRow, {number});
}

db::ResultSet catalogueSubReports(const db::Database& common, qint32 number)
{
    return common.query(kSubReportRows, {number});
}

// The base class gets the message as UTF-8 for what(), while m_message keeps the QString for
// display.
CatalogueError::CatalogueError(const QString& message, const QString& title)
    : std::runtime_error(message.toStdString()),
      m_message(message),
      m_title(title)
{
}

QString missingReportMessage()
{
    return QStringLiteral("Eroare la determinare numar Report ");
}

QString resolveDefinitionPath(const QString& stored, const ReportSession& session)
{
    QString path = stored;
    // A single space counts as empty too, for a stored value that was not trimmed.
    if (path.isEmpty() || path == QLatin1String(" "))
        throw CatalogueError(QStringLiteral("Raportul nu are fisier de definitie."));
    if (path.startsWith(u'$')) {
        // For "$App.Path$\System\x.xml" the closing "$" is at index 9: mid(1, 8) gives "App.Path"
        // and mid(10) gives "\System\x.xml", which is appended to the installation folder.
        const qsizetype close = path.indexOf(u'$', 1);
        if (close < 0)
            throw CatalogueError(QStringLiteral("Calea fisierului de definitie nu poate fi citita: ") + stored);
        if (path.mid(1, close - 1) == QLatin1String("App.Path"))
            path = session.installationFolder + path.mid(close + 1);
    }
    path = QDir::fromNativeSeparators(path);
    // fromNativeSeparators converts backslashes only on Windows; this line does it on other
    // platforms too.
    path.replace(u'\\', u'/');
    // The folder is joined by plain concatenation, so definitionFolder must end with a separator.
    // A path with an unknown "$" token is relative as well and lands here.
    if (QDir::isRelativePath(path))
        path = session.definitionFolder + path;
    path = QDir::cleanPath(path);
    const QString shipped = session.installationFolder + QStringLiteral("System/ReportDefinition/");
    // The test comes after the path is joined and cleaned, so ".." steps are already applied:
    // "../x.xml" under "/a/rap/" has become "/a/x.xml" and is refused unless that lies in the
    // shipped folder.
    if (!liesUnder(path, session.definitionFolder) && !liesUnder(path, shipped))
        throw CatalogueError(QStringLiteral("Fisierul de definitie nu este in folderul rapoartelor: ")
                             + QDir::toNativeSeparators(path));
    return path;
}

BuiltReport buildCatalogueReport(const ReportRequest& request, const ReportSession& session,
                                 const db::ProcedureRegistry& procedures)
{
    const db::ResultSet row = catalogueReport(session.commonConnection, request.number);
    if (row.isEmpty())
        throw CatalogueError(missingReportMessage());

    const QString reportName = catalogueText(row, 0, RepName);
    const QString path = catalogueNumber(row, 0, HasFile) != 0
        ? resolveDefinitionPath(catalogueText(row, 0, FilePath), session)
        : QString();
    // Reached when Exista_XML is zero or null; an empty stored name has already thrown in
    // resolveDefinitionPath.
    if (path.isEmpty())
        throw CatalogueError(QStringLiteral("Raportul %1 nu are fisier de definitie.").arg(request.number));
    if (!QFileInfo(path).isFile())
        throw CatalogueError(QStringLiteral("Nu exista fisierul de definitie: ") + QDir::toNativeSeparators(path));
    const ReportFile file = ReportFile::load(path);

    BuiltReport built;
    built.definition = file.report(reportName);

    // The sub-reports and the data procedures, all checked before any procedure runs.
    struct Sub {
        QString report, procedure, section, field, link;
        int count = 0, connection = 0;
        ReportDefinition definition;
    };
    QList<Sub> subs;
    // Sub-report rows are read only when this flag is set, so rows in Reports_SUB have no effect
    // without it.
    if (row.value(0, QStringLiteral("Exista_SUB_Reports")).toInt() != 0) {
        const db::ResultSet subRows = catalogueSubReports(session.commonConnection, request.number);
        if (subRows.rowCount() > maxSubreports)
            throw CatalogueError(QStringLiteral("Raportul %1 are %2 subrapoarte; cel mult %3 sunt posibile.")
                                     .arg(request.number)
                                     .arg(subRows.rowCount())
                                     .arg(maxSubreports));
        for (int k = 0; k < subRows.rowCount(); ++k) {
            Sub s{catalogueText(subRows, k, SubReportName),
                  catalogueText(subRows, k, SubProcedureName),
                  subRows.value(k, QStringLiteral("SUB_LOCATIE")).toString().trimmed(),
                  subRows.value(k, QStringLiteral("SUB_NAME")).toString().trimmed(),
                  subRows.value(k, QStringLiteral("Link_TEXT")).toString(),
                  catalogueNumber(subRows, k, SubParameterCount),
                  catalogueNumber(subRows, k, SubConnection),
                  ReportDefinition()};
            // This check is what allows the later loop to use the field pointer without testing it
            // for null.
            if (!built.definition.field(s.section, s.field))
                throw CatalogueError(QStringLiteral("Raportul %1 nu are campul %2 in sectiunea %3.")
                                         .arg(reportName, s.field, s.section));
            checkDataProcedure(procedures, s.procedure, s.count, request);
            s.definition = file.report(s.report);
            subs.append(s);
        }
    }
    const QString mainProcedure = catalogueText(row, 0, ProcedureName);
    const int mainCount = catalogueNumber(row, 0, ParameterCount);
    // The main procedure is checked last, but still before the first sub-report procedure runs, so
    // a wrong catalogue row fails without any data query having started.
    checkDataProcedure(procedures, mainProcedure, mainCount, request);

    for (const Sub& s : subs) {
        auto rows = shared(runDataProcedure(procedures, s.procedure, s.count, s.connection, request, session));
        ReportField* field = built.definition.field(s.section, s.field);
        // The link condition travels in the field's own text, replacing whatever the definition
        // file held there.
        field->text = s.link;
        field->canGrow = true; // the field takes the sub-report's full height
        built.data.attach(field->name, s.definition, rowsOf(rows));
        built.excelSources.append(rows);
    }
    auto mainRows = shared(
        runDataProcedure(procedures, mainProcedure, mainCount, catalogueNumber(row, 0, Connection), request, session));
    built.data.main = rowsOf(mainRows);
    applyPrinterLayout(built.definition.page, catalogueNumber(row, 0, LayoutA), catalogueNumber(row, 0, LayoutB));

    built.caption = catalogueText(row, 0, Caption);
    // An untitled report is exported under its name in the definition file.
    built.exportBaseName = built.caption.isEmpty() ? reportName : built.caption;

    // The catalogue's data go to Excel; the DVOT sheets' first sub-report too.
    const QList<std::shared_ptr<const db::ResultSet>> subSources = built.excelSources;
    built.excelSources = {mainRows};
    if ((request.number == 99997 || request.number == 99998) && !subSources.isEmpty())
        built.excelSources.append(subSources.first());

    ReportDefinition& d = built.definition;
    setFieldText(d, QStringLiteral("Header"), QStringLiteral("Rep_ID"), row.value(0, RepId).toString());
    setFieldText(d, QStringLiteral("Header"), QStringLiteral("USER"), session.userLine());
    setFieldText(d, QStringLiteral("Footer"), QStringLiteral("UserName"), session.userName);
    applyLetterhead(d, session, session.catalogueFirmBlock());
    setFieldText(d, QStringLiteral("Page Footer"), QStringLiteral("CopyRight"), session.vendorLine());
    return built;
}

void pointCatalogueAt(const db::Database& common, const QString& folder)
{
    // There is no WHERE, so every row is changed. buildCatalogueReport does not read this column:
    // it resolves XML_FILE against the session's folders.
    common.exec(QStringLiteral("UPDATE Reports SET XML_PATH = ?"), {folder});
}

} // namespace tarvix::reports
