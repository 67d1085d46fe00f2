#include "ShowError.h"

#include "MessageBox.h"

#include "database/DbError.h"
#include "database/RecordSetDataError.h"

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

QString numberedErrorText(const std::exception& e)
{
    QString number;
    if (const auto* data = dynamic_cast<const db::RecordSetDataError*>(&e))
        number = QString::number(data->number());
    else if (const auto* dbError = dynamic_cast<const db::DbError*>(&e))
        number = dbError->nativeCode();
    return QStringLiteral("Eroare : ") + number + QStringLiteral("\r\n") + errorText(e);
}

} // namespace tarvix::ui
