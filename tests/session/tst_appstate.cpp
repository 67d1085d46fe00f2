#include "support/TestServer.h"

#include "database/DbError.h"
#include "session/AppState.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::db;
using tarvix::test::TestServer;

class TestAppState : public QObject {
    Q_OBJECT

private slots:
    void startsEmpty()
    {
        const AppState state;
        QVERIFY(state.LoginUserName.isEmpty());
        QVERIFY(state.LoginPassword.isEmpty());
        QVERIFY(!state.CommonConnection.isValid());
        QVERIFY(!state.FirmConnection.isValid());
        QVERIFY(!state.SettingsInRegistry);
        QCOMPARE(&AppState::instance(), &AppState::instance());
    }

    // A firm row read from Firme: Null columns take their defaults.
    void firmRowDefaults_data() { test::addEngineRows(); }
    void firmRowDefaults()
    {
        TARVIX_ENGINE();
        TestServer ts(engine);
        TARVIX_DB({
            Database common = ts.createCommon();
            const QString insert = QStringLiteral("INSERT INTO Firme (Cod_Fiscal, DataBaseName, Bank_Firma) VALUES (?, ?, ?)");
            common.exec(insert, {QStringLiteral("RO1"), QStringLiteral("Goala_Data"), QStringLiteral("BRD")});
            common.exec(insert, {QStringLiteral("RO2"), QStringLiteral("Alta_Data"), QVariant()});
            common.exec(QStringLiteral("INSERT INTO Firme (Cod_Fiscal, DataBaseName, Nume_Firma, Bank_Firma, Accont_No_Firma,"
                                       " Cod_Declarant, Nume_Declarant, Nume_1, Functie_1, Nume_2, Functie_2, Antet)"
                                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("RO3"), QStringLiteral("Plina_Data"), QStringLiteral("Ţesătoria O'Hara"),
                         QStringLiteral("BCR"), QStringLiteral("RO49"), QStringLiteral("D1"), QStringLiteral("Ion"),
                         QStringLiteral("Ana"), QStringLiteral("Administrator"), QStringLiteral("Dan"),
                         QStringLiteral("Contabil"), QByteArray("\x89PNG", 4)});
            const ResultSet firms = common.query(QStringLiteral("SELECT * FROM Firme ORDER BY Cod_Fiscal"));

            AppState state;
            state.applyFirmRow(firms, 0);
            QCOMPARE(state.CurrentFirmFiscalCode, QStringLiteral("RO1"));
            QCOMPARE(state.CurrentFirmName, QStringLiteral(" "));
            QCOMPARE(state.CurrentFirmRegisterNumber, QStringLiteral(" "));
            QCOMPARE(state.CurrentFirmBankAccount, QStringLiteral("BRD  "));
            QCOMPARE(state.CurrentFirmDeclarantCode, QStringLiteral("XXX"));
            QCOMPARE(state.CurrentFirmDeclarantName, QStringLiteral("XXX"));
            QCOMPARE(state.SignatoryName1, QStringLiteral(" "));
            QCOMPARE(state.SignatoryFunction1, QStringLiteral("Director"));
            QCOMPARE(state.SignatoryName2, QStringLiteral(" "));
            QCOMPARE(state.SignatoryFunction2, QStringLiteral(" "));
            QVERIFY(!state.CurrentFirmHasLetterhead);

            state.applyFirmRow(firms, 1);
            QCOMPARE(state.CurrentFirmBankAccount, QStringLiteral("   "));

            state.applyFirmRow(firms, 2);
            QCOMPARE(state.CurrentFirmName, QStringLiteral("Ţesătoria O'Hara"));
            QCOMPARE(state.CurrentFirmBankAccount, QStringLiteral("BCR RO49"));
            QCOMPARE(state.CurrentFirmDeclarantCode, QStringLiteral("D1"));
            QCOMPARE(state.SignatoryFunction1, QStringLiteral("Administrator"));
            QCOMPARE(state.SignatoryFunction2, QStringLiteral("Contabil"));
            QVERIFY(state.CurrentFirmHasLetterhead);
        });
    }

    void layoutOffsets_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("extraHeight");
        QTest::addColumn<int>("extraWidth");
        QTest::newRow("9200 high") << 9200 << 15360 << 0 << 0;
        QTest::newRow("9201 high") << 9201 << 15360 << 201 << 3360;
        QTest::newRow("narrow, width untested") << 10000 << 11000 << 1000 << -1000;
        QTest::newRow("beyond 16 bits") << 32400 << 57600 << 23400 << 45600;
    }
    void layoutOffsets()
    {
        QFETCH(int, height);
        QFETCH(int, width);
        QFETCH(int, extraHeight);
        QFETCH(int, extraWidth);
        AppState state;
        state.computeLayoutOffsets(height, width);
        QCOMPARE(state.ScreenWorkAreaHeight, height);
        QCOMPARE(state.ScreenWorkAreaWidth, width);
        QCOMPARE(state.LayoutExtraHeight, extraHeight);
        QCOMPARE(state.LayoutExtraWidth, extraWidth);
    }
};

QTEST_GUILESS_MAIN(TestAppState)
#include "tst_appstate.moc"
