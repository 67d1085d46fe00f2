#include "ReaderFixtures.h"
#include "ReaderValues.h"

#include "support/EntryFixture.h"
#include "support/TestServer.h"

#include "takeover/logic/PackageQueries.h"
#include "takeover/logic/PackageTakeOver.h"
#include "takeover/logic/SourceReader.h"
#include "takeover/logic/TakeOverEntry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::takeover;
using namespace tarvix::test;

// The text files an office suite wrote from one sheet (fixtures/office/make-texts.sh), each read
// through the buffer, the package queries and the single take-over, cell by cell against what
// the suite shows of that sheet.

namespace {

// Cod, Denumire, Cantitate and Pret_unitar of the sheet; Data and Nota are read but not taken over.
ImportModel textModel(const QString& separator)
{
    ImportModel m = delimitedModel(separator, QStringLiteral("EN"), true,
                                   {modelColumn(1, QStringLiteral("Cod_MA_PF")), modelColumn(2, QStringLiteral("Denumire")),
                                    modelColumn(3, QStringLiteral("Cantitate"), QStringLiteral("NUMBER")),
                                    modelColumn(4, QStringLiteral("PretUnitar_Valuta"), QStringLiteral("NUMBER"))});
    return m;
}

// A package model of the same file: the code is the document, the other columns its lines.
ImportModel textPackageModel(const QString& separator)
{
    ImportModel m = textModel(separator);
    m.columns = {modelColumn(1, QStringLiteral("Document_Numar"), QStringLiteral("TEXT"), true),
                 modelColumn(2, QStringLiteral("Denumire")),
                 modelColumn(3, QStringLiteral("Cantitate"), QStringLiteral("NUMBER")),
                 modelColumn(6, QStringLiteral("Nota"))};
    return m;
}

// The entry package of the same file: a document per code and date, its lines named and counted.
ImportModel officeEntryPackageModel(const QString& separator)
{
    ImportModel m = textModel(separator);
    m.columns = {modelColumn(1, QStringLiteral("Document_Numar"), QStringLiteral("TEXT"), true),
                 modelColumn(5, QStringLiteral("Document_Data"), QStringLiteral("TEXT"), true),
                 modelColumn(1, QStringLiteral("Document_Numar")), modelColumn(5, QStringLiteral("Document_Data")),
                 modelColumn(1, QStringLiteral("Cod_MA_PF")), modelColumn(2, QStringLiteral("Denumire")),
                 modelColumn(3, QStringLiteral("Cantitate"), QStringLiteral("NUMBER"))};
    return m;
}

// The copy of a fixture in a folder of its own (the reading writes the normalised copy beside it).
QString textFixture(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::copy(QFINDTESTDATA(QStringLiteral("fixtures/office/") + name), path);
    return path;
}

} // namespace

class TestOfficeTexts : public QObject {
    Q_OBJECT

private slots:
    void officeTexts_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("comma");   // "Șurub; țeavă" as the file can hold it
        QTest::addColumn<QString>("tile");    // "Țiglă, roșie" likewise
        QTest::addColumn<bool>("unicode");    // whether the file holds every letter
        // Windows-1250 has no comma-below letters: the suite writes "?" for them.
        const struct {
            const char* file;
            const char* separator;
            TextEncoding encoding;
            bool unicode;
        } files[] = {
            {"texte-1250.csv", ";", TextEncoding::CodePage, false},
            {"texte-utf8.csv", ";", TextEncoding::Utf8, true},
            {"texte-utf8-bom.csv", ";", TextEncoding::Utf8Marked, true},
            {"texte-utf16.txt", "TAB", TextEncoding::Utf16LittleEndian, true},
            {"texte-1250.txt", "TAB", TextEncoding::CodePage, false},
        };
        for (const auto& f : files) {
            for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
                QTest::addRow("%s %s", f.file, engine == db::Engine::Sqlite ? "sqlite" : "postgres")
                    << engine << QString::fromLatin1(f.file) << QString::fromLatin1(f.separator) << int(f.encoding)
                    << (f.unicode ? QString::fromUtf8("Șurub; țeavă") : QStringLiteral("?urub; ?eavă"))
                    << (f.unicode ? QString::fromUtf8("Țiglă, roșie") : QString::fromUtf8("?iglă, ro?ie")) << f.unicode;
            }
        }
    }
    void officeTexts()
    {
        QFETCH(QString, file);
        QFETCH(QString, separator);
        QFETCH(int, encoding);
        QFETCH(QString, comma);
        QFETCH(QString, tile);
        QTemporaryDir dir;
        const QString path = textFixture(dir, file);

        // The buffer: the header's names as spelt, every cell as the suite shows it.
        std::optional<TextEncoding> read;
        const BufferRecordset buffer = readSource(textModel(separator), path, QString(), ReaderSettings(), &read);
        QVERIFY(read.has_value());
        QCOMPARE(int(*read), encoding);
        QCOMPARE(buffer->fieldNames(),
                 QStringList({"Cod", "Denumire", "Cantitate", "Pret_unitar", "Data", "Nota"}));
        // Cell by cell as the suite shows the sheet in its own export (fixtures/office/
        // texte-valori.csv), the letters a Windows-1250 file cannot hold written as "?".
        QFETCH(bool, unicode);
        const QVector<QStringList> shown = suiteCsvRows(QFINDTESTDATA("fixtures/office/texte-valori.csv"));
        QCOMPARE(buffer->fieldNames(), shown.first());
        QCOMPARE(buffer->rowCount(), shown.size() - 1);
        for (int r = 0; r < buffer->rowCount(); ++r)
            for (int c = 0; c < buffer->columnCount(); ++c) {
                QString expected = shown.at(r + 1).value(c);
                if (!unicode)
                    for (const char16_t letter : {u'Ș', u'ș', u'Ț', u'ț'})
                        expected.replace(QChar(letter), QLatin1Char('?'));
                QVERIFY2(suiteShown(buffer->value(r, c)) == expected,
                         qPrintable(QStringLiteral("row %1, column %2: read \"%3\", the suite shows \"%4\"")
                                        .arg(r + 2)
                                        .arg(shown.first().at(c), suiteShown(buffer->value(r, c)), expected)));
            }
        QCOMPARE(typedRows(*buffer),
                 QStringList({"text RF-1 | text " + comma + " | whole 3 | fraction 12.5 | text 01.03.2024 | text zis \"da\"",
                              QString::fromUtf8("text RF-1 | text Şurub ţeavă ŞŢ | whole 10 | fraction 0.125 | text 31.12.1999 | null"),
                              QString::fromUtf8("text RF-2 | null | whole 1234567 | fraction 1234.56 | null | text ĂÂÎ ăâî"),
                              "text RF-2 | text " + tile + " | whole 7 | whole 25 | text 29.02.2024 | text 2024-02-29"}));

        // The package: one document per code, its lines with the same cells.
        const db::ResultSet headers = ReadPackageHeaderRows(textPackageModel(separator), path, QString(), ReaderSettings());
        QCOMPARE(typedRows(headers), QStringList({"text RF-1", "text RF-2"}));
        const db::ResultSet lines = ReadPackagePositionRows(textPackageModel(separator), path, QString(), ReaderSettings());
        QCOMPARE(lines.fields(), QStringList({"Denumire", "Cantitate", "Nota"}));
        QCOMPARE(typedRows(lines), QStringList({"text " + comma + " | whole 3 | text zis \"da\"",
                                                QString::fromUtf8("text Şurub ţeavă ŞŢ | whole 10 | null"),
                                                QString::fromUtf8("null | whole 1234567 | text ĂÂÎ ăâî"),
                                                "text " + tile + " | whole 7 | text 2024-02-29"}));

        // The single take-over stores the same texts and numbers on the engine.
        TARVIX_ENGINE();
        TARVIX_DB({
            EntryFixture f(engine);
            EntryTakeOverHeader h;
            h.DocumentNumar = QStringLiteral("OF-1");
            h.DocumentData = QStringLiteral("15.03.2008");
            h.CodMagazie = QStringLiteral("M1");
            h.CodIntrare = QStringLiteral("MA");
            h.Provenienta = QStringLiteral("IM");
            h.Moneda = QStringLiteral("EUR");
            h.CursSchimb = Decimal::fromString(u"5");
            const TakeOverOutcome out = takeOverEntry(f.firm, h, EntryTakeOverDefaults(), textModel(separator), *buffer,
                                                      [](const QString&) {});
            QVERIFY2(out.written, qPrintable(out.message));
            const db::EntryKey key{QStringLiteral("OF-1"), QDate(2008, 3, 15), QStringLiteral("M1"), QStringLiteral("MA")};
            QCOMPARE(f.column(QStringLiteral("Cod_MA_PF"), key), QStringList({"RF-1", "RF-1", "RF-2", "RF-2"}));
            // The first line of a code names its new article; an empty name is "PRELUAT".
            QCOMPARE(f.column(QStringLiteral("Denumire"), key),
                     QStringList({comma, QString::fromUtf8("Şurub ţeavă ŞŢ"), QStringLiteral("PRELUAT"), tile}));
            QCOMPARE(f.column(QStringLiteral("Cantitate"), key), QStringList({"3", "10", "1234567", "7"}));
            QCOMPARE(f.column(QStringLiteral("PretUnitar_Valuta"), key), QStringList({"12.5", "0.125", "1234.56", "25"}));
            QCOMPARE(f.firm.scalar(QStringLiteral("SELECT Denumire_RO FROM MA_PF WHERE Cod_MA_PF = ?"), {QStringLiteral("RF-1")})
                         .toString(),
                     comma);

            // The package take-over: three documents of a code and a date; the line without a
            // date has no document to go to and is refused, naming it.
            const ImportModel package = officeEntryPackageModel(separator);
            EntryPackageOptions o;
            o.model = package;
            o.CodMagazie = QStringLiteral("M1");
            o.CodIntrare = QStringLiteral("MA");
            o.DvData = QStringLiteral("20.03.2024");
            const EntryPackageResult r =
                takeOverEntryPackage(f.firm, ReadPackageHeaderRows(package, path, QString(), ReaderSettings()),
                                     ReadPackagePositionRows(package, path, QString(), ReaderSettings()), o);
            QVERIFY2(r.refusal.isEmpty(), qPrintable(r.refusal));
            QCOMPARE(QList<int>({r.documentsWritten, r.documentsFailed, r.linesWritten, r.linesFailed}), QList<int>({3, 1, 3, 1}));
            auto lineOf = [&](const char* number, const QDate& date, const char* field) {
                return f.column(QString::fromLatin1(field),
                                {QString::fromLatin1(number), date, QStringLiteral("M1"), QStringLiteral("MA")});
            };
            QCOMPARE(lineOf("RF-1", QDate(2024, 3, 1), "Denumire"), QStringList({comma}));
            QCOMPARE(lineOf("RF-1", QDate(1999, 12, 31), "Denumire"), QStringList({QString::fromUtf8("Şurub ţeavă ŞŢ")}));
            QCOMPARE(lineOf("RF-2", QDate(2024, 2, 29), "Denumire"), QStringList({tile}));
            QCOMPARE(lineOf("RF-2", QDate(2024, 2, 29), "Cantitate"), QStringList({"7"}));
        });
    }
};

QTEST_GUILESS_MAIN(TestOfficeTexts)
#include "tst_officetexts.moc"
