#include "RoadStages.h"

// The clerk's worked day on SQLite.
class TestRoadSqlite : public tarvix::test::road::RoadStages {
    Q_OBJECT
public:
    TestRoadSqlite() : RoadStages(tarvix::db::Engine::Sqlite) {}
};

QTEST_MAIN(TestRoadSqlite)
#include "tst_road_sqlite.moc"
