#include "database/DbError.h"
#include "database/LocalFile.h"
#include "database/LocalFileCompaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace tarvix::db;

namespace {

// A parcel-like file with a table that has had most of its rows deleted, leaving free pages.
void makeDatabase(const QString& path)
{
    Database db = openLocalFile(path, true);
    db.exec(QStringLiteral("CREATE TABLE Colete (Id INTEGER PRIMARY KEY, Text TEXT)"));
    for (int i = 0; i < 200; ++i)
        db.exec(QStringLiteral("INSERT INTO Colete (Text) VALUES (?)"), {QString(500, QLatin1Char('a' + i % 26))});
    db.exec(QStringLiteral("DELETE FROM Colete WHERE Id > ?"), {3});
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestLocalFileCompaction : public QObject {
    Q_OBJECT

private slots:
    void compactsInPlaceReplacingLeftoverBackup()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ptvama.sqlite"));
        const QString backup = dir.filePath(QStringLiteral("BackupOfptvama.sqlite"));
        makeDatabase(path);
        {
            QFile leftover(backup);
            QVERIFY(leftover.open(QIODevice::WriteOnly));
            leftover.write("left from an earlier run");
        }
        const qint64 before = QFileInfo(path).size();

        try {
            compactLocalFile(QStringLiteral("ptvama.sqlite"), dir.path() + QLatin1Char('/'));
        } catch (const DbError& e) {
            QFAIL(qPrintable(e.message()));
        }

        QVERIFY(!QFileInfo::exists(backup));
        QVERIFY(QFileInfo(path).size() < before);
        Database db = openLocalFile(path);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Colete")).toInt(), 3);
    }

    void failureLeavesOriginalUntouched_data()
    {
        QTest::addColumn<QByteArray>("original");
        QTest::addColumn<QString>("code");
        QTest::newRow("not a database") << QByteArray("this is no database file, only text\n").repeated(200)
                                        << QStringLiteral("26");
    }
    void failureLeavesOriginalUntouched()
    {
        QFETCH(QByteArray, original);
        QFETCH(QString, code);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ptvama.sqlite"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(original);
        }
        try {
            compactLocalFile(QStringLiteral("ptvama.sqlite"), dir.path());
            QFAIL("compaction of a damaged file reported success");
        } catch (const DbError& e) {
            QCOMPARE(e.nativeCode(), code);
        }
        QCOMPARE(contents(path), original);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ptvama.sqlite")});
    }

    void missingFileFails()
    {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(DbError, compactLocalFile(QStringLiteral("none.sqlite"), dir.path()));
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLocalFileCompaction)
#include "tst_localfilecompaction.moc"
