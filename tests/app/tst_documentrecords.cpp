/*
 * Checks that a document's header and lines can be read, locked against writing when opened for
 * viewing, and moved together to a new key. One template holds the checks and gets the tables, key
 * and expected line count of a delivery or an entry, on each engine. It first reads the document
 * for viewing, then renames it through a writable header and opens it again under both keys.
 */
#include "support/DeliveryFixture.h"

#include "deliveries/logic/DeliveryRecords.h"
#include "entries/logic/EntryRecords.h"

#include <QTest>

#include <stdexcept>

using namespace tarvix;

namespace {

// The contract of db::DocumentRecords for one kind: the fixture's document (key, lines) read
// for viewing and for writing, re-keyed with its lines, and the header fields an editor never
// writes refused.
template <class Key>
void checkContract(const db::Database& firm, const db::DocumentTables& tables, const Key& key, int lineCount)
{
    using Records = db::DocumentRecords<Key>;
    {
        const Records viewed = Records::open(firm, tables, key, false);
        QVERIFY(viewed.onRow());
        QVERIFY(!viewed.header->isUpdatable() && !viewed.lines->isUpdatable());
        QCOMPARE(Records::storedKey(*viewed.header), std::optional<Key>(key));
        QVERIFY(Records::currentKey(*viewed.header) == key);
        QCOMPARE(viewed.lines->rowCount(), lineCount);
        const int position = viewed.lines->columnIndex(tables.linePosition);
        // Positions must rise strictly, so duplicates fail too: with three lines, row 0 is
        // compared with row 1, then row 1 with row 2. With one line there is nothing to compare.
        for (int row = 1; row < lineCount; ++row)
            QVERIFY(viewed.lines->value(row - 1, position).toInt() < viewed.lines->value(row, position).toInt());
    }

    Records records = Records::open(firm, tables, key, true);
    QVERIFY(records.header->isUpdatable() && records.lines->isUpdatable());
    db::RecordSet& header = *records.header;
    for (const QString& field : tables.headerReadOnly)
        QVERIFY_THROWS_EXCEPTION(std::logic_error, header.setValue(field, 1));
    const QString number = QStringLiteral("NOU-") + key.Document_Numar;
    QVERIFY(header.setValue(QStringLiteral("Document_Numar"), number));
    // The edit is still pending: the stored key names the row as the database has it, while the
    // current key already carries the new number. Only update() below brings the two together.
    QCOMPARE(Records::storedKey(header), std::optional<Key>(key));
    // Only the number differs, so the comparison also shows that the other parts of the key were
    // left alone.
    Key moved = key;
    moved.Document_Numar = number;
    QVERIFY(Records::currentKey(header) == moved);
    QVERIFY(header.update());
    QCOMPARE(Records::storedKey(header), std::optional<Key>(moved));

    // The lines went along with their header.
    QVERIFY(!Records::open(firm, tables, key, false).onRow());
    // Read afresh under the new key: the same line count shows that no line stayed behind with the
    // old number.
    const Records again = Records::open(firm, tables, moved, false);
    QVERIFY(again.onRow());
    QCOMPARE(again.lines->rowCount(), lineCount);
}

} // namespace

// The record sets of one document, the same for every kind of document (a row per kind).
class TestDocumentRecords : public QObject {
    Q_OBJECT

private slots:
    void contract_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<db::Engine>("engine");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            for (const char* kind : {"delivery", "entry"})
                QTest::newRow(QByteArray(kind) + ' ' + test::TestServer::engineName(engine).toUtf8())
                    << QString::fromLatin1(kind) << engine;
    }
    void contract()
    {
        QFETCH(QString, kind);
        TARVIX_ENGINE();
        // The delivery fixture serves both kinds, as it also holds the entry and its line count.
        test::DeliveryFixture f(engine);
        if (kind == QStringLiteral("delivery"))
            checkContract(f.firm, deliveries::DeliveryRecords::tables(), test::DeliveryFixture::deliveryKey(),
                          f.deliveryLines());
        else
            checkContract(f.firm, entries::EntryRecords::tables(), test::EntryFixture::entryKey(), f.lineCount());
    }
};

QTEST_MAIN(TestDocumentRecords)
#include "tst_documentrecords.moc"
