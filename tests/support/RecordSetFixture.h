#pragma once

// A small table with the traps that make engines differ: mixed case and equal sort keys,
// Nulls, accented letters, dates and decimals, and the ways the record set tests open it and
// run over both engines and both ways of reading.

#include "database/Database.h"
#include "database/RecordSet.h"
#include "support/TestServer.h"

#include <QDate>
#include <QTest>
#include <memory>

namespace tarvix::test {

inline void createArticles(const db::Database& db)
{
    db.execScript(QStringLiteral(R"(
CREATE TABLE RS_Grupe (
    Grupa  INTEGER NOT NULL PRIMARY KEY,
    Nume   CI_TEXT
);
CREATE TABLE RS_Articole (
    Id            ID_KEY,
    Cod           CI_TEXT NOT NULL UNIQUE,
    Denumire      CI_TEXT,
    Grupa         INTEGER DEFAULT 2 REFERENCES RS_Grupe (Grupa),
    Data_Intrare  DATE,
    Pret          NUMERIC(19,6),
    Nota          VARCHAR(10)
);
)"));
    for (int g : {1, 2, 3})
        db.exec(QStringLiteral("INSERT INTO RS_Grupe (Grupa, Nume) VALUES (?, ?)"), {g, QStringLiteral("G%1").arg(g)});
    const QString insert = QStringLiteral(
        "INSERT INTO RS_Articole (Id, Cod, Denumire, Grupa, Data_Intrare, Pret, Nota) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QVariant null;
    const QVariantList rows[] = {
        {1, QStringLiteral("A01"), QStringLiteral("mere"), 1, QDate(2024, 1, 5), 1.5, QStringLiteral("x")},
        {2, QStringLiteral("a02"), QStringLiteral("Mere"), 1, null, 2.25, null},
        {3, QStringLiteral("B01"), QStringLiteral("Ţesătură"), 2, QDate(2023, 12, 31), 10.125, QStringLiteral("ă")},
        {4, QStringLiteral("b02"), null, 2, QDate(2024, 2, 29), null, QStringLiteral("y")},
        {5, QStringLiteral("C01"), QStringLiteral("pere"), null, QDate(2024, 1, 5), 0.1, null},
        {6, QStringLiteral("c02"), QStringLiteral("Pere"), 3, QDate(2022, 6, 15), 1234567.891234, QStringLiteral("z")},
    };
    for (const QVariantList& row : rows)
        db.exec(insert, row);
    if (db.engine() == db::Engine::Postgres) // identity after explicit keys
        db.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('rs_articole', 'id'), 6)"));
}

// Tiny limits that make a small fixture read in pages of two rows, two pages kept.
inline void readInPagesOfTwo(db::RecordSetOptions& o)
{
    o.wholeLoadLimit = 2;
    o.pageSize = 2;
    o.cachedPages = 2;
}

// The fixture opened loaded whole or in pages of two rows.
inline db::RecordSetOptions articleOptions(bool paged, bool updatable = false)
{
    db::RecordSetOptions o;
    o.sql = QStringLiteral("SELECT Id, Cod, Denumire, Grupa, Data_Intrare, Pret, Nota FROM RS_Articole ORDER BY Id");
    o.orderBy = {{QStringLiteral("Id"), false}};
    if (paged)
        readInPagesOfTwo(o);
    if (updatable) {
        o.table = QStringLiteral("RS_Articole");
        o.keyColumns = {QStringLiteral("Id")};
    }
    return o;
}

// The ids of the rows shown, in order.
inline QList<int> idsOf(const db::RecordSet& records)
{
    QList<int> ids;
    const int column = records.columnIndex(QStringLiteral("Id"));
    for (int i = 0; i < records.rowCount(); ++i)
        ids << records.value(i, column).toInt();
    return ids;
}

// A fresh common database of one engine holding the articles: where a record set test starts.
struct ArticleDatabase {
    explicit ArticleDatabase(db::Engine engine) : server(engine), db(server.createCommon()) { createArticles(db); }

    // The articles opened as articleOptions() says.
    std::unique_ptr<db::RecordSet> open(bool paged, bool updatable = false) const
    {
        return db::RecordSet::open(db, articleOptions(paged, updatable));
    }
    // A second connection to the database, as another user's.
    db::Database anotherConnection() const { return server.server().openCommon(server.credentials()); }

    TestServer server;
    db::Database db;
};

// Adds the engine and mode columns with one row per engine and mode.
inline void addEngineAndModeRows()
{
    QTest::addColumn<db::Engine>("engine");
    QTest::addColumn<bool>("paged");
    for (db::Engine e : {db::Engine::Sqlite, db::Engine::Postgres})
        for (bool paged : {false, true})
            QTest::addRow("%s/%s", qPrintable(TestServer::engineName(e)), paged ? "paged" : "whole") << e << paged;
}

// One case of a table run on both engines and both modes: its name, what it applies (a
// condition, an order …) and the ids of the rows it must give, in order.
template <typename T>
struct IdsCase {
    const char* name;
    T what;
    QList<int> ids;
};

// Adds the engine and mode columns, the column `column` of the cases' type and "ids", with one
// row per engine, mode and case.
template <typename T>
void addEngineModeCaseRows(const char* column, std::initializer_list<IdsCase<T>> cases)
{
    QTest::addColumn<db::Engine>("engine");
    QTest::addColumn<bool>("paged");
    QTest::addColumn<T>(column);
    QTest::addColumn<QList<int>>("ids");
    for (db::Engine e : {db::Engine::Sqlite, db::Engine::Postgres})
        for (bool paged : {false, true})
            for (const IdsCase<T>& c : cases)
                QTest::addRow("%s/%s/%s", qPrintable(TestServer::engineName(e)), paged ? "paged" : "whole", c.name)
                    << e << paged << c.what << c.ids;
}

} // namespace tarvix::test
