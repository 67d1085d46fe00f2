#pragma once

#include "support/ConsumptionFixture.h"
#include "support/ShippedData.h"

#include "deliveries/logic/DeliveryClosing.h"
#include "deliveries/logic/DeliveryRecords.h"
#include "discharge/DischargeRequestWindows.h"
#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryRecords.h"
#include "reports/ReportsRegistration.h"
#include "reports/logic/BuiltInReports.h"
#include "database/procedures/ProcedureRegistry.h"
#include "widgets/WindowRegistry.h"

#include <QDir>
#include <QFile>

namespace tarvix::test {

// The worked declaration of the discharge requests (docs/rules.md, "Discharge requests and the
// DVOT consumption sheet"), made as the entry editor, the need editor and the closing console
// make it:
//
//   DVOT  DV-DVOT-A of 01.02.2024, office ROBV0300, entry DVOT-A (IM5-PA, regime 5100), term
//         31.12.2024, authorisation PA-77: line 1 MAT-A 100 KG, line 2 MAT-B 50 KG
//   LIV-A1 of 05.02.2024 closed: MAT-A 30 and 2 waste; numbered DVE-1 of 06.02.2024, ROBV0300
//   LIV-A2 of 10.02.2024 closed: MAT-A 20, MAT-B 5; not numbered
//
// The request windows, their procedures and the report engine's printouts are registered and
// the report window reads the shipped definitions.
struct DischargeRequestFixture : ConsumptionFixture {
    explicit DischargeRequestFixture(db::Engine engine, bool withClosings = true) : ConsumptionFixture(engine)
    {
        registerDischargeRequests(ui::WindowRegistry::instance(), db::ProcedureRegistry::instance());
        reports::registerReports(ui::WindowRegistry::instance(), db::ProcedureRegistry::instance(),
                                 reports::BuiltInReports::instance());
        useShippedDefinitions();
        const db::EntryLineKey first =
            addStock(QStringLiteral("DVOT-A"), QDate(2024, 2, 1), QDate(2024, 2, 1), 1, QStringLiteral("MAT-A"),
                     QStringLiteral("100"));
        addStock(QStringLiteral("DVOT-A"), QDate(2024, 2, 1), QDate(2024, 2, 1), 2, QStringLiteral("MAT-B"),
                 QStringLiteral("50"));
        typeEntryHeader(first, QStringLiteral("ROBV0300"), QDate(2024, 12, 31), QStringLiteral("PA-77"));
        if (!withClosings)
            return;
        close(closingA1(), {{QStringLiteral("MAT-A"), QStringLiteral("30"), QStringLiteral("2")}});
        numberDelivery(closingA1(), QStringLiteral("DVE-1"), QDate(2024, 2, 6), QStringLiteral("ROBV0300"));
        close(closingA2(), {{QStringLiteral("MAT-A"), QStringLiteral("20"), QStringLiteral("0")},
                            {QStringLiteral("MAT-B"), QStringLiteral("5"), QStringLiteral("0")}});
    }

    static db::DeclarationKey dvot()
    {
        return {QStringLiteral("DV-DVOT-A"), QDate(2024, 2, 1), QStringLiteral("ROBV0300")};
    }
    static db::DeclarationKey dve() { return {QStringLiteral("DVE-1"), QDate(2024, 2, 6), QStringLiteral("ROBV0300")}; }
    static db::DeliveryKey closingA1()
    {
        return {QStringLiteral("LIV-A1"), QDate(2024, 2, 5), QStringLiteral("M1"), QStringLiteral("MA")};
    }
    static db::DeliveryKey closingA2()
    {
        return {QStringLiteral("LIV-A2"), QDate(2024, 2, 10), QStringLiteral("M1"), QStringLiteral("MA")};
    }

    // The customs office, term and authorisation typed into an entry's header, as its editor saves them.
    void typeEntryHeader(const db::EntryKey& entry, const QString& office, const QDate& term,
                         const QString& authorisation) const
    {
        using H = entries::EntryHeader::Column;
        const entries::EntryRecords records = entries::EntryRecords::open(firm, entry, EditorMode::Modify);
        records.header->setValue(H::CodVama, office);
        records.header->setValue(H::Termen, term);
        records.header->setValue(H::AutorizatieNr, authorisation);
        if (!records.header->update())
            throw std::runtime_error("the entry header was not stored");
    }

    // A delivery that takes, from the entry DVOT-A, each material's net and waste (decimal texts),
    // closed as the closing console closes it.
    void close(const db::DeliveryKey& delivery, const QList<std::array<QString, 3>>& takes) const
    {
        addDelivery(delivery);
        for (const auto& [material, net, waste] : takes)
            addNeed(QStringLiteral("PF-1"), material, net, waste, false, QStringLiteral("100"), delivery);
        makeFilter(delivery);
        addFilterRow(QStringLiteral("Document_Numar"), QStringLiteral("Magazie_Antet"), QStringLiteral("Text"),
                     QStringLiteral("="), QStringLiteral("DVOT-A"), delivery);
        const deliveries::CloseDeliveryResult closed = deliveries::closeDelivery(firm, delivery, false);
        if (!closed.Succeeded)
            throw std::runtime_error("the delivery was not closed: " + closed.message.toStdString());
    }

    // The closing declaration typed into a closed delivery's header, as its editor saves it.
    void numberDelivery(const db::DeliveryKey& delivery, const QString& number, const QDate& date,
                        const QString& office) const
    {
        deliveries::DeliveryRecords records = deliveries::DeliveryRecords::open(firm, delivery, EditorMode::ModifyClosed);
        db::RecordSet& header = *records.header;
        if (!header.setValue(QStringLiteral("DV_Numar"), number) || !header.setValue(QStringLiteral("DV_Data"), date)
            || !header.setValue(QStringLiteral("Cod_vama"), office) || !header.update())
            throw std::runtime_error("the delivery header was not stored");
    }

    // Nefolosit_3 of every header of a declaration, in document order.
    QStringList registrations(const QString& table, const db::DeclarationKey& key) const
    {
        const db::SqlCondition where = key.condition();
        const db::ResultSet rows = firm.query(QStringLiteral("SELECT Nefolosit_3 FROM ") + table + where.where()
                                                  + QStringLiteral(" ORDER BY Document_Numar"),
                                              where.params);
        QStringList texts;
        for (int r = 0; r < rows.rowCount(); ++r)
            texts << rows.value(r, 0).toString();
        return texts;
    }

    // The shipped template of the consumption sheet in the installation, as the program's start
    // copies the shipped files it lacks.
    void installSheetTemplate() const { installSheetTemplateIn(installation.path()); }

    static void installSheetTemplateIn(const QString& installationPath)
    {
        const QString folder = QDir(installationPath).filePath(QStringLiteral("System/ReportDefinition"));
        QDir().mkpath(folder);
        QFile::copy(shippedDefinitionFolder() + QStringLiteral("Fisa_DVOT_Sursa.xml"),
                    QDir(folder).filePath(QStringLiteral("Fisa_DVOT_Sursa.xml")));
    }
};

} // namespace tarvix::test
