#pragma once

// How a fuzzing input becomes a reading, shared by the fuzzing targets and by the test that
// replays the committed inputs (fuzz/corpus, fuzz/findings) in the normal build.
//   text: the first byte chooses delimited or fixed width, the separator, a header line, the
//         notation and a sort clause; up to the first NUL is the Schema.ini body, the rest the file;
//   xls, xlsx, mdb: the whole file, read by a model of its kind.

#include "core/FileHelpers.h"
#include "takeover/logic/ImportModel.h"
#include "takeover/logic/ReaderSettings.h"
#include "takeover/logic/SourceReader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace tarvix::fuzz {

// Limits small enough for many inputs a second.
inline takeover::ReaderSettings fuzzSettings()
{
    takeover::ReaderSettings s;
    s.limits.fileBytes = 1 << 20;
    s.limits.lineCharacters = 4096;
    s.limits.lineFields = 256;
    s.limits.bufferBytes = 16 << 20;
    s.limits.queryTimeoutMs = 2000;
    return s;
}

inline takeover::ImportModelColumn fuzzColumn(int number)
{
    takeover::ImportModelColumn c;
    c.Numar_Coloana = number;
    c.Dest_ColumnName = QStringLiteral("C%1").arg(number);
    c.Format = number == 2 ? QStringLiteral("NUMBER") : QStringLiteral("TEXT");
    return c;
}

// Reads one input as the reader `kind` ("text", "xls", "xlsx", "mdb") in `folder`. True when it
// gave a buffer, false when the file was refused (a FileError): both are fine outcomes.
inline bool readInput(const QString& kind, const QByteArray& data, const QString& folder)
{
    takeover::ImportModel model;
    model.Nume_Structura = QStringLiteral("Fuzz");
    QByteArray file = data;
    QString name = QStringLiteral("fuzz.") + kind;
    QString sheet;
    if (kind == QLatin1String("text")) {
        if (data.isEmpty())
            return false;
        const auto choice = uchar(data.at(0));
        const QByteArray rest = data.mid(1);
        const qsizetype nul = rest.indexOf('\0');
        model.SchemaIni_Name = nul < 0 ? QString() : QString::fromLatin1(rest.left(nul));
        file = nul < 0 ? rest : rest.mid(nul + 1);
        name = QStringLiteral("Fuzz.txt");
        model.Tip_Fisier = QStringLiteral("TEXT");
        model.Structura = (choice & 1) ? QStringLiteral("FIXA") : QStringLiteral("DELIMITATA");
        static const char* const separators[] = {";", "TAB", "SPATIU", "||"};
        model.Delimitator = QString::fromLatin1(separators[(choice >> 1) & 3]);
        model.Column_Header = choice & 8;
        model.Format_Nr = (choice & 16) ? QStringLiteral("RO") : QStringLiteral("EN");
        model.Sort_Order = (choice & 32) ? QStringLiteral("ORDER BY 1") : QString();
        model.columns = {fuzzColumn(1), fuzzColumn(2)};
    } else if (kind == QLatin1String("mdb")) {
        model.Tip_Fisier = QStringLiteral("DATABASE");
        model.DataBase_Format = QStringLiteral("ACCESS");
        model.TableName = QStringLiteral("Articole");
        model.columns = {fuzzColumn(1)};
    } else {
        model.Tip_Fisier = QStringLiteral("EXCEL");
        sheet = QStringLiteral("Sheet1");
        model.columns = {fuzzColumn(1)};
    }
    const QString path = QDir(folder).filePath(name);
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(file);
    }
    try {
        takeover::readSource(model, path, sheet, fuzzSettings());
        return true;
    } catch (const FileError&) {
        return false;
    }
}

} // namespace tarvix::fuzz
