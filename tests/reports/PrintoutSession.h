#pragma once

// The session facts the built-in printouts print (who, the firm, the vendor) and the shipped
// definition files, for the printouts' tests; and the texts a built printout lays out.

#include "ReportFixture.h"

#include "reports/logic/BuiltInPrintouts.h"
#include "session/AppState.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace tarvix::test {

// The folder of the shipped report definitions (data/System/ReportDefinition of the sources),
// ending with the separator.
inline QString shippedDefinitionFolder()
{
    const QString file = QFINDTESTDATA("../../data/System/ReportDefinition/Import.xml");
    return QFileInfo(file).absolutePath() + QLatin1Char('/');
}

// Fills the application state with a login, a workstation, a firm without a letterhead
// picture, the vendor and the shipped definitions.
inline void setPrintoutSession(AppState& s = AppState::instance())
{
    s.LoginUserName = QStringLiteral("ion");
    s.WorkstationName = QStringLiteral("PC-7");
    s.CurrentFirmName = QStringLiteral("Textila Prod SRL");
    s.CurrentFirmAddress = QStringLiteral("Str. Morii 4");
    s.CurrentFirmTown = QStringLiteral("Brasov");
    s.CurrentFirmPostalCode = QStringLiteral("500001");
    s.CurrentFirmFiscalCode = QStringLiteral("RO100");
    s.CurrentFirmRegisterNumber = QStringLiteral("J08/1/2000");
    s.CurrentFirmPhone = QStringLiteral("0268 111 222");
    s.CurrentFirmHasLetterhead = false;
    s.VendorFirmName = QStringLiteral("Furnizor Soft");
    s.VendorPhone = QStringLiteral("021 000 000");
    s.ReportDefinitionFolder = shippedDefinitionFolder();
}

// Every text the built printout prints, page after page.
inline QStringList printoutTexts(const reports::BuiltPrintout& built, QStringList* problems = nullptr)
{
    const reports::ReportLayout layout(built.definition, built.data, QLocale(QLocale::Romanian, QLocale::Romania));
    const QStringList texts = layoutTexts(layout.pages());
    if (problems)
        *problems = layout.problems();
    return texts;
}

} // namespace tarvix::test
