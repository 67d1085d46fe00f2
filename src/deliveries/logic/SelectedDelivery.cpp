#include "SelectedDelivery.h"
#include "core/DisplayFormat.h"

#include "database/RecordSet.h"

#include <QLocale>

namespace tarvix::deliveries {

namespace {

QDate dateOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

bool flagOf(const QVariant& value)
{
    return !value.isNull() && value.toString().trimmed() != QLatin1String("0") && value.toBool();
}

} // namespace

QString SelectedDelivery::documentText() const
{
    return QStringLiteral("Acest document : ") + key.Document_Numar + QStringLiteral(" / ")
        + DisplayFormat::shortDate(key.Document_Data);
}

std::optional<SelectedDelivery> selectedDeliveryAt(const db::RecordSet& rows, int position)
{
    if (position < 0 || position >= rows.rowCount())
        return std::nullopt;
    const auto value = [&](const char* name) { return rows.value(position, rows.columnIndex(QLatin1String(name))); };
    const QVariant number = value("Document_Numar");
    if (number.isNull() || number.toString().isEmpty() || number.toString() == QLatin1String(" "))
        return std::nullopt;
    SelectedDelivery d;
    d.key.Document_Numar = number.toString();
    d.key.Document_Data = dateOf(value("Document_Data"));
    d.key.Cod_Magazie_Sursa = value("Cod_Magazie_Sursa").toString();
    d.key.Cod_Intrare_Sursa = value("Cod_Intrare_Sursa").toString();
    d.Validat = flagOf(value("Validat"));
    d.Op_Vamala = flagOf(value("Op_Vamala"));
    d.Obtinere_PF = flagOf(value("Obtinere_PF"));
    d.Transf_Alt_Regim = flagOf(value("Transf_Alt_Regim"));
    d.Consum_Marfuri_Interne = flagOf(value("Consum_Marfuri_Interne"));
    d.Consuma_Op_Suspensiva = flagOf(value("Consuma_Op_Suspensiva"));
    d.Regim = value("Regim").toString();
    d.Cod_Magazie_Destinatie = value("Cod_Magazie_Destinatie").toString();
    d.Cod_Intrare_Destinatie = value("Cod_Intrare_Destinatie").toString();
    d.DV_Numar = value("DV_Numar").toString();
    d.DV_Data = dateOf(value("DV_Data"));
    d.Cod_Vama = value("Cod_Vama").toString();
    return d;
}

} // namespace tarvix::deliveries
