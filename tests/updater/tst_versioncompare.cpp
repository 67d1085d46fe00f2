/*
 * Data-driven Qt tests for comparing versions, first as plain strings, then through marker files
 * beside two program paths, then through the version embedded in built programs. Qt Test runs each
 * `_data` slot first and calls the slot of the same name once per row, so column names and types
 * must match the QFETCH lines. The last two tests have no rows and take their expected value from
 * buildVersionMarker().
 */
#include "updater/logic/VersionCompare.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix::updater;

class TestVersionCompare : public QObject {
    Q_OBJECT

private slots:
    // The worked cases of the version rule in docs/rules.md.
    void numericRule_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("expected");
        QTest::newRow("10 after 9") << "3.0.0.10" << "3.0.0.9" << 1;
        QTest::newRow("9 before 10") << "3.0.0.9" << "3.0.0.10" << -1;
        QTest::newRow("equal") << "3.0.0.0" << "3.0.0.0" << 0;
        QTest::newRow("missing parts are 0") << "3.1" << "3.1.0.0" << 0;
        QTest::newRow("shorter older") << "3.1" << "3.1.0.5" << -1;
        QTest::newRow("shorter newer") << "3.2" << "3.1.9.9" << 1;
        // Parts compare as numbers, not text or decimals: 010 is 10, which beats 9.
        QTest::newRow("leading zeros") << "3.010" << "3.9" << 1;
        QTest::newRow("marker against display") << "3.0.0" << "3.00" << 0;
        QTest::newRow("none against version") << "" << "3.0.0" << -1;
        QTest::newRow("version against none") << "3.0.0" << "" << 1;
        // One bad part voids the whole string, so the leading 3 does not help it against 1.0.
        QTest::newRow("letters are no version") << "3.0.a" << "1.0" << -1;
        // An invalid version ranks equal to an absent one, hence 0 rather than -1.
        QTest::newRow("blank part is no version") << "3..1" << "" << 0;
    }
    void numericRule()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(int, expected);
        QCOMPARE(compareVersions(first, second), expected);
        // Swapping the arguments must flip the sign, so each row also checks the reverse order; an
        // expected 0 stays 0.
        QCOMPARE(compareVersions(second, first), -expected);
    }

    // Files compare by their markers; a missing installed marker lets the package's program in,
    // a package program without one never replaces anything.
    void fileMarkers_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<int>("expected");
        QTest::newRow("newer package") << "3.0.0.10" << "3.0.0.9" << 1;
        QTest::newRow("older package") << "3.0.0.9" << "3.0.0.10" << -1;
        QTest::newRow("installed without version") << "3.0.0" << "" << 1;
        QTest::newRow("package without version") << "" << "3.0.0" << -1;
        QTest::newRow("neither") << "" << "" << 0;
    }
    void fileMarkers()
    {
        QFETCH(QString, package);
        QFETCH(QString, installed);
        QFETCH(int, expected);
        // A fresh folder for each row keeps one row's markers from being read by the next.
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a/TarvixDesk"));
        const QString b = dir.filePath(QStringLiteral("b/TarvixDesk"));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("a")) && QDir(dir.path()).mkpath(QStringLiteral("b")));
        // An empty column means no marker is written at all, and reading it back below must then
        // give an empty string.
        if (!package.isEmpty())
            writeVersionMarker(a, package);
        if (!installed.isEmpty())
            writeVersionMarker(b, installed);
        QCOMPARE(readVersionMarker(a), package);
        QCOMPARE(CompareFileVersions(a, b), expected);
    }

    void buildMarkerIsThreeNumbers()
    {
        const QString marker = buildVersionMarker();
        QCOMPARE(marker.split(QLatin1Char('.')).size(), 3);
        // The count alone would accept "a.b.c", so the parts must also form a valid version.
        QVERIFY(isVersion(marker));
    }

    // Each built program carries the build's version inside it, found without its marker; a
    // file without one (a text, the marker itself) has none.
    void programsCarryTheirVersion()
    {
        // Both macros must be string literals supplied by the build, and the programs must exist
        // before this runs.
        for (const QString& program : {QStringLiteral(TARVIX_BUILT_DESK), QStringLiteral(TARVIX_BUILT_UPDATE)})
            QCOMPARE(readEmbeddedVersion(program), buildVersionMarker());
        QTemporaryDir dir;
        const QString text = dir.filePath(QStringLiteral("text"));
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("TARVIX-VERSIUNE-PROGRAM=\0TARVIX-VERSIUNE-PROGRAM=3.x\0TARVIX-VERSIUNE-PROGRAM=4.1");
        // Closing flushes the buffered bytes, so the read by path sees them.
        f.close();
        QCOMPARE(readEmbeddedVersion(text), QString()); // the last one has no end
        // A file that cannot be opened gives an empty version.
        QCOMPARE(readEmbeddedVersion(dir.filePath(QStringLiteral("missing"))), QString());
    }
};

// No GUI application is created, so the tests run without a display.
QTEST_GUILESS_MAIN(TestVersionCompare)
#include "tst_versioncompare.moc"
