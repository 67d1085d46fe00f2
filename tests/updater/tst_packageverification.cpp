/*
 * Checks which packages verifyAndStage accepts, and that a refusal is a PackageError whose text
 * names the cause. Most tests write a small signed package into a temporary folder and, for the
 * refusals, change one thing before handing it over with a public key. Another goes the way of a
 * release, with a key from openssl and the signing script, and compares the result with the
 * program's own manifest. The last looks at isPackagePath alone, with plain strings and no
 * package.
 */
#include "support/PackageFixture.h"

#include "updater/logic/PackageVerification.h"

#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::updater;
using namespace tarvix::test;

namespace {

// The names are picked for the ordering and filtering checks: mixed case, numbers of different
// length and a text file among the scripts. The first value is split after \x7f because E is a hex
// digit and would otherwise be read as part of the escape.
const QMap<QString, QByteArray> packageFiles{
    {QStringLiteral("EXE/TarvixDesk"), QByteArrayLiteral("\x7f" "ELF program")},
    {QStringLiteral("Script/Comun/b.sql"), QByteArrayLiteral("SELECT 2;")},
    {QStringLiteral("Script/Comun/A.SQL"), QByteArrayLiteral("SELECT 1;")},
    {QStringLiteral("Script/Comun/readme.txt"), QByteArrayLiteral("no script")},
    {QStringLiteral("Script/DB/10.sql"), QByteArrayLiteral("SELECT 10;")},
    {QStringLiteral("Script/DB/9.sql"), QByteArrayLiteral("SELECT 9;")},
    {QStringLiteral("Layout/Grid.lay"), QByteArrayLiteral("layout")},
};

} // namespace

// m_release is made once with the test object and serves as the release key: slots sign with its
// private half and verify with its public half. Cases that need a foreign key generate another
// pair.
class TestPackageVerification : public QObject {
    Q_OBJECT

    SigningKeyPair m_release = generateSigningKeyPair();

private slots:
    // Follows an accepted package to its staged copies, then changes the source folder to show
    // that the copies no longer depend on it.
    void signedPackageIsStaged()
    {
        QTemporaryDir dir;
        writeSignedPackage(dir.path(), packageFiles, QStringLiteral("3.0.0.10"), m_release.privateKey);
        const StagedPackage staged = verifyAndStage(dir.path(), m_release.publicKey);
        QCOMPARE(staged.version(), QStringLiteral("3.0.0.10"));
        for (auto it = packageFiles.begin(); it != packageFiles.end(); ++it) {
            // The staged path must lie outside the package folder. Matching bytes alone would also
            // be found if stagedFile() simply pointed back at the source.
            QVERIFY(!staged.stagedFile(it.key()).startsWith(dir.path()));
            QCOMPARE(fileBytes(staged.stagedFile(it.key())), it.value());
        }
        // Scripts by name, by character codes, whatever the listing order; other files are no scripts.
        QCOMPARE(staged.scripts(QStringLiteral("Script/Comun")),
                 (QStringList{QStringLiteral("Script/Comun/A.SQL"), QStringLiteral("Script/Comun/b.sql")}));
        // Names are not compared as numbers: '1' sorts before '9', so 10.sql runs ahead of 9.sql.
        // Scripts that must run in numeric order need leading zeros.
        QCOMPARE(staged.scripts(QStringLiteral("Script/DB")),
                 (QStringList{QStringLiteral("Script/DB/10.sql"), QStringLiteral("Script/DB/9.sql")}));

        // A file changed after the check never reaches the run: the staged copy stays.
        putFile(QDir(dir.path()).filePath(QStringLiteral("Script/DB/9.sql")), "DROP TABLE Firme;");
        QCOMPARE(fileBytes(staged.stagedFile(QStringLiteral("Script/DB/9.sql"))), QByteArrayLiteral("SELECT 9;"));
    }

    // The release's commands (README): a key made by openssl, its public half printed for the
    // build, a package signed by the script: the updater accepts it, its manifest the same text
    // the program writes for that folder, and refuses it under another key.
    void releaseScriptSignsAsTheUpdaterChecks()
    {
        QTemporaryDir work;
        const QString key = work.filePath(QStringLiteral("release-key.pem"));
        // Success means the program ended within 60 seconds, without crashing and with exit code
        // 0; one that cannot be started counts as failed too. Both output streams are returned, so
        // a failed step can show what the tool said.
        const auto run = [](const QString& program, const QStringList& args) {
            QProcess p;
            p.start(program, args);
            const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
            return std::pair{ok, p.readAllStandardOutput() + p.readAllStandardError()};
        };
        const auto [made, makeSaid] = run(QStringLiteral("openssl"), {QStringLiteral("genpkey"), QStringLiteral("-algorithm"),
                                                                      QStringLiteral("ed25519"), QStringLiteral("-out"), key});
        QVERIFY2(made, makeSaid.constData());
        const auto [printed, publicHex] = run(QStringLiteral(TARVIX_SIGN_SCRIPT), {QStringLiteral("--public-key"), key});
        QVERIFY2(printed, publicHex.constData());
        // The script prints the key as hex with a line end, which trimmed() removes. fromHex()
        // skips characters that are not hex digits instead of failing, so the size check below is
        // what catches stray output: 64 digits make the 32 bytes of an Ed25519 key.
        const QByteArray publicKey = QByteArray::fromHex(publicHex.trimmed());
        QCOMPARE(publicKey.size(), 32);

        const QString package = work.filePath(QStringLiteral("pachet"));
        for (auto it = packageFiles.begin(); it != packageFiles.end(); ++it) {
            // The package folder does not exist yet, so each file's parent folders are made first.
            QDir().mkpath(QFileInfo(QDir(package).filePath(it.key())).path());
            putFile(QDir(package).filePath(it.key()), it.value());
        }
        const auto [signedOk, signSaid] = run(QStringLiteral(TARVIX_SIGN_SCRIPT), {package, QStringLiteral("3.1.0"), key});
        QVERIFY2(signedOk, signSaid.constData());
        QCOMPARE(fileBytes(QDir(package).filePath(manifestFileName())), describePackage(package, QStringLiteral("3.1.0")).toText());
        QCOMPARE(verifyAndStage(package, publicKey).version(), QStringLiteral("3.1.0"));
        QVERIFY_THROWS_EXCEPTION(PackageError, verifyAndStage(package, m_release.publicKey));
    }

    // Each way a package can be wrong stops it with a message naming what is wrong.
    void refusedPackages_data()
    {
        // fault selects the change made in the test. named is the text the message must contain
        // and, where a file is altered, added or removed, also the path of that file.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("named");
        QTest::newRow("altered byte") << "altered" << "Script/DB/9.sql";
        QTest::newRow("longer file") << "longer" << "Layout/Grid.lay";
        QTest::newRow("extra file") << "extra" << "Script/DB/extra.sql";
        QTest::newRow("missing file") << "missing" << "Script/Comun/b.sql";
        QTest::newRow("unsigned manifest") << "unsigned" << "manifest.sig";
        QTest::newRow("other key") << "otherKey" << "manifest.sig";
        QTest::newRow("manifest edited after signing") << "edited" << "manifest.sig";
        QTest::newRow("no manifest") << "noManifest" << "manifest.txt";
        QTest::newRow("updater without key") << "noKey" << "cheia publica";
        QTest::newRow("no folder chosen, a package in the working folder") << "noFolder" << "folderul pachetului";
    }
    void refusedPackages()
    {
        QFETCH(QString, fault);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QDir root(dir.path());
        // The package is complete and signed before anything is changed, so every later edit is
        // one the signature or the manifest does not cover.
        writeSignedPackage(dir.path(), packageFiles, QStringLiteral("3.0.0.10"),
                           fault == QLatin1String("otherKey") ? generateSigningKeyPair().privateKey : m_release.privateKey);
        QByteArray key = m_release.publicKey;
        if (fault == QLatin1String("altered")) {
            QByteArray bytes = fileBytes(root.filePath(named));
            // Flips the lowest bit of the fourth byte: "SELECT 9;" becomes "SELDCT 9;". The length
            // stays at 9, so only a check of the contents can notice.
            bytes[3] = bytes[3] ^ 1;
            putFile(root.filePath(named), bytes);
        } else if (fault == QLatin1String("longer")) {
            // One more byte, from 6 to 7 here, with the start of the file unchanged.
            putFile(root.filePath(named), fileBytes(root.filePath(named)) + "x");
        } else if (fault == QLatin1String("extra")) {
            putFile(root.filePath(named), "SELECT 1;");
        } else if (fault == QLatin1String("missing")) {
            QVERIFY(QFile::remove(root.filePath(named)));
        } else if (fault == QLatin1String("unsigned")) {
            QVERIFY(QFile::remove(root.filePath(named)));
        } else if (fault == QLatin1String("edited")) {
            const QByteArray text = fileBytes(root.filePath(manifestFileName()));
            // The added line has the form of a file entry, and the file it lists is not on disk.
            // The message must still name manifest.sig, so the signature has to be judged before
            // the entries are.
            putFile(root.filePath(manifestFileName()), text + "file " + QByteArray(64, 'a') + " 1 Script/DB/x.sql\n");
        } else if (fault == QLatin1String("noManifest")) {
            QVERIFY(QFile::remove(root.filePath(named)));
        } else if (fault == QLatin1String("noKey")) {
            key.clear();
        }
        QString chosen = dir.path();
        const QString working = QDir::currentPath();
        // The working folder belongs to the whole process. The guard puts it back on every way
        // out, including the early return of a failed QVERIFY, so later rows do not start inside a
        // deleted folder.
        const auto back = qScopeGuard([&working] { QDir::setCurrent(working); });
        if (fault == QLatin1String("noFolder")) {
            // Qt takes an empty path for the current folder, and that folder now holds a valid
            // package. The empty choice must be refused in its own right, not read as "here".
            chosen.clear();
            QVERIFY(QDir::setCurrent(dir.path()));
        }
        try {
            verifyAndStage(chosen, key);
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            QFAIL("the package passed");
        } catch (const PackageError& e) {
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        }
    }

    void manifestPathsStayInside_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("inside");
        QTest::newRow("plain") << "Script/DB/a.sql" << true;
        QTest::newRow("up") << "../a.sql" << false;
        // Starts inside but climbs out: Script, back to the root, then one level above it.
        QTest::newRow("up inside") << "Script/../../a.sql" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "Script\\a.sql" << false;
        QTest::newRow("empty part") << "Script//a.sql" << false;
        QTest::newRow("dot") << "./a.sql" << false;
    }
    void manifestPathsStayInside()
    {
        QFETCH(QString, path);
        QFETCH(bool, inside);
        QCOMPARE(isPackagePath(path), inside);
    }
};

// No widgets are used, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestPackageVerification)
#include "tst_packageverification.moc"
