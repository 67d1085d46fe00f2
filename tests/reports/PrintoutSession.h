#pragma once

// A report session for the built-in printouts' tests: who prints, a firm without a letterhead
// picture, the vendor and the shipped definition files; and the texts a built report lays out.

#include "ReportFixture.h"

#include "reports/logic/BuiltInPrintouts.h"
#include "session/AppState.h"
#include "support/ShippedData.h"

namespace tarvix::test {

// The session of the application state (its connections) with the printouts' test facts.
inline reports::ReportSession printoutSession()
{
    reports::ReportSession s;
    s.commonConnection = AppState::instance().CommonConnection;
    s.firmConnection = AppState::instance().FirmConnection;
    s.installationFolder = QStringLiteral("/instalare/");
    s.definitionFolder = shippedDefinitionFolder();
    s.userName = QStringLiteral("ion");
    s.workstation = QStringLiteral("PC-7");
    s.firm.name = QStringLiteral("Textila Prod SRL");
    s.firm.address = QStringLiteral("Str. Morii 4");
    s.firm.town = QStringLiteral("Brasov");
    s.firm.postalCode = QStringLiteral("500001");
    s.firm.fiscalCode = QStringLiteral("RO100");
    s.firm.registerNumber = QStringLiteral("J08/1/2000");
    s.firm.phone = QStringLiteral("0268 111 222");
    s.vendorName = QStringLiteral("Furnizor Soft");
    s.vendorPhone = QStringLiteral("021 000 000");
    s.locale = QLocale(QLocale::Romanian, QLocale::Romania);
    return s;
}

// Every text the built report prints, page after page.
inline QStringList printoutTexts(const reports::BuiltReport& built, QStringList* problems = nullptr)
{
    const reports::ReportLayout layout(built.definition, built.data, QLocale(QLocale::Romanian, QLocale::Romania));
    const QStringList texts = layoutTexts(layout.pages());
    if (problems)
        *problems = layout.problems();
    return texts;
}

// Rows handed over by a window's list.
inline std::shared_ptr<const db::ResultSet> listRows(const QStringList& columns, const QList<QVector<QVariant>>& rows)
{
    db::ResultSet result(columns);
    for (const QVector<QVariant>& row : rows)
        result.appendRow(row);
    return std::make_shared<const db::ResultSet>(std::move(result));
}

} // namespace tarvix::test
