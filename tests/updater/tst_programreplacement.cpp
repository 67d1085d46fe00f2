#include "support/PackageFixture.h"

#include "support/ChildProcess.h"

#include "updater/logic/PackageVerification.h"
#include "updater/logic/UpdateRun.h"
#include "updater/logic/VersionCompare.h"

#include <QDataStream>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

using namespace tarvix;
using namespace tarvix::updater;
using namespace tarvix::test;

namespace {

const QDateTime when(QDate(2026, 12, 15), QTime(9, 30, 5));

constexpr QFileDevice::Permissions kFileForAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kFolderForAll = kFileForAll | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                                   | QFileDevice::ExeOther;

// What a run showed, also when it ran in a child process.
struct UpdateSeen {
    QString refusal;
    bool serverRan = false;
    int program = -1;
    QString message;
    int childExit = 0;   // the child's exit: 2 when it could not become nobody, 3 when it could not say
    bool noUser = false; // the system has no user nobody
    static UpdateSeen of(const UpdateResult& r)
    {
        UpdateSeen seen;
        seen.refusal = r.refusal;
        seen.serverRan = r.serverRan;
        seen.program = int(r.program.state);
        seen.message = r.program.message;
        return seen;
    }
};

// Runs the update in a child process that has become the user nobody. The package and the data
// folder are opened to every user first (the package read, the layouts written), as they are
// for an ordinary user; what the run showed comes back through a file.
UpdateSeen runAsNobody(const UpdateRequest& request)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) {
        UpdateSeen seen;
        seen.noUser = true;
        return seen;
    }
    QFile::setPermissions(request.packageDir, kFolderForAll);
    QDirIterator it(request.packageDir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile::setPermissions(path, QFileInfo(path).isDir() ? kFolderForAll : kFileForAll);
    }
    const QDir data(request.dataDir);
    QFile::setPermissions(data.path(), kFolderForAll);
    // The data folder is the user's own: its System folder holds the update's journal and record.
    for (const QString& own : {QStringLiteral("System"), QStringLiteral("System/Layout")})
        QFile::setPermissions(data.filePath(own), kFolderForAll | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    QTemporaryDir said;
    QFile::setPermissions(said.path(), kFolderForAll | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    const QString seenFile = said.filePath(QStringLiteral("seen"));
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    const ChildOutcome outcome = runInChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            std::_Exit(2);
        const UpdateResult r = runUpdate(request);
        QFile f(seenFile);
        if (!f.open(QIODevice::WriteOnly))
            std::_Exit(3);
        QDataStream out(&f);
        out << r.refusal << r.serverRan << int(r.program.state) << r.program.message;
    });
    UpdateSeen seen;
    seen.childExit = outcome.exitCode;
    QFile f(seenFile);
    if (f.open(QIODevice::ReadOnly)) {
        QDataStream in(&f);
        in >> seen.refusal >> seen.serverRan >> seen.program >> seen.message;
    }
    return seen;
}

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
        QTemporaryDir data;
        if (installedVersion != QLatin1String("-"))
            putFile(program(install), "old program");
        if (isVersion(installedVersion))
            writeVersionMarker(program(install), installedVersion);

        const ProgramStepResult r = replaceLocalFiles(package(packageVersion), install.path(), data.path(), when).program;
        QCOMPARE(r.state, replaced ? ProgramStepResult::State::Replaced : ProgramStepResult::State::Kept);
        QCOMPARE(fileBytes(program(install)), replaced ? QByteArrayLiteral("new program") : QByteArrayLiteral("old program"));
        QCOMPARE(readVersionMarker(program(install)), replaced ? packageVersion : installedVersion);
        QCOMPARE(QFileInfo(r.savedCopy).fileName(), copyName);
        if (replaced)
            QVERIFY(QFileInfo(program(install)).isExecutable());
        // Nothing is left of the temporary file.
        QCOMPARE(QDir(install.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".TarvixDesk")), QStringList());
    }

    // The local part killed at any point leaves the old program and layout or the new ones,
    // whole; the next start of either program undoes what was not all written and finishes what
    // was, so that the program and its layout are of one version.
    void killedReplacementIsUndoneOrFinishedAtTheNextStart_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<bool>("finished");
        QTest::newRow("partly written") << "replacement-partly-written" << false;
        QTest::newRow("written, not committed") << "replacement-written" << false;
        QTest::newRow("program renamed, layout not") << "replacement-partly-renamed" << true;
        QTest::newRow("renamed, journal left") << "replacement-renamed" << true;
    }
    void killedReplacementIsUndoneOrFinishedAtTheNextStart()
    {
        QFETCH(QString, point);
        QFETCH(bool, finished);
        QTemporaryDir install;
        QTemporaryDir data;
        const QString layout = QDir(data.path()).filePath(QStringLiteral("System/Layout/Grila.lay"));
        QDir().mkpath(QFileInfo(layout).path());
        putFile(layout, "grila veche");
        putFile(program(install), "old program");
        writeVersionMarker(program(install), QStringLiteral("3.0.0.9"));
        const StagedPackage staged = package(QStringLiteral("3.0.0.10"));
        const ChildOutcome outcome = runInChild([&] { replaceLocalFiles(staged, install.path(), data.path(), when); }, point);
        QVERIFY2(outcome.killed, qPrintable(outcome.describe()));
        // Each file is whole at every moment.
        QVERIFY(QList<QByteArray>({"old program", "new program"}).contains(fileBytes(program(install))));
        QVERIFY(QList<QByteArray>({"grila veche", "grila"}).contains(fileBytes(layout)));

        QCOMPARE(finishStoppedLocalUpdate(data.path()), true);
        QCOMPARE(fileBytes(program(install)), finished ? QByteArrayLiteral("new program") : QByteArrayLiteral("old program"));
        QCOMPARE(readVersionMarker(program(install)), finished ? QStringLiteral("3.0.0.10") : QStringLiteral("3.0.0.9"));
        QCOMPARE(fileBytes(layout), finished ? QByteArrayLiteral("grila") : QByteArrayLiteral("grila veche"));
        QCOMPARE(readInstalledFilesVersion(data.path()), finished ? QStringLiteral("3.0.0.10") : QString());
        for (const QString& dir : {install.path(), QFileInfo(layout).path(), QDir(data.path()).filePath(QStringLiteral("System"))})
            QCOMPARE(QDir(dir).entryList({QStringLiteral(".*.nou-*"), QStringLiteral("Actualizare_In_Curs.txt")},
                                         QDir::Files | QDir::Hidden),
                     QStringList());
        QCOMPARE(finishStoppedLocalUpdate(data.path()), false);

        // The run again puts in what was undone, and nothing twice.
        const LocalPartResult again = replaceLocalFiles(staged, install.path(), data.path(), when);
        QCOMPARE(again.program.state, finished ? ProgramStepResult::State::Kept : ProgramStepResult::State::Replaced);
        QCOMPARE(again.filesReplaced, !finished);
        QCOMPARE(fileBytes(program(install)), QByteArrayLiteral("new program"));
        QCOMPARE(fileBytes(layout), QByteArrayLiteral("grila"));
    }

    // A file of the local part that cannot be written puts nothing in: the program stays with
    // its marker, the definitions stay, and the message names the file.
    void unwritableLayoutPutsNothingIn()
    {
        QTemporaryDir install;
        QTemporaryDir data;
        putFile(program(install), "old program");
        writeVersionMarker(program(install), QStringLiteral("3.0.0.9"));
        QDir().mkpath(QDir(data.path()).filePath(QStringLiteral("System")));
        putFile(QDir(data.path()).filePath(QStringLiteral("System/Layout")), "a file where the folder goes");
        const LocalPartResult r = replaceLocalFiles(package(QStringLiteral("3.0.0.10")), install.path(), data.path(), when);
        QVERIFY2(r.failure.contains(QStringLiteral("Grila.lay")), qPrintable(r.failure));
        QCOMPARE(r.program.state, ProgramStepResult::State::Kept);
        QVERIFY(!r.filesReplaced);
        QCOMPARE(fileBytes(program(install)), QByteArrayLiteral("old program"));
        QCOMPARE(readVersionMarker(program(install)), QStringLiteral("3.0.0.9"));
        QCOMPARE(readInstalledFilesVersion(data.path()), QString());
        QCOMPARE(QDir(install.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".nou-")), QStringList());
        QCOMPARE(finishStoppedLocalUpdate(data.path()), false);
    }

    // A second run in the same second keeps the first copy.
    void datedCopyNeverOverwritten()
    {
        QTemporaryDir install;
        QTemporaryDir data;
        putFile(program(install), "first");
        writeVersionMarker(program(install), QStringLiteral("3.0.0.10"));
        const StagedPackage staged = package(QStringLiteral("3.0.0.10"));
        const QString first = replaceLocalFiles(staged, install.path(), data.path(), when).program.savedCopy;
        putFile(program(install), "second");
        const QString second = replaceLocalFiles(staged, install.path(), data.path(), when).program.savedCopy;
        QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
        QCOMPARE(fileBytes(first), QByteArrayLiteral("first"));
        QCOMPARE(fileBytes(second), QByteArrayLiteral("second"));
    }

    // An install folder this user cannot write refuses the program step alone; the local run
    // (no server) still copies the layouts into the data folder.
    void unwritableInstallRefusesOnlyTheProgram_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("path under a file") << "under a file";
    }
    void unwritableInstallRefusesOnlyTheProgram()
    {
        QFETCH(QString, place);
        QTemporaryDir install;
        QTemporaryDir data;
        putFile(program(install), "old program");
        QDir().mkpath(QDir(data.path()).filePath(QStringLiteral("System/Layout")));
        package(QStringLiteral("3.0.0.10"));
        QString installDir = install.path();
        if (place == QLatin1String("missing"))
            installDir = install.filePath(QStringLiteral("missing"));
        else if (place == QLatin1String("under a file"))
            installDir = program(install) + QStringLiteral("/sub");
        bool asNobody = false;
        if (place == QLatin1String("read-only")) {
            QFile::setPermissions(install.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QFile probe(QDir(install.path()).filePath(QStringLiteral("probe")));
            if (probe.open(QIODevice::WriteOnly)) {
                // This user writes every folder (root): the run is made by an ordinary user on a
                // folder as a system install leaves it, root's and only readable by others.
                probe.remove();
                QFile::setPermissions(install.path(), kFolderForAll);
                asNobody = true;
            }
        }
        UpdateRequest request;
        request.packageDir = m_package.path();
        request.publicKey = m_release.publicKey;
        request.installDir = installDir;
        request.dataDir = data.path();
        const UpdateSeen seen = asNobody ? runAsNobody(request) : UpdateSeen::of(runUpdate(request));
        QFile::setPermissions(install.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (seen.noUser)
            QSKIP("running as root on a system without the user nobody");
        QCOMPARE(seen.childExit, 0);
        QCOMPARE(seen.refusal, QString());
        QVERIFY(!seen.serverRan);
        QCOMPARE(seen.program, int(ProgramStepResult::State::Refused));
        QVERIFY2(seen.message.contains(installDir) && seen.message.contains(QStringLiteral("administratorul de pachete")),
                 qPrintable(seen.message));
        QCOMPARE(fileBytes(program(install)), QByteArrayLiteral("old program"));
        QCOMPARE(QDir(install.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("TarvixDesk")});
        QCOMPARE(fileBytes(QDir(data.path()).filePath(QStringLiteral("System/Layout/Grila.lay"))), QByteArrayLiteral("grila"));
    }
};

QTEST_GUILESS_MAIN(TestProgramReplacement)
#include "tst_programreplacement.moc"
