#include "RoadStages.h"

// The clerk's worked day on PostgreSQL.
class TestRoadPostgres : public tarvix::test::road::RoadStages {
    Q_OBJECT
public:
    TestRoadPostgres() : RoadStages(tarvix::db::Engine::Postgres) {}
};

QTEST_MAIN(TestRoadPostgres)
#include "tst_road_postgres.moc"
