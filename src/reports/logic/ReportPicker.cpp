#include "ReportPicker.h"

#include "core/ValueHelpers.h"
#include "database/DbValue.h"
#include "database/RecordSet.h"

namespace tarvix::reports {

namespace {

QVariant byName(const PickerRow& row, const char* field)
{
    return row.value(QString::fromLatin1(field));
}

QVariantList byNames(const PickerRow& row, std::initializer_list<const char*> fields)
{
    QVariantList out;
    for (const char* f : fields)
        out.append(byName(row, f));
    return out;
}

// Rule: 10002 and 10004 are one report on a declaration group in two forms; whichever the user
// chose, the group whose documents are kept apart (CumulPeDoc true) gets 10004, any other
// 10002. 10590 takes the entry's key (4 values); every other report the group's key (7 values,
// DV_Numar last).
PickerRun entryRun(int reportId, const PickerRow& row)
{
    PickerRun run;
    run.reportNumber = reportId;
    if (reportId == 10590) {
        run.parameters = byNames(row, {"Document_Numar", "Document_Data", "Cod_Magazie", "Cod_Intrare"});
        return run;
    }
    if (reportId == 10002 || reportId == 10004)
        run.reportNumber = pickerFlag(byName(row, "CumulPeDoc")) ? 10004 : 10002;
    run.parameters =
        byNames(row, {"Cod_Vama", "Cod_Furnizor", "Fel_Import", "DV_Data", "Moneda", "Doc_Transport", "DV_Numar"});
    return run;
}

// Rule: 10578 and 10580 are reports on the delivery's export declaration: its date ("DVE Data")
// and number ("DVE Numar") are required, checked in this order, and the parameters are
// DV_Numar, DV_Data, Cod_Vama and an empty fourth value. Every other report takes the first
// four fields of the list by position (the delivery's key) and an empty fifth value.
PickerRun deliveryRun(int reportId, const PickerRow& row)
{
    PickerRun run;
    run.reportNumber = reportId;
    if (reportId == 10578 || reportId == 10580) {
        run.required = {{QStringLiteral("DVE Data"), byName(row, "DV_Data")},
                        {QStringLiteral("DVE Numar"), byName(row, "DV_Numar")}};
        run.parameters = byNames(row, {"DV_Numar", "DV_Data", "Cod_Vama"});
        run.parameters.append(QVariant());
        return run;
    }
    for (int position = 0; position < 4; ++position)
        run.parameters.append(row.at(position));
    run.parameters.append(QVariant());
    return run;
}

// Rule: a discharge register's report takes the row's declaration, number, date and customs
// office, in this order.
PickerRun declarationRun(int reportId, const PickerRow& row)
{
    return {reportId, byNames(row, {"DV_Numar", "DV_Data", "Cod_Vama"}), {}};
}

} // namespace

QVariant PickerRow::value(const QString& field) const
{
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return values.value(i);
    return {};
}

std::optional<PickerRow> PickerRow::current(const db::RecordSet& rows)
{
    const int position = rows.position();
    if (position < 0 || position >= rows.rowCount())
        return std::nullopt;
    PickerRow row;
    row.fields = rows.fieldNames();
    row.values.reserve(row.fields.size());
    for (int c = 0; c < row.fields.size(); ++c)
        row.values.append(rows.value(position, c));
    return row;
}

ReportPickerRule entryReportPicker()
{
    return {QStringLiteral("Frm_Intrari_Report"), false, false, entryRun};
}

ReportPickerRule deliveryReportPicker()
{
    return {QStringLiteral("Frm_Iesiri_Report"), true, true, deliveryRun};
}

ReportPickerRule dvotReportPicker()
{
    return {QStringLiteral("Frm_Deblocari_Report"), false, false, declarationRun};
}

ReportPickerRule dveReportPicker()
{
    return {QStringLiteral("Frm_Deblocari_DVE_Report"), false, false, declarationRun};
}

bool pickerFlag(const QVariant& value)
{
    if (db::DbValue::isNull(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double n = text.toDouble(&number);
    return number && n != 0;
}

db::ResultSet pickerReports(const db::Database& common, const ReportPickerRule& rule,
                            const std::optional<PickerRow>& row)
{
    QString sql = QStringLiteral("SELECT REP_NAME, REP_DESC, REP_DESCRIPTION, REP_ID, VALID, SP_NrPar_Obligatorii "
                                 "FROM Selectie_Rapoarte WHERE REP_FORM = ?");
    QVariantList params = {rule.window};
    if (rule.filterByValidated) {
        sql += QStringLiteral(" AND VALID = ?");
        params.append(row && pickerFlag(row->value(QStringLiteral("Validat"))) ? 1 : 0);
    }
    sql += rule.orderByName ? QStringLiteral(" ORDER BY REP_NAME, REP_ID") : QStringLiteral(" ORDER BY REP_ID");
    return common.query(sql, params);
}

std::optional<int> pickerReportId(const QString& text)
{
    if (isMissing(text))
        return std::nullopt;
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

} // namespace tarvix::reports
