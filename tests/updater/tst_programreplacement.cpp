#include "PackageFixture.h"

#include "support/ChildProcess.h"

#include "updater/logic/PackageVerification.h"
#include "updater/logic/UpdateRun.h"
#include "updater/logic/VersionCompare.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using namespace tarvix::updater;
using namespace tarvix::test;

namespace {

const QDateTime when(QDate(2026, 12, 15), QTime(9, 30, 5));

} // namespace

class TestProgramReplacement : public QObject {
    Q_OBJECT

    SigningKeyPair m_release = generateSigningKeyPair();
    QTemporaryDir m_package;
    QString program(const QTemporaryDir& install) const { return QDir(install.path()).filePath(QStringLiteral("TarvixDesk")); }

    StagedPackage package(const QString& version)
    {
        QDir(m_package.path()).removeRecursively();
        writeSignedPackage(m_package.path(), {{QStringLiteral("EXE/TarvixDesk"), QByteArrayLiteral("new program")},
                                              {QStringLiteral("Layout/Grila.lay"), QByteArrayLiteral("grila")}},
                           version, m_release.privateKey);
        return verifyAndStage(m_package.path(), m_release.publicKey);
    }

private slots:
    // The package's program goes in only when it is newer; the installed one is always saved first.
    void replacedWhenNewer_data()
    {
        QTest::addColumn<QString>("packageVersion");
        QTest::addColumn<QString>("installedVersion"); // "-": no installed program
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QString>("copyName");
        QTest::newRow("newer by the numeric rule") << "3.0.0.10" << "3.0.0.9" << true << "2026-12-15_093005_3.0.0.9_TarvixDesk";
        QTest::newRow("older") << "3.0.0.9" << "3.0.0.10" << false << "2026-12-15_093005_3.0.0.10_TarvixDesk";
        QTest::newRow("equal") << "3.1" << "3.1.0.0" << false << "2026-12-15_093005_3.1.0.0_TarvixDesk";
        QTest::newRow("installed without version") << "3.0.0" << "" << true << "2026-12-15_093005_0_TarvixDesk";
        QTest::newRow("no installed program") << "3.0.0" << "-" << true << "";
    }
    void replacedWhenNewer()
    {
        QFETCH(QString, packageVersion);
        QFETCH(QString, installedVersion);
        QFETCH(bool, replaced);
        QFETCH(QString, copyName);
        QTemporaryDir install;
        if (installedVersion != QLatin1String("-"))
            putFile(program(install), "old program");
        if (isVersion(installedVersion))
            writeVersionMarker(program(install), installedVersion);

        const ProgramStepResult r = replaceProgram(package(packageVersion), install.path(), when);
        QCOMPARE(r.state, replaced ? ProgramStepResult::State::Replaced : ProgramStepResult::State::Kept);
        QCOMPARE(fileBytes(program(install)), replaced ? QByteArrayLiteral("new program") : QByteArrayLiteral("old program"));
        QCOMPARE(readVersionMarker(program(install)), replaced ? packageVersion : installedVersion);
        QCOMPARE(QFileInfo(r.savedCopy).fileName(), copyName);
        if (replaced)
            QVERIFY(QFileInfo(program(install)).isExecutable());
        // Nothing is left of the temporary file.
        QCOMPARE(QDir(install.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".TarvixDesk")), QStringList());
    }

    // A replacement killed at any point leaves the old program or the new one, whole; the next
    // run clears what it left and completes it.
    void killedReplacementLeavesAWholeProgram_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QByteArray>("left");
        QTest::newRow("partly written") << "program-partly-written" << QByteArrayLiteral("old program");
        QTest::newRow("written, not renamed") << "program-written" << QByteArrayLiteral("old program");
        QTest::newRow("renamed, not marked") << "program-renamed" << QByteArrayLiteral("new program");
    }
    void killedReplacementLeavesAWholeProgram()
    {
        QFETCH(QString, point);
        QFETCH(QByteArray, left);
        QTemporaryDir install;
        putFile(program(install), "old program");
        writeVersionMarker(program(install), QStringLiteral("3.0.0.9"));
        const StagedPackage staged = package(QStringLiteral("3.0.0.10"));
        const ChildOutcome outcome = runInChild([&] { replaceProgram(staged, install.path(), when); }, point);
        QVERIFY2(outcome.killed, qPrintable(outcome.describe()));
        QCOMPARE(fileBytes(program(install)), left);

        QCOMPARE(replaceProgram(staged, install.path(), when).state, ProgramStepResult::State::Replaced);
        QCOMPARE(fileBytes(program(install)), QByteArrayLiteral("new program"));
        QCOMPARE(readVersionMarker(program(install)), QStringLiteral("3.0.0.10"));
        QCOMPARE(QDir(install.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".TarvixDesk")), QStringList());
    }

    // A second run in the same second keeps the first copy.
    void datedCopyNeverOverwritten()
    {
        QTemporaryDir install;
        putFile(program(install), "first");
        writeVersionMarker(program(install), QStringLiteral("3.0.0.10"));
        const StagedPackage staged = package(QStringLiteral("3.0.0.10"));
        const QString first = replaceProgram(staged, install.path(), when).savedCopy;
        putFile(program(install), "second");
        const QString second = replaceProgram(staged, install.path(), when).savedCopy;
        QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
        QCOMPARE(fileBytes(first), QByteArrayLiteral("first"));
        QCOMPARE(fileBytes(second), QByteArrayLiteral("second"));
    }

    // An install folder this user cannot write refuses the program step alone; the local run
    // (no server) still copies the layouts into the data folder.
    void unwritableInstallRefusesOnlyTheProgram_data()
    {
        QTest::addColumn<bool>("readOnly"); // else the folder is missing
        QTest::newRow("read-only folder") << true;
        QTest::newRow("missing folder") << false;
    }
    void unwritableInstallRefusesOnlyTheProgram()
    {
        QFETCH(bool, readOnly);
        QTemporaryDir install;
        QTemporaryDir data;
        putFile(program(install), "old program");
        QDir().mkpath(QDir(data.path()).filePath(QStringLiteral("System/Layout")));
        package(QStringLiteral("3.0.0.10"));
        const QString installDir = readOnly ? install.path() : install.filePath(QStringLiteral("missing"));
        if (readOnly) {
            QFile::setPermissions(install.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QFile probe(QDir(install.path()).filePath(QStringLiteral("probe")));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile::setPermissions(install.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                QSKIP("this user writes every folder (root)");
            }
        }
        UpdateRequest request;
        request.packageDir = m_package.path();
        request.publicKey = m_release.publicKey;
        request.installDir = installDir;
        request.dataDir = data.path();
        const UpdateResult result = runUpdate(request);
        QFile::setPermissions(install.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(result.refusal, QString());
        QVERIFY(!result.serverRan);
        QCOMPARE(result.program.state, ProgramStepResult::State::Refused);
        QVERIFY(result.program.message.contains(installDir));
        QCOMPARE(fileBytes(program(install)), QByteArrayLiteral("old program"));
        QCOMPARE(fileBytes(QDir(data.path()).filePath(QStringLiteral("System/Layout/Grila.lay"))), QByteArrayLiteral("grila"));
    }
};

QTEST_GUILESS_MAIN(TestProgramReplacement)
#include "tst_programreplacement.moc"
