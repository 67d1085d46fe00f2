#pragma once

#include "database/Engine.h"

#include <QObject>
#include <memory>

namespace tarvix::test::road {

class ClerksDay;

// The clerk's worked day (docs/rules.md, "The clerk's road: a worked day") on one engine, stage by
// stage in order, from an empty firm. Each engine's program is this test on its engine. The
// stages (ClerksDay.h, which sees every window) are compiled once, in RoadStages.cpp.
class RoadStages : public QObject {
    Q_OBJECT

protected:
    explicit RoadStages(db::Engine engine);
    ~RoadStages() override;

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void referenceData();
    void importEntry();
    void duties();
    void validation();
    void delivery();
    void needAndFilter();
    void closing();
    void stockOfEntries();
    void packagingRegister();
    void sadFiles();
    void discharge();
    void parcel();
    void stockCardAndAnomalies();
    void exemptionCheck();
    void exportInvoice();
    void importModels();
    // Keep last of the stock's stages: it takes the rest of the entry's stock.
    void liquidation();
    void closingDeclarations();
    void valueDeclaration();
    void entryTakeOver();
    void packageTakeOver();
    // After the day's figures: the installation updated by a signed package.
    void updateByPackage();

private:
    db::Engine m_engine;
    std::unique_ptr<ClerksDay> m_day;
};

} // namespace tarvix::test::road
