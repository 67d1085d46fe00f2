#include "ShowError.h"

#include "MessageBox.h"

#include "database/DbError.h"

namespace tarvix::ui {

QString errorText(const std::exception& e)
{
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&e))
        return dbError->message();
    return QString::fromUtf8(e.what());
}

void showError(const std::exception& e, const QString& prefix, QWidget* parent)
{
    MessageBox::show(prefix + errorText(e), MessageBox::titleError(), MessageBox::Icon::Error, MessageBox::Buttons::Ok,
                     parent);
}

} // namespace tarvix::ui
