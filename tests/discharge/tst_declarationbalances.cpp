#include "DischargeRows.h"
#include "support/DischargeFixture.h"

#include "discharge/logic/ClosingDeclarations.h"
#include "discharge/logic/DeclarationBalances.h"

#include <QTest>

using namespace tarvix;
using namespace tarvix::discharge;
using tarvix::test::DischargeFixture;
using tarvix::test::dischargeRowTexts;

class TestDeclarationBalances : public QObject {
    Q_OBJECT

private slots:
    void workedRegister_data() { tarvix::test::addEngineRows(); }
    void workedRegister()
    {
        TARVIX_ENGINE();
        const DischargeFixture f(engine);
        const db::ResultSet rows = dvotRegister(f.firm, {}, DischargeFixture::today());
        const QStringList texts = dischargeRowTexts(rows, dvotRegisterFields());
        for (const QString& t : texts)
            qDebug().noquote() << t;
    }
};

QTEST_GUILESS_MAIN(TestDeclarationBalances)
#include "tst_declarationbalances.moc"
