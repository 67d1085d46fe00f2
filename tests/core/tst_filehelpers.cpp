/*
 * Runs the path helpers StripQuotes, FileExists, FolderExists and FileSizeKb against real files in
 * temporary folders. Qt Test calls initTestCase first; it puts data.txt and the subfolder sub into
 * the folder that the later slots share, and the FileExists and FolderExists tables rely on both
 * names. A slot with a _data partner runs once per row of that table and fetches its columns by
 * name. The check of file rights has a folder of its own and, under root, moves into a child
 * process, because a process that has given up root cannot take it back.
 */
#include "support/ChildProcess.h"

#include "core/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

using namespace tarvix;

class TestFileHelpers : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Creates or overwrites a file of exactly size bytes and returns its full path. The file is
    // closed when f goes out of scope, so the bytes are flushed before a caller measures it.
    // Failure ends the run through qFatal, as QVERIFY returns without a value and so cannot stand
    // in a function returning QString.
    QString makeFile(const QString& name, qint64 size)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(path));
        f.write(QByteArray(size, 'x'));
        return path;
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, which could not work without the
        // folder.
        QVERIFY(m_dir.isValid());
        makeFile(QStringLiteral("data.txt"), 10);
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    }

    void stripQuotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Outer blanks go before the quotes are looked at; the blank inside the quotes stays.
        QTest::newRow("quoted with blanks") << "  \"C:\\a b.txt\"  " << "C:\\a b.txt";
        QTest::newRow("opening quote only") << " \"abc " << "\"abc";
        QTest::newRow("two quotes") << "\"\"" << "";
        QTest::newRow("one pair only") << "\"\"x\"\"" << "\"x\"";
        // One character cannot be both the opening and the closing quote, so it is kept, whereas
        // two quotes leave an empty text.
        QTest::newRow("single quote char") << "\"" << "\"";
        QTest::newRow("plain") << "abc" << "abc";
    }
    void stripQuotes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StripQuotes(text), expected);
    }

    void fileExists_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expected");
        const QString file = m_dir.filePath(QStringLiteral("data.txt"));
        QTest::newRow("file") << file << true;
        QTest::newRow("quoted with blanks") << QStringLiteral("  \"%1\" ").arg(file) << true;
        // The system itself refuses a regular file's path that ends in a slash, so the helper has
        // to deal with the trailing separator before it asks.
        QTest::newRow("trailing backslash") << file + QStringLiteral("\\") << true;
        QTest::newRow("trailing slash") << file + QStringLiteral("/") << true;
        QTest::newRow("folder") << m_dir.filePath(QStringLiteral("sub")) << false;
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("none.txt")) << false;
        // The pattern would match data.txt, but FileExists does not expand wildcards; FolderExists
        // does.
        QTest::newRow("wildcard") << m_dir.filePath(QStringLiteral("*.txt")) << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blank") << QStringLiteral(" ") << false;
    }
    void fileExists()
    {
        QFETCH(QString, path);
        QFETCH(bool, expected);
        QCOMPARE(FileExists(path), expected);
    }

    // A file that its reader may not open does not exist for it. Root opens any file, so under
    // root (as on CI) the checks run in a child process that has become the user nobody.
    void unreadableFileDoesNotExist()
    {
        // A folder of its own that everyone may pass through: only the files' own rights count.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // QTemporaryDir gives rights to the owner alone. The execute right for the others lets
        // nobody reach the files by name, and the owner keeps write access so that the folder can
        // be removed.
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                      | QFileDevice::ExeGroup | QFileDevice::ExeOther));
        const QString open = dir.filePath(QStringLiteral("open.txt"));
        const QString locked = dir.filePath(QStringLiteral("locked.txt"));
        for (const QString& path : {open, locked}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        QVERIFY(QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
        // Even the owner loses the right to read, so the same file also serves the branch without
        // root. Deleting it later needs rights on the folder, not on the file.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        if (::geteuid() != 0) {
            QVERIFY(FileExists(open));
            QVERIFY(!FileExists(locked));
            return;
        }
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("running as root on a system without the user nobody");
        // getpwnam returns a pointer to storage that a later call may overwrite, so both ids are
        // copied out.
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        const test::ChildOutcome outcome = test::runInChild([&] {
            // The order matters: dropping the groups and changing the group id need root, which
            // setuid gives away for good, so it comes last. Root's extra groups must go too, or
            // they could still grant access.
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                std::_Exit(2);
            if (!FileExists(open))
                std::_Exit(3);
            if (FileExists(locked))
                std::_Exit(4);
        });
        // 2: could not become nobody; 3: the open file was not found; 4: the locked one was.
        QCOMPARE(outcome.exitCode, 0);
    }

    void folderExists_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("expected");
        QTest::newRow("folder") << m_dir.filePath(QStringLiteral("sub")) << true;
        QTest::newRow("folder with separator") << m_dir.filePath(QStringLiteral("sub/")) << true;
        // Unlike FileExists, which rejects a folder, FolderExists accepts a plain file as well.
        QTest::newRow("file") << m_dir.filePath(QStringLiteral("data.txt")) << true;
        // "?" stands for the t and "*" for txt, so data.txt matches.
        QTest::newRow("matching pattern") << m_dir.filePath(QStringLiteral("da?a.*")) << true;
        QTest::newRow("pattern without match") << m_dir.filePath(QStringLiteral("*.xyz")) << false;
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("nothing")) << false;
        QTest::newRow("single blank") << QStringLiteral(" ") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void folderExists()
    {
        QFETCH(QString, path);
        QFETCH(bool, expected);
        QCOMPARE(FolderExists(path), expected);
    }

    void fileSizeKb_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("expected");
        // The row names describe two roundings, first to hundredths and then to a whole number
        // with halves going to the even side. 1536 / 1024 = 1.5 gives 2 and 2560 / 1024 = 2.5
        // gives 2 as well, where plain rounding up of halves would give 3.
        QTest::newRow("1536: half goes to even 2") << qint64(1536) << qint64(2);
        QTest::newRow("2560: half goes to even 2") << qint64(2560) << qint64(2);
        QTest::newRow("1023: 0.999 rounds to 1.00") << qint64(1023) << qint64(1);
        QTest::newRow("3584: half goes to even 4") << qint64(3584) << qint64(4);
        QTest::newRow("1530: 1.494 rounds to 1.49") << qint64(1530) << qint64(1);
        QTest::newRow("empty") << qint64(0) << qint64(0);
    }
    void fileSizeKb()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, expected);
        QCOMPARE(FileSizeKb(makeFile(QStringLiteral("size_%1.bin").arg(bytes), bytes)), expected);
    }

    void fileSizeKbOfMissingFileThrows()
    {
        // A missing file must not come back as 0, since that is the valid size of an empty one.
        QVERIFY_THROWS_EXCEPTION(FileError, FileSizeKb(m_dir.filePath(QStringLiteral("none.bin"))));
    }
};

QTEST_GUILESS_MAIN(TestFileHelpers)
#include "tst_filehelpers.moc"
