/*
 * Builds the SELECT texts that turn a package file into header rows and position rows, then runs
 * them on the staged source. The two public readers meet in one helper, which checks the model's
 * file type, opens the source, picks the query builder for headers, sheet positions or text
 * positions, and runs the text. The builders depend only on the model, the field names and the
 * source name passed to them. A column the model describes badly ends in a FileError while the
 * text is built, before the query runs.
 */
#include "PackageQueries.h"

#include "SourceOpening.h"

#include "core/FileHelpers.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace tarvix::takeover {

namespace {

// The source's field at the column's position, between square brackets.
QString fieldOf(const ImportModel& model, const ImportModelColumn& column, const QStringList& sourceFields)
{
    // Column numbers count from 1: with 5 fields, 1 to 5 pass, while 0 and 6 are refused here,
    // before the index below could leave the list.
    if (column.Numar_Coloana < 1 || column.Numar_Coloana > sourceFields.size())
        throw FileError(ModelProblem(model.Nume_Structura, QStringLiteral("coloana %1 (%2) nu exista in sursa, care are %3 campuri")
                                                .arg(column.Numar_Coloana)
                                                .arg(column.Dest_ColumnName)
                                                .arg(sourceFields.size())));
    return QLatin1Char('[') + sourceFields.at(column.Numar_Coloana - 1) + QLatin1Char(']');
}

// The destination field as the name of a select item: a plain identifier only.
QString destinationOf(const ImportModel& model, const ImportModelColumn& column)
{
    // The name goes into the query text without brackets, so a blank, comma or bracket in it would
    // change the statement. One letter or underscore may be followed by up to 127 letters, digits
    // or underscores.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,127}$"));
    if (!plain.match(column.Dest_ColumnName).hasMatch())
        throw FileError(ModelProblem(model.Nume_Structura, QStringLiteral("coloana %1 are campul destinatie \"%2\", care nu este un nume simplu")
                                                .arg(column.Numar_Coloana)
                                                .arg(column.Dest_ColumnName)));
    return column.Dest_ColumnName;
}

// The aggregate a line column is read through, from the ones the query texts may name.
QString aggregateOf(const ImportModel& model, const ImportModelColumn& column)
{
    static const QStringList allowed{QStringLiteral("SUM"), QStringLiteral("MIN"),   QStringLiteral("MAX"),
                                     QStringLiteral("AVG"), QStringLiteral("COUNT"), QStringLiteral("FIRST"),
                                     QStringLiteral("LAST")};
    // Trimming and upper case make " sum " read as SUM, and the checked word itself is returned,
    // so the raw FORMULA text never enters the query.
    const QString name = column.FORMULA.trimmed().toUpper();
    if (!allowed.contains(name))
        throw FileError(ModelProblem(model.Nume_Structura, QStringLiteral("coloana %1 (%2) are FORMULA \"%3\"; se accepta %4")
                                                .arg(column.Numar_Coloana)
                                                .arg(column.Dest_ColumnName, column.FORMULA, allowed.join(QStringLiteral(", ")))));
    return name;
}

QString queryText(const QStringList& items, const QString& source, const QStringList& grouping)
{
    QString text = QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + source;
    if (!grouping.isEmpty())
        text += QStringLiteral(" GROUP BY ") + grouping.join(QStringLiteral(", "));
    return text;
}

db::ResultSet readPackage(const ImportModel& model, const QString& filePath, const QString& sheetName,
                          const ReaderSettings& settings, bool header)
{
    if (model.Tip_Fisier != QLatin1String("TEXT") && model.Tip_Fisier != QLatin1String("EXCEL"))
        throw FileError(ModelProblem(model.Nume_Structura, QStringLiteral("pachetele se preiau numai din fisiere text si registre Excel")));
    // The opened source must stay alive until the end of the function, because the query runs on
    // its staged data.
    const OpenedSource opened = OpenModelSource(model, filePath, sheetName, settings);
    const QStringList& fields = opened.staged->fields();
    QString text;
    if (header)
        text = PackageHeaderQuery(model, fields, opened.source);
    else if (model.Tip_Fisier == QLatin1String("EXCEL"))
        text = PackageSheetPositionQuery(model, fields, opened.source);
    else
        text = PackageTextPositionQuery(model, fields, opened.source);
    // A column read as itself (grouped, or its first, last, least or greatest value) keeps its
    // staged kind under its destination's name: a yes/no cell stays a flag, a date a date.
    QHash<QString, QString> carried;
    const QVector<ImportModelColumn> columns = header ? model.headerColumns() : model.lineColumns();
    for (const ImportModelColumn& c : columns) {
        const QString aggregate = c.FORMULA.trimmed().toUpper();
        // Header queries and text line queries read each column unchanged and ignore FORMULA, so
        // SUM in a text model's row still keeps the staged kind. In a sheet's line query a GRUP
        // column or MAX keeps it, but SUM, AVG and COUNT compute a new value and are left out.
        const bool itself = header || model.Tip_Fisier != QLatin1String("EXCEL") || c.GRUP
            || (aggregate != QLatin1String("SUM") && aggregate != QLatin1String("AVG") && aggregate != QLatin1String("COUNT"));
        if (itself && c.Numar_Coloana >= 1 && c.Numar_Coloana <= fields.size())
            carried.insert(c.Dest_ColumnName, fields.at(c.Numar_Coloana - 1));
    }
    return opened.staged->query(text, carried);
}

} // namespace

QString PackageHeaderQuery(const ImportModel& model, const QStringList& sourceFields, const QString& source)
{
    QStringList items;
    QVector<int> numbers;
    for (const ImportModelColumn& c : model.headerColumns()) {
        items << fieldOf(model, c, sourceFields) + QStringLiteral(" AS ") + destinationOf(model, c);
        // Two destinations may read the same source column: with columns 3, 1, 3 there are three
        // select items, but the grouping lists only 1 and 3.
        if (!numbers.contains(c.Numar_Coloana))
            numbers << c.Numar_Coloana;
    }
    if (items.isEmpty())
        throw FileError(ModelProblem(model.Nume_Structura, QStringLiteral("nu are coloane de antet")));
    std::sort(numbers.begin(), numbers.end());
    QStringList grouping;
    for (int n : numbers) {
        // A column row with just the number is enough to get the field; the number passed the same
        // range check in the loop above.
        ImportModelColumn c;
        c.Numar_Coloana = n;
        grouping << fieldOf(model, c, sourceFields);
    }
    return queryText(items, source, grouping);
}

QString PackageSheetPositionQuery(const ImportModel& model, const QStringList& sourceFields, const QString& source)
{
    QStringList items;
    QStringList grouping;
    for (const ImportModelColumn& c : model.lineColumns()) {
        const QString field = fieldOf(model, c, sourceFields);
        // With GRUP on field A and SUM on field B the text becomes SELECT [A] AS X, SUM([B]) AS Y
        // FROM the source GROUP BY [A].
        if (c.GRUP) {
            items << field + QStringLiteral(" AS ") + destinationOf(model, c);
            grouping << field;
        } else {
            items << aggregateOf(model, c) + QLatin1Char('(') + field + QStringLiteral(") AS ") + destinationOf(model, c);
        }
    }
    // Without a GRUP column the aggregates would fold the whole sheet into one row, so the model
    // is refused; a model with no line columns ends here too.
    if (grouping.isEmpty())
        throw FileError(ModelProblem(model.Nume_Structura, QStringLiteral("nu are coloane de pozitie marcate GRUP")));
    return queryText(items, source, grouping);
}

QString PackageTextPositionQuery(const ImportModel& model, const QStringList& sourceFields, const QString& source)
{
    QStringList items;
    for (const ImportModelColumn& c : model.lineColumns())
        items << fieldOf(model, c, sourceFields) + QStringLiteral(" AS ") + destinationOf(model, c);
    if (items.isEmpty())
        throw FileError(ModelProblem(model.Nume_Structura, QStringLiteral("nu are coloane de pozitie")));
    // The empty grouping leaves out GROUP BY, so equal lines of the text stay separate positions.
    return queryText(items, source, {});
}

db::ResultSet ReadPackageHeaderRows(const ImportModel& model, const QString& filePath, const QString& sheetName,
                                    const ReaderSettings& settings)
{
    return readPackage(model, filePath, sheetName, settings, true);
}

db::ResultSet ReadPackagePositionRows(const ImportModel& model, const QString& filePath, const QString& sheetName,
                                      const ReaderSettings& settings)
{
    return readPackage(model, filePath, sheetName, settings, false);
}

} // namespace tarvix::takeover
