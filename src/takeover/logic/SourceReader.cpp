/*
 * Turns an external file into a buffer in three steps: choose the opener for the model's file
 * type, stage the rows in a StagedSource, then query that. Each opener fills an OpenedSource in
 * which either source holds the bracketed table name or query holds the model's own SELECT, and
 * BufferQuery and readSource tell the two apart by whether query is empty. The name in source has
 * to match the one the rows were staged under, or the query finds no table.
 */
#include "SourceReader.h"

#include "DelimitedFile.h"
#include "SchemaIni.h"
#include "SourceOpening.h"
#include "SourceStaging.h"

#include "core/FileHelpers.h"
#include "database/MakeUpdatableCopy.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace tarvix::takeover {

namespace {

QString bracketed(const QString& name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// The tables of the catalogue that a query text names (as a whole word, in any letter case).
QStringList namedIn(const QString& query, const QStringList& names)
{
    QStringList found;
    for (const QString& name : names) {
        // The name is escaped, so a dot or bracket in it is matched as itself. Any character but
        // an ASCII letter, digit or underscore borders a word: Facturi is found in "FROM
        // [Facturi]" but not in "FROM Facturi_2024".
        const QRegularExpression word(QStringLiteral("(^|[^A-Za-z0-9_])") + QRegularExpression::escape(name)
                                          + QStringLiteral("($|[^A-Za-z0-9_])"),
                                      QRegularExpression::CaseInsensitiveOption);
        if (word.match(query).hasMatch())
            found << name;
    }
    return found;
}

OpenedSource openText(const ImportModel& model, const QString& filePath, const ReaderSettings& settings)
{
    OpenedSource opened;
    TextShape shape;
    QString path;
    QStringList copyLines;
    QVector<QStringList> copyFields;
    if (model.Structura == QLatin1String("DELIMITATA")) {
        // Fills copyLines and copyFields too. The encoding set here is also what the staging
        // choice below tests: it is still empty for a fixed-width file, which gets its encoding
        // from StageTextFile.
        opened.textEncoding = PrepareDelimitedFile(filePath, model, settings, copyLines, &copyFields);
        path = NormalisedCopyPath(filePath);
        shape.separator = ModelSeparator(model);
        shape.headerLine = model.Column_Header;
        for (const ImportModelColumn& c : model.columns)
            if (c.Format == QLatin1String("NUMBER"))
                shape.numberFields << c.Numar_Coloana;
        shape.layout = SchemaIniLayout::parse(model.SchemaIni_Name);
        // The copy is cut as it was written; the section gives its names and types only.
        shape.layout.format = SchemaIniLayout::Format::Delimited;
    } else if (model.Structura == QLatin1String("FIXA")) {
        // The layout is checked before WriteSchemaIniSection, so a model without
        // Format=FixedLength is refused with no section written.
        shape.layout = SchemaIniLayout::parse(model.SchemaIni_Name);
        if (shape.layout.format != SchemaIniLayout::Format::FixedLength)
            throw FileError(ModelProblem(model.Nume_Structura, QStringLiteral("textul Schema.ini nu descrie un fisier cu latime fixa (Format=FixedLength)")));
        WriteSchemaIniSection(filePath, model, settings);
        path = filePath;
        shape.fixedWidth = true;
        shape.headerLine = shape.layout.columnNameHeader;
    } else {
        throw FileError(ModelProblem(model.Nume_Structura, QStringLiteral("structura \"%1\" nu este nici DELIMITATA, nici FIXA").arg(model.Structura)));
    }
    const QString table = QFileInfo(path).fileName();
    opened.staged = std::make_unique<StagedSource>(path, settings.limits);
    // The copy of a delimited file is staged as it was written, without reading it back.
    if (opened.textEncoding)
        StageTextLines(*opened.staged, path, table, shape, copyLines, settings, &copyFields);
    else
        opened.textEncoding = StageTextFile(*opened.staged, path, table, shape, settings);
    opened.source = bracketed(table);
    return opened;
}

OpenedSource openSheet(const ImportModel& model, const QString& filePath, const QString& sheetName,
                       const ReaderSettings& settings)
{
    QString sheet = sheetName.trimmed();
    // The caller's sheet comes first, then the model's, then Sheet1. Both names are trimmed before
    // the test, so one of blanks counts as none.
    if (sheet.isEmpty())
        sheet = model.Work_Sheet_Name.trimmed();
    if (sheet.isEmpty())
        sheet = QStringLiteral("Sheet1");
    OpenedSource opened;
    opened.staged = std::make_unique<StagedSource>(filePath, settings.limits);
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    if (suffix == QLatin1String("xls"))
        StageXlsSheet(*opened.staged, filePath, sheet, settings);
    else if (suffix == QLatin1String("xlsx"))
        StageXlsxSheet(*opened.staged, filePath, sheet, settings);
    else
        throw FileError(FileProblem(filePath, QStringLiteral("nu este un registru Excel (.xls sau .xlsx)")));
    // The staging adds the same $ to the sheet's name for its table: Sheet1 is staged as "Sheet1$"
    // and queried as [Sheet1$].
    opened.source = bracketed(sheet + QLatin1Char('$'));
    return opened;
}

OpenedSource openDatabase(const ImportModel& model, const QString& filePath, const ReaderSettings& settings)
{
    if (model.DataBase_Format != QLatin1String("ACCESS"))
        throw FileError(ModelProblem(model.Nume_Structura, QStringLiteral("formatul de baza de date \"%1\" nu poate fi citit; se citesc numai "
                                                           "tabele din fisiere Access (ACCESS)")
                                                .arg(model.DataBase_Format)));
    const AccessCatalogue catalogue = ReadAccessCatalogue(filePath, settings);
    OpenedSource opened;
    QStringList tables;
    // Only SELECT in capitals makes TableName a query; any other text is taken whole as the name
    // of one table.
    if (model.TableName.contains(QLatin1String("SELECT"))) {
        // Checked before anything is staged: the SELECT runs on the staged tables alone, so a
        // saved query it names would be missing there.
        const QStringList queries = namedIn(model.TableName, catalogue.queries);
        if (!queries.isEmpty())
            throw FileError(FileProblem(filePath, QStringLiteral("interogarea salvata %1 nu poate fi citita; se citesc numai tabele")
                                                      .arg(queries.join(QStringLiteral(", ")))));
        tables = namedIn(model.TableName, catalogue.tables);
        opened.query = model.TableName;
    } else {
        tables << model.TableName;
        opened.source = bracketed(model.TableName);
    }
    opened.staged = std::make_unique<StagedSource>(filePath, settings.limits);
    StageAccessTables(*opened.staged, filePath, tables, settings);
    return opened;
}

} // namespace

// The type names are compared exactly, capitals included. sheetName matters to EXCEL alone, and
// textEncoding is set for TEXT alone.
OpenedSource OpenModelSource(const ImportModel& model, const QString& filePath, const QString& sheetName,
                             const ReaderSettings& settings)
{
    if (model.Tip_Fisier == QLatin1String("TEXT"))
        return openText(model, filePath, settings);
    if (model.Tip_Fisier == QLatin1String("EXCEL"))
        return openSheet(model, filePath, sheetName, settings);
    if (model.Tip_Fisier == QLatin1String("DATABASE"))
        return openDatabase(model, filePath, settings);
    throw FileError(ModelProblem(model.Nume_Structura, QStringLiteral("tipul de fisier \"%1\" nu este TEXT, EXCEL sau DATABASE").arg(model.Tip_Fisier)));
}

// Sort_Order is appended as it stands, so it must bring its own ORDER BY: "ORDER BY Data" on a
// sheet gives "SELECT * FROM [Sheet1$] ORDER BY Data". An empty one just leaves the blank at the
// end.
QString BufferQuery(const ImportModel& model, const OpenedSource& opened)
{
    const QString from = opened.query.isEmpty() ? QStringLiteral("SELECT * FROM ") + opened.source : opened.query;
    return from + QLatin1Char(' ') + model.Sort_Order;
}

BufferRecordset readSource(const ImportModel& model, const QString& filePath, const QString& sheetName,
                           const ReaderSettings& settings, std::optional<TextEncoding>* textEncoding)
{
    const OpenedSource opened = OpenModelSource(model, filePath, sheetName, settings);
    if (textEncoding)
        *textEncoding = opened.textEncoding;
    // For a SELECT the model's column numbers count the fields of its result, not those of a
    // staged table, so that case is left to the check after the query.
    if (opened.query.isEmpty())
        CheckModelColumns(model, *opened.staged);
    const db::ResultSet rows = opened.staged->query(BufferQuery(model, opened));
    for (const ImportModelColumn& column : model.columns) {
        // Column numbers start at 1: with 5 fields, 0 and 6 are both refused here, before the
        // buffer is made.
        if (column.Numar_Coloana < 1 || column.Numar_Coloana > rows.fieldCount())
            throw FileError(FileProblem(filePath, QStringLiteral("coloana %1 a modelului (%2) nu exista in sursa, care are %3 campuri")
                                                      .arg(column.Numar_Coloana)
                                                      .arg(column.Dest_ColumnName)
                                                      .arg(rows.fieldCount())));
    }
    return db::MakeUpdatableCopy(rows);
}

} // namespace tarvix::takeover
