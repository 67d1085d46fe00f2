#pragma once

#include "ClerksDay.h"

#include <memory>

namespace tarvix::test::road {

// The clerk's worked day (docs/rules.md, "The clerk's road: a worked day") on one engine, stage by
// stage in order, from an empty firm. Each engine's program is this test on its engine.
class RoadStages : public QObject {
    Q_OBJECT

protected:
    explicit RoadStages(db::Engine engine) : m_engine(engine) {}

private slots:
    void initTestCase()
    {
        TARVIX_REQUIRE_ENGINE(m_engine);
        m_day = std::make_unique<ClerksDay>(m_engine);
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
    void sadFiles() { m_day->sadFiles(); }
    void discharge() { m_day->discharge(); }
    void parcel() { m_day->parcel(); }
    void stockCardAndAnomalies() { m_day->stockCardAndAnomalies(); }
    void exemptionCheck() { m_day->exemptionCheck(); }
    void exportInvoice() { m_day->exportInvoice(); }
    void importModels() { m_day->importModels(); }
    // Keep last of the stock's stages: it takes the rest of the entry's stock.
    void liquidation() { m_day->liquidation(); }
    void closingDeclarations() { m_day->closingDeclarations(); }
    void valueDeclaration() { m_day->valueDeclaration(); }
    void entryTakeOver() { m_day->entryTakeOver(); }
    void packageTakeOver() { m_day->packageTakeOver(); }
    // After the day's figures: the installation updated by a signed package.
    void updateByPackage() { m_day->updateByPackage(); }

private:
    db::Engine m_engine;
    std::unique_ptr<ClerksDay> m_day;
};

} // namespace tarvix::test::road
