#include "DelimitedFile.h"

#include "SchemaIni.h"
#include "SourceText.h"
#include "Staging.h"

#include "core/FileHelpers.h"

#include <QFileInfo>
#include <QSet>

namespace tarvix::takeover {

QString NormalisedCopyPath(const QString& inputPath)
{
    // The name is made from the file's name alone, so that a short name without an extension
    // does not carry the copy into another folder.
    const QFileInfo info(inputPath);
    const QString name = info.fileName();
    const QString folder = inputPath.left(inputPath.size() - name.size());
    return folder + name.left(qMax<qsizetype>(0, name.size() - 4)) + QStringLiteral("_Nou.txt");
}

QString ModelSeparator(const ImportModel& model)
{
    if (model.Delimitator == QLatin1String("TAB"))
        return QStringLiteral("\t");
    if (model.Delimitator == QLatin1String("SPATIU"))
        return QStringLiteral(" ");
    if (model.Delimitator.isEmpty())
        throw FileError(QStringLiteral("Modelul %1 nu are delimitator.").arg(model.Nume_Structura));
    return model.Delimitator;
}

// Rule: RO text 1.234,56 -> 1234.56 (decimal dot) or 1234,56 (decimal comma); EN text
// 1,234.56 -> 1234.56 or 1234,56; any other notation leaves the text unchanged.
QString NormaliseNumberText(const QString& text, const QString& Format_Nr, bool decimalSeparatorIsNotDot)
{
    QString result = text;
    if (Format_Nr == QLatin1String("RO")) {
        result.remove(QLatin1Char('.'));
        if (!decimalSeparatorIsNotDot)
            result.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (Format_Nr == QLatin1String("EN")) {
        result.remove(QLatin1Char(','));
        if (decimalSeparatorIsNotDot)
            result.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return result;
}

std::optional<QVariant> ParseCopyNumber(const QString& text, bool decimalSeparatorIsNotDot)
{
    QString t = text.trimmed();
    t.remove(QLatin1Char('"'));
    if (t.isEmpty())
        return QVariant();
    const QChar decimal = decimalSeparatorIsNotDot ? QLatin1Char(',') : QLatin1Char('.');
    const QChar other = decimalSeparatorIsNotDot ? QLatin1Char('.') : QLatin1Char(',');
    if (t.contains(other))
        return std::nullopt;
    // [+-] digits [decimal digits] [e [+-] digits], at least one digit before the exponent.
    qsizetype i = 0;
    if (t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-'))
        ++i;
    qsizetype digits = 0;
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i == t.size() && digits > 0) {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        if (ok)
            return QVariant(n);
    }
    if (i < t.size() && t.at(i) == decimal) {
        ++i;
        while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            ++i;
        qsizetype exponent = 0;
        while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
            ++i;
            ++exponent;
        }
        if (exponent == 0)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    t.replace(decimal, QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return QVariant(d);
}

TextEncoding PrepareDelimitedFile(const QString& path, const ImportModel& model, const ReaderSettings& settings)
{
    QStringList copyLines;
    return PrepareDelimitedFile(path, model, settings, copyLines);
}

TextEncoding PrepareDelimitedFile(const QString& path, const ImportModel& model, const ReaderSettings& settings,
                                  QStringList& output, QVector<QStringList>* copyFields)
{
    if (model.columns.isEmpty())
        throw FileError(QStringLiteral("Modelul %1 nu are coloane.").arg(model.Nume_Structura));
    const QString separator = ModelSeparator(model);
    const TextLines input = ReadTextLines(path, settings);

    output.clear();
    if (copyFields) {
        copyFields->clear();
        copyFields->reserve(input.lines.size());
    }
    int first = 0;
    if (model.Column_Header && !input.lines.isEmpty()) {
        output << input.lines.first();
        if (copyFields) {
            QStringList names = SplitLine(input.lines.first(), separator, path, 1, settings.limits);
            if (names.size() > 1 && names.last().isEmpty())
                names.removeLast();
            *copyFields << names;
        }
        first = 1;
    }
    for (int i = first; i < input.lines.size(); ++i) {
        const int lineNumber = i + 1;
        // The fields come without their quotes (SplitLine).
        QStringList fields = SplitLine(input.lines.at(i), separator, path, lineNumber, settings.limits);
        QSet<int> treated;
        for (const ImportModelColumn& column : model.columns) {
            const int n = column.Numar_Coloana;
            if (n < 1 || n > fields.size())
                throw FileError(FileProblem(path, QStringLiteral("linia %1 are %2 campuri, dar coloana %3 a modelului (%4) cere campul %3")
                                                      .arg(lineNumber)
                                                      .arg(fields.size())
                                                      .arg(n)
                                                      .arg(column.Dest_ColumnName)));
            QString& field = fields[n - 1];
            if (column.Format == QLatin1String("NUMBER") && !treated.contains(n)) {
                treated.insert(n);
                field = NormaliseNumberText(field, model.Format_Nr, settings.decimalSeparatorIsNotDot);
                if (!ParseCopyNumber(field, settings.decimalSeparatorIsNotDot))
                    throw FileError(FileProblem(path, QStringLiteral("linia %1, coloana %2 (%3): \"%4\" nu este un numar")
                                                          .arg(lineNumber)
                                                          .arg(n)
                                                          .arg(column.Dest_ColumnName, field)));
            }
        }
        // A field that holds the separator or a quote goes into the copy between quotes, so
        // that the copy is cut into the same fields.
        QString joined;
        for (const QString& f : std::as_const(fields)) {
            joined += QuotedField(f, separator);
            joined += separator;
        }
        output << joined;
        if (copyFields)
            *copyFields << fields;
    }
    const QString copy = NormalisedCopyPath(path);
    WriteTextLines(copy, output, settings.codePage, input.encoding);
    WriteSchemaIniSection(copy, model, settings);
    return input.encoding;
}

} // namespace tarvix::takeover
