/*
 * Exercises a file copy helper and a database compaction helper, judging each call by its return
 * value, the messages it raised and what is left on disk. All tests share one temporary folder
 * that lives as long as the test object, so files from one test are still there for the next.
 * Messages are collected in a log that starts empty for each test, which lets a check count them
 * exactly.
 */
#include "database/LocalFile.h"
#include "widgets/FileCommands.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix;
using tarvix::ui::MessageBox;

namespace {

// A file that cannot be opened ends the whole run through qFatal, since a QVERIFY here would
// return only from the helper. WriteOnly truncates, so a file left by an earlier data row is
// replaced.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(content);
}

// A file that cannot be opened reads as empty, so the caller's comparison with non-empty content
// fails.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        MessageBox::installScript();
        MessageBox::clearLog();
    }
    void cleanup() { MessageBox::removeScript(); }

    void copyMissingSourceShowsMessage()
    {
        const QString source = m_dir.filePath(QStringLiteral("none.sqlite"));
        const QString target = m_dir.filePath(QStringLiteral("disk/none.sqlite"));
        QVERIFY(!ui::ShellCopyFile(source, target));
        // The count comes before first(), which must not be called on an empty list; a failed
        // QCOMPARE leaves the test here.
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().text, QStringLiteral("Nu exista fisierul : ") + source);
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
        QCOMPARE(MessageBox::log().first().icon, MessageBox::Icon::Error);
        // "disk" is the target's parent: a missing source has to be noticed before any folder is
        // created.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("disk"))));
    }

    void copyCreatesFolderAndOverwrites_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("copied");
        QTest::newRow("into a new folder") << QStringLiteral("A/sub/ptvama.sqlite") << QStringLiteral("A/sub/ptvama.sqlite");
        QTest::newRow("over an existing file") << QStringLiteral("old.sqlite") << QStringLiteral("old.sqlite");
        // When the destination is itself a folder, the copy goes inside it under the source's own
        // name.
        QTest::newRow("into an existing folder") << QStringLiteral("drive") << QStringLiteral("drive/src.sqlite");
    }
    void copyCreatesFolderAndOverwrites()
    {
        QFETCH(QString, destination);
        QFETCH(QString, copied);
        const QString source = m_dir.filePath(QStringLiteral("src.sqlite"));
        writeFile(source, "parcel contents");
        // The old content is 28 bytes and the new one 15, so an overwrite that did not truncate
        // would leave a tail and fail the comparison.
        writeFile(m_dir.filePath(QStringLiteral("old.sqlite")), "an older, longer parcel file");
        QDir(m_dir.path()).mkpath(QStringLiteral("drive"));

        QVERIFY(ui::ShellCopyFile(source, m_dir.filePath(destination)));
        QVERIFY(MessageBox::log().isEmpty());
        QCOMPARE(readFile(m_dir.filePath(copied)), QByteArray("parcel contents"));
    }

    void copyFailureShowsMessage()
    {
        const QString source = m_dir.filePath(QStringLiteral("src2.sqlite"));
        writeFile(source, "x");
        // No folder can be created where a plain file has the name, so the copy fails although its
        // source exists.
        writeFile(m_dir.filePath(QStringLiteral("blocker")), "a file where a folder should be");
        QVERIFY(!ui::ShellCopyFile(source, m_dir.filePath(QStringLiteral("blocker/ptvama.sqlite"))));
        QCOMPARE(MessageBox::log().size(), 1);
        QCOMPARE(MessageBox::log().first().text, QStringLiteral("EROARE API :  %1").arg(int(QFileDevice::OpenError)));
        QCOMPARE(MessageBox::log().first().title, QStringLiteral("EROARE"));
    }

    void compactSucceedsSilently()
    {
        const QString path = m_dir.filePath(QStringLiteral("ptvama.sqlite"));
        {
            // The inner block ends this handle's life before the compaction starts.
            db::Database file = db::openLocalFile(path, true);
            file.exec(QStringLiteral("CREATE TABLE T (A INTEGER)"));
            file.exec(QStringLiteral("INSERT INTO T (A) VALUES (?)"), {42});
        }
        // The folder ends in a slash here and has none in the failure test; both forms must lead
        // to the file.
        QVERIFY(ui::CompactJetDatabase(QStringLiteral("ptvama.sqlite"), m_dir.path() + QLatin1Char('/')));
        QVERIFY(MessageBox::log().isEmpty());
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(db::openLocalFile(path).scalar(QStringLiteral("SELECT A FROM T")).toInt(), 42);
    }

    void compactFailureShowsNumberAndDescription()
    {
        const QString path = m_dir.filePath(QStringLiteral("broken.sqlite"));
        // The file must have content, as SQLite takes an empty one for a new database. These 1700
        // bytes lack its header, which gives error 26, "not a database".
        writeFile(path, QByteArray("no database here\n").repeated(100));
        QVERIFY(!ui::CompactJetDatabase(QStringLiteral("broken.sqlite"), m_dir.path()));
        QCOMPARE(MessageBox::log().size(), 1);
        const MessageBox::Shown shown = MessageBox::log().first();
        QCOMPARE(shown.title, QStringLiteral("CompactDatabase Error"));
        QCOMPARE(shown.icon, MessageBox::Icon::Error);
        QVERIFY2(shown.text.startsWith(QStringLiteral("26: ")), qPrintable(shown.text));
        QVERIFY(!QApplication::overrideCursor());
        // A failed compaction leaves the original file byte for byte as it was.
        QCOMPARE(readFile(path), QByteArray("no database here\n").repeated(100));
    }
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
