/*
 * Turns the lines of a text source into typed rows of a StagedSource. StageTextFile reads the file
 * and hands its lines to StageTextLines, which cuts them into fields, settles the field names and
 * one type per column, and then converts the cells and passes them on through beginTable, addRow
 * and endTable, in that order. A number that cannot be read, or text beyond the named fields, ends
 * the staging with a FileError, while a date that cannot be read stays a text. CheckModelColumns
 * compares a model's column numbers with the staged fields, so it has to run after the staging.
 */
#include "DelimitedFile.h"
#include "SourceStaging.h"
#include "SourceText.h"

#include "core/FileHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

namespace tarvix::takeover {

namespace {

enum class FieldType { Text, Number, Date, Flag };

// The type names are compared without regard to letter case, and a name that matches none of the
// tests gives Text, so an unknown type keeps its cells as they were read.
FieldType typeOf(const QString& type)
{
    if (SchemaIniLayout::isNumericType(type))
        return FieldType::Number;
    if (type.compare(QLatin1String("DateTime"), Qt::CaseInsensitive) == 0
        || type.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
        return FieldType::Date;
    if (type.compare(QLatin1String("Bit"), Qt::CaseInsensitive) == 0)
        return FieldType::Flag;
    return FieldType::Text;
}

// The first format that gives a valid date wins, and the day stands before the month in the dotted
// and slashed ones: "05/03/2024" is 5 March. A text that fits no format, such as "03/25/2024",
// comes back unchanged instead of stopping the staging.
QVariant dateValue(const QString& text)
{
    for (const QString& format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy"), QStringLiteral("dd/MM/yyyy"),
                                  QStringLiteral("d.M.yyyy"), QStringLiteral("d/M/yyyy")}) {
        const QDate d = QDate::fromString(text, format);
        if (d.isValid())
            return d;
    }
    for (const QString& format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("dd.MM.yyyy HH:mm:ss"),
                                  QStringLiteral("yyyy-MM-ddTHH:mm:ss")}) {
        const QDateTime t = QDateTime::fromString(text, format);
        if (t.isValid())
            return t;
    }
    return text;
}

// A text outside the list is false, an unexpected word included; there is no error for it.
QVariant flagValue(const QString& text)
{
    static const QStringList yes{QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("true"), QStringLiteral("yes"),
                                 QStringLiteral("da")};
    return yes.contains(text, Qt::CaseInsensitive);
}

// Cuts by running position: widths 5 and 3 take characters 0 to 4 and 5 to 7. A short line gives
// short or empty fields at its end, and text past the last width is dropped. Each column of the
// layout must hold a width, since it is read without a test.
QStringList cutFixed(const QString& line, const SchemaIniLayout& layout)
{
    QStringList fields;
    qsizetype at = 0;
    for (const SchemaIniLayout::Column& c : layout.columns) {
        fields << line.mid(at, *c.width);
        at += *c.width;
    }
    return fields;
}

} // namespace

// The encoding goes back to the caller because the staged rows no longer show it.
TextEncoding StageTextFile(StagedSource& staged, const QString& path, const QString& table, const TextShape& shape,
                           const ReaderSettings& settings)
{
    const TextLines text = ReadTextLines(path, settings);
    StageTextLines(staged, path, table, shape, text.lines, settings);
    return text.encoding;
}

void StageTextLines(StagedSource& staged, const QString& path, const QString& table, const TextShape& shape,
                    const QStringList& lines, const ReaderSettings& settings, const QVector<QStringList>* cutLines)
{
    // Cuts given by the caller come first, even before the fixed widths. They are matched by index
    // with the lines, a header line included, and a line past their end is cut here.
    const auto cutLine = [&](int i) {
        if (cutLines && i < cutLines->size())
            return cutLines->at(i);
        if (shape.fixedWidth)
            return cutFixed(lines.at(i), shape.layout);
        QStringList cut = SplitLine(lines.at(i), shape.separator, path, i + 1, settings.limits);
        // One empty field at the end is dropped, as a separator closing the line leaves it: the
        // fields "a", "b", "" become "a", "b". A lone empty field stays, so the list does not
        // become empty.
        if (cut.size() > 1 && cut.last().isEmpty())
            cut.removeLast();
        return cut;
    };
    // The header line is skipped as data even when a layout gives the names. With no lines at all
    // the index stays 0, so nothing is read from a missing first line.
    const int first = shape.headerLine && !lines.isEmpty() ? 1 : 0;
    // Without a header line or a layout the widest line names the fields: every line is cut
    // once before anything is staged. Otherwise each line is cut as it is staged.
    const bool widestNames = first == 0 && shape.layout.columns.isEmpty();
    QVector<QStringList> cut;
    if (widestNames) {
        cut.reserve(lines.size());
        for (int i = 0; i < lines.size(); ++i)
            cut << cutLine(i);
    }
    // Reuses the cuts made above when the widest line names the fields, so that no line is split
    // twice.
    const auto fieldsOf = [&](int i) { return widestNames ? cut.at(i) : cutLine(i); };

    QStringList names;
    // A layout goes before a header line for the names: its columns are used and the header's own
    // text is ignored.
    if (!shape.layout.columns.isEmpty()) {
        for (const SchemaIniLayout::Column& c : shape.layout.columns)
            names << c.name;
    } else if (first == 1) {
        names = fieldsOf(0);
        for (QString& n : names)
            n = n.trimmed();
    } else {
        // Lines of 2, 5 and 3 fields give the names F1 to F5. With no lines there are no names,
        // and beginTable refuses the source.
        qsizetype widest = 0;
        for (int i = first; i < lines.size(); ++i)
            widest = qMax(widest, fieldsOf(i).size());
        for (int n = 1; n <= widest; ++n)
            names << QStringLiteral("F%1").arg(n);
    }

    QVector<FieldType> types(names.size(), FieldType::Text);
    for (int c = 0; c < shape.layout.columns.size() && c < types.size(); ++c)
        types[c] = typeOf(shape.layout.columns.at(c).type);
    // The numbers count from 1 and are applied after the layout, so they override its type for the
    // same column; one outside the fields is ignored.
    for (int n : shape.numberFields)
        if (n >= 1 && n <= types.size())
            types[n - 1] = FieldType::Number;

    // Named fields (a header line, a layout) are all a line may fill: a line with text beyond
    // them would lose it, or show that a separator was taken for part of a value.
    const bool named = first == 1 || !shape.layout.columns.isEmpty();
    // The staged table may rename repeated or empty fields, while `names` keeps the source's own
    // texts for the messages below.
    staged.beginTable(table, names);
    QVector<QVariant> row(names.size());
    for (int i = first; i < lines.size(); ++i) {
        const QStringList fields = fieldsOf(i);
        if (named && !shape.fixedWidth) {
            // Extra fields that are blank are let through: with three names, a fourth field of
            // spaces passes and one holding "x" stops the staging.
            for (qsizetype extra = names.size(); extra < fields.size(); ++extra)
                if (!fields.at(extra).trimmed().isEmpty())
                    throw FileError(FileProblem(path, QStringLiteral("linia %1 are %2 campuri, mai multe decat cele %3 ale "
                                                                     "capului de tabel; campul %4 (\"%5\") nu are coloana")
                                                          .arg(i + 1)
                                                          .arg(fields.size())
                                                          .arg(names.size())
                                                          .arg(extra + 1)
                                                          .arg(fields.at(extra))));
        }
        // Each cell of the reused row is set on every pass, so a line with too few fields gets
        // nulls at its end and not the values of the line before.
        for (int c = 0; c < names.size(); ++c) {
            QString text = c < fields.size() ? fields.at(c) : QString();
            if (shape.fixedWidth)
                text = text.trimmed();
            // An empty cell is null whatever the column's type, so an empty flag stays apart from
            // a false one.
            if (text.isEmpty()) {
                row[c] = QVariant();
                continue;
            }
            switch (types.at(c)) {
            case FieldType::Number: {
                const std::optional<QVariant> number = ParseCopyNumber(text, settings.decimalSeparatorIsNotDot);
                if (!number)
                    throw FileError(FileProblem(path, QStringLiteral("linia %1, coloana %2 (%3): \"%4\" nu este un numar")
                                                          .arg(i + 1)
                                                          .arg(c + 1)
                                                          .arg(names.at(c), text)));
                row[c] = *number;
                break;
            }
            case FieldType::Date:
                row[c] = dateValue(text.trimmed());
                break;
            case FieldType::Flag:
                row[c] = flagValue(text.trimmed());
                break;
            case FieldType::Text:
                row[c] = text;
                break;
            }
        }
        staged.addRow(row);
    }
    // Has to follow the last row: the field spellings and kinds that query() relies on are
    // recorded there.
    staged.endTable();
}

// The model's column numbers count from 1: with four staged fields 1 to 4 pass, 0 and 5 are
// refused. The first bad column ends the check.
void CheckModelColumns(const ImportModel& model, const StagedSource& staged)
{
    for (const ImportModelColumn& column : model.columns) {
        if (column.Numar_Coloana < 1 || column.Numar_Coloana > staged.fields().size())
            throw FileError(FileProblem(staged.filePath(),
                                        QStringLiteral("coloana %1 a modelului (%2) nu exista in sursa, care are %3 campuri")
                                            .arg(column.Numar_Coloana)
                                            .arg(column.Dest_ColumnName)
                                            .arg(staged.fields().size())));
    }
}

} // namespace tarvix::takeover
