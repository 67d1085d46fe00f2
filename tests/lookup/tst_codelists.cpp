#include "support/OperationKindFixture.h"
#include "support/TestServer.h"

#include "database/ResultSet.h"
#include "lookup/logic/CodeLists.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::lookup;
using tarvix::test::TestServer;

namespace {

QStringList codesOf(const db::ResultSet& rows)
{
    QStringList codes;
    for (int row = 0; row < rows.rowCount(); ++row)
        codes << rows.value(row, 0).toString();
    return codes;
}

} // namespace

// The code lists a document's header offers, named in logic.
class TestCodeLists : public QObject {
    Q_OBJECT

private slots:
    // The kinds of operation a document may take: the customs ones (every kind its editor stores),
    // the others, all of them or none, in code order.
    void operationKinds_data()
    {
        QTest::addColumn<db::Engine>("engine");
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("offered");
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
            const QByteArray name = TestServer::engineName(engine).toUtf8();
            QTest::newRow(name + " all") << engine << int(OperationKinds::All) << QStringList{"IM4", "IM4B"};
            QTest::newRow(name + " customs") << engine << int(OperationKinds::Customs) << QStringList{"IM4", "IM4B"};
            QTest::newRow(name + " other") << engine << int(OperationKinds::Other) << QStringList{};
            QTest::newRow(name + " none") << engine << int(OperationKinds::None) << QStringList{};
        }
    }
    void operationKinds()
    {
        TARVIX_ENGINE();
        QFETCH(int, which);
        QFETCH(QStringList, offered);
        TestServer ts(engine);
        const db::Database common = ts.createCommon();
        common.exec(QStringLiteral("DELETE FROM FEL_INTRARI_ANTET"));
        for (const QString& code : {QStringLiteral("IM4B"), QStringLiteral("IM4")})
            test::addOperationKind(common, code, QStringLiteral("Import definitiv"), QStringLiteral("IM4"),
                                   QStringLiteral("4000"), false);
        const db::ResultSet kinds = readOperationKinds(common, OperationKinds(which));
        QCOMPARE(codesOf(kinds), offered);
        QCOMPARE(kinds.fieldCount(), 6);
    }

    // The origins of bought goods are the program's own two, read on the firm's connection.
    void purchaseOrigins()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Sqlite);
        TestServer ts(db::Engine::Sqlite);
        const auto [common, firm] = ts.createCommonAndFirm(QStringLiteral("Proba"));
        QVERIFY(isFirmList(CodeList::PurchaseOrigins) && !isFirmList(CodeList::Currencies));
        const db::ResultSet origins = readCodeList(CodeList::PurchaseOrigins, firm, common);
        QCOMPARE(codesOf(origins), (QStringList{"IM", "RO"}));
        QCOMPARE(origins.value(1, 1).toString(), QStringLiteral("Marfuri achizitionate din ROMANIA"));
    }
};

QTEST_GUILESS_MAIN(TestCodeLists)
#include "tst_codelists.moc"
