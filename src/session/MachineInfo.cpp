#include "MachineInfo.h"

#include "database/Credentials.h"
#include "session/AppState.h"

#include <QLocale>
#include <QSysInfo>

namespace tarvix {

int MachineInfo::WindowsVersion()
{
    AppState::instance().WindowsVersionText =
        QSysInfo::prettyProductName() + QStringLiteral(" version: ") + QSysInfo::kernelVersion();
    return 2;
}

QString MachineInfo::DecimalSeparator()
{
    return QLocale().decimalPoint();
}

QString MachineInfo::CurrentUserName()
{
    const QString name = db::Credentials::osUserName();
    return name.isEmpty() ? QStringLiteral("N/A") : name;
}

QString MachineInfo::ComputerName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("?") : name;
}

} // namespace tarvix
