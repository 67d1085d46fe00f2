#pragma once

// The report definition files the program ships (data/System/ReportDefinition of the sources).

#include "session/AppState.h"

#include <QTest>

namespace tarvix::test {

// The shipped folder, with a trailing "/".
inline QString shippedDefinitionFolder()
{
    return QFINDTESTDATA("../../data/System/ReportDefinition/Registre.xml").chopped(12);
}

// The report window loads its definitions from the shipped folder.
inline void useShippedDefinitions()
{
    AppState::instance().ReportDefinitionFolder = shippedDefinitionFolder();
}

} // namespace tarvix::test
