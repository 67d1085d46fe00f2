#pragma once

#include "session/AppState.h"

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

// The report window loads its definitions from the shipped folder.
inline void useShippedDefinitions()
{
    AppState::instance().ReportDefinitionFolder = shippedDefinitionFolder();
}

} // namespace tarvix::test
