#include "RoadStages.h"

#include "ClerksDay.h"

namespace tarvix::test::road {

RoadStages::RoadStages(db::Engine engine) : m_engine(engine) {}

RoadStages::~RoadStages() = default;

void RoadStages::initTestCase()
{
    TARVIX_REQUIRE_ENGINE(m_engine);
    m_day = std::make_unique<ClerksDay>(m_engine);
}

void RoadStages::cleanup()
{
    m_day->putAway();
}

void RoadStages::cleanupTestCase()
{
    m_day.reset();
}

void RoadStages::referenceData()
{
    m_day->referenceData();
}

void RoadStages::importEntry()
{
    m_day->importEntry();
}

void RoadStages::duties()
{
    m_day->duties();
}

void RoadStages::validation()
{
    m_day->validation();
}

void RoadStages::delivery()
{
    m_day->delivery();
}

void RoadStages::needAndFilter()
{
    m_day->needAndFilter();
}

void RoadStages::closing()
{
    m_day->closing();
}

void RoadStages::stockOfEntries()
{
    m_day->stockOfEntries();
}

void RoadStages::packagingRegister()
{
    m_day->packagingRegister();
}

void RoadStages::sadFiles()
{
    m_day->sadFiles();
}

void RoadStages::discharge()
{
    m_day->discharge();
}

void RoadStages::parcel()
{
    m_day->parcel();
}

void RoadStages::stockCardAndAnomalies()
{
    m_day->stockCardAndAnomalies();
}

void RoadStages::exemptionCheck()
{
    m_day->exemptionCheck();
}

void RoadStages::exportInvoice()
{
    m_day->exportInvoice();
}

void RoadStages::importModels()
{
    m_day->importModels();
}

void RoadStages::liquidation()
{
    m_day->liquidation();
}

void RoadStages::closingDeclarations()
{
    m_day->closingDeclarations();
}

void RoadStages::valueDeclaration()
{
    m_day->valueDeclaration();
}

void RoadStages::entryTakeOver()
{
    m_day->entryTakeOver();
}

void RoadStages::packageTakeOver()
{
    m_day->packageTakeOver();
}

void RoadStages::updateByPackage()
{
    m_day->updateByPackage();
}

} // namespace tarvix::test::road

#include "moc_RoadStages.cpp"
