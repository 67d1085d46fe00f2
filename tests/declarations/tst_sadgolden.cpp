/*
 * Builds import and export SAD files in memory from sample data and checks them against stored
 * golden files. files_data runs the builders while it fills the table, once per decimal separator,
 * and files then loads the golden file named by the row and compares the bytes. When they differ,
 * firstDifference turns the mismatch into a readable position. countBlockEdges calls no builder:
 * it checks the golden files at fixed offsets, so the references are themselves held to the
 * format.
 */
#include "SadCases.h"

#include <QFile>
#include <QTest>

using namespace tarvix;
using namespace tarvix::declarations;
using namespace tarvix::test::sad;

// Declaration files compared byte by byte with files built apart from the program, from the
// file format's tables (golden/make_golden.py), in a "." and a "," notation.
class TestSadGolden : public QObject {
    Q_OBJECT

    static QByteArray golden(const QString& name)
    {
        // The suffix alone decides on decompression. Such a file must be in qCompress form, a
        // four-byte length before the zlib data, because qUncompress expects it.
        const bool compressed = name.endsWith(QLatin1String(".qz"));
        QFile file(QFINDTESTDATA(QStringLiteral("golden/") + name));
        // A missing or unreadable file becomes an empty array, which files() reports as a failure
        // under the file's name.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        return compressed ? qUncompress(bytes) : bytes;
    }

    // The first differing byte, for a readable failure.
    static QString firstDifference(const QByteArray& a, const QByteArray& b)
    {
        const qsizetype n = qMin(a.size(), b.size());
        // The casts to uchar keep bytes from 0x80 up from being formatted as negative numbers. For
        // a difference at byte 100 the context is bytes 60 to 99, with NULs shown as bars because
        // a NUL would cut the text short in qPrintable.
        for (qsizetype i = 0; i < n; ++i)
            if (a.at(i) != b.at(i))
                return QStringLiteral("byte %1: %2 (expected %3), after \"%4\"")
                    .arg(i)
                    .arg(uchar(a.at(i)), 2, 16, QLatin1Char('0'))
                    .arg(uchar(b.at(i)), 2, 16, QLatin1Char('0'))
                    .arg(QString::fromLatin1(a.mid(qMax<qsizetype>(0, i - 40), 40)).replace(QChar(0), QLatin1Char('|')));
        // Reached when the common part is equal: 10 bytes against 12 with the same first 10 gives
        // "sizes 10 and 12 (expected)".
        return QStringLiteral("sizes %1 and %2 (expected)").arg(a.size()).arg(b.size());
    }

private slots:
    void files_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("built");
        // The tag picks the golden file and the separator the notation, so the pairs must stay
        // matched. Six files in two notations give twelve rows.
        for (const auto& [sep, tag] : {std::pair{'.', "punct"}, std::pair{',', "virgula"}}) {
            SadOptions options;
            options.separators.decimal = QLatin1Char(sep);
            // A fixed date keeps the built bytes independent of the day the test runs.
            options.today = QDate(2026, 12, 17);
            const QString t = QLatin1String(tag);
            auto row = [&](const QString& file, const SadBuilt& built) {
                QTest::newRow(qPrintable(file)) << file << built.file;
            };
            row(QStringLiteral("import_2_articole_%1.SAD").arg(t),
                buildImportSad(importHeader(), SadMarks::DinColete, importWorked(), oneDocument(), options));
            row(QStringLiteral("import_1023_articole_%1.SAD.qz").arg(t),
                buildImportSad(importHeader(), SadMarks::CantitateUm, importBulk(1023), {}, options));
            // 1023 and 1024 articles lie on the two sides of an edge in the count block, which
            // countBlockEdges examines.
            row(QStringLiteral("import_1024_articole_%1.SAD.qz").arg(t),
                buildImportSad(importHeader(), SadMarks::CantitateUm, importBulk(1024), {}, options));
            row(QStringLiteral("export_retur_%1.SAD").arg(t),
                buildExportSad(exportHeader(), SadMarks::ColeteSauCantitate,
                               {ExportSadKind::Retur, ExportSadValue::Materiale, ExportSadValue::Nimic}, exportReturn(),
                               {}, options));
            row(QStringLiteral("export_300_articole_%1.SAD.qz").arg(t),
                buildExportSad(exportHeader(), SadMarks::DinColete,
                               {ExportSadKind::Lohn, ExportSadValue::Manopera, ExportSadValue::Materiale},
                               exportBulk(300), threeDocuments(), options));
            row(QStringLiteral("export_512_articole_%1.SAD.qz").arg(t),
                buildExportSad(exportHeader(), SadMarks::DinColete,
                               {ExportSadKind::Lohn, ExportSadValue::ManoperaMateriale,
                                ExportSadValue::ManoperaMateriale},
                               exportBulk(512), {}, options));
        }
    }
    void files()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, built);
        const QByteArray expected = golden(file);
        // Checked before the comparison, since an empty build would otherwise equal a missing
        // golden file.
        QVERIFY2(!expected.isEmpty(), qPrintable(file));
        QVERIFY2(built == expected, qPrintable(firstDifference(built, expected)));
    }

    // The count block's edges as the format states them, read from the golden files themselves.
    void countBlockEdges()
    {
        const QByteArray i1023 = golden(QStringLiteral("import_1023_articole_punct.SAD.qz"));
        // The search starts at index 2, so a NUL in the first two bytes is not taken for the
        // terminator. The body begins one byte after the NUL found.
        const qsizetype body = i1023.indexOf('\0', 2) + 1;
        // Little-endian ff 03 00 00 is 0x3ff, or 1023; it must stand three times, starting 32
        // bytes into the body.
        QCOMPARE(i1023.mid(body + 32, 12), QByteArray::fromHex("ff030000ff030000ff030000"));
        const QByteArray i1024 = golden(QStringLiteral("import_1024_articole_punct.SAD.qz"));
        // At 1024 the body opens directly with the text. The lengths are explicit because the data
        // contains NULs: 4 characters, the NUL and 8 more make 13.
        QVERIFY(i1024.mid(i1024.indexOf(QByteArrayView("\0", 1), 2) + 1).startsWith(QByteArrayView("2011\0ROTM8100", 13)));
        const QByteArray e300 = golden(QStringLiteral("export_300_articole_punct.SAD.qz"));
        // 2c 01 00 00 is 0x12c, or 300, so the four export counts read 300, 300, 0, 300.
        QCOMPARE(e300.mid(e300.indexOf('\0', 2) + 1 + 32, 16), QByteArray::fromHex("2c0100002c010000000000002c010000"));
    }
};

QTEST_GUILESS_MAIN(TestSadGolden)
#include "tst_sadgolden.moc"
