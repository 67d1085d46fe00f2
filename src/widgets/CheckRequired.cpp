#include "CheckRequired.h"

#include "MessageBox.h"
#include "core/ValueHelpers.h"

namespace tarvix::ui {

bool CheckRequired(const QVariant& value, const QString& label, int showMessage)
{
    if (!isMissing(value))
        return false;
    if (showMessage == ShowRequiredMessage)
        MessageBox::show(label + QStringLiteral("  -  Obligatoriu de completat !"), MessageBox::titleError(),
                         MessageBox::Icon::Error, MessageBox::Buttons::Ok);
    return true;
}

} // namespace tarvix::ui
