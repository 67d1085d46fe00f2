#pragma once

#include <QFileInfo>
#include <QString>
#include <QTest>

namespace tarvix::test {

// The folder of the report definitions shipped with the program (data/System/ReportDefinition
// of the sources), ending with the separator.
inline QString shippedDefinitionFolder()
{
    const QString file = QFINDTESTDATA("../../data/System/ReportDefinition/Import.xml");
    return QFileInfo(file).absolutePath() + QLatin1Char('/');
}

} // namespace tarvix::test
