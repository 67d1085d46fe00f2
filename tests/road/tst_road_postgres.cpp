#include "ClerksDay.h"

#include <memory>

using namespace tarvix;
using tarvix::test::road::ClerksDay;

// The clerk's worked day (docs/rules.md, "The clerk's road: a worked day") on PostgreSQL, stage by
// stage in order, from an empty firm.
class TestRoadPostgres : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TARVIX_REQUIRE_ENGINE(db::Engine::Postgres);
        m_day = std::make_unique<ClerksDay>(db::Engine::Postgres);
    }
    void cleanup() { m_day->putAway(); }
    void cleanupTestCase() { m_day.reset(); }

    void referenceData() { m_day->referenceData(); }
    void importEntry() { m_day->importEntry(); }
    void duties() { m_day->duties(); }
    void validation() { m_day->validation(); }
    void delivery() { m_day->delivery(); }
    void needAndFilter() { m_day->needAndFilter(); }
    void closing() { m_day->closing(); }
    void stockOfEntries() { m_day->stockOfEntries(); }
    void packagingRegister() { m_day->packagingRegister(); }
    void discharge() { m_day->discharge(); }

private:
    std::unique_ptr<ClerksDay> m_day;
};

QTEST_MAIN(TestRoadPostgres)
#include "tst_road_postgres.moc"
