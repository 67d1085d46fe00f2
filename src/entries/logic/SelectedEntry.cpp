/*
 * Copies one row of the entry list into a plain value that no longer depends on the record set.
 * Columns are looked up by name, and small converters even out the types a stored date or flag may
 * arrive in. The resulting value can then build its declaration group key and the opening text of
 * a message.
 */
#include "SelectedEntry.h"
#include "core/DisplayFormat.h"

#include "database/RecordSet.h"

#include <QLocale>

namespace tarvix::entries {

namespace {

// Null and unreadable text both give an invalid QDate rather than an error. A text is cut to ten
// characters, so an ISO date followed by a time still reads.
QDate entryDateOf(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

bool entryFlagOf(const QVariant& value)
{
    // QVariant takes a text such as " 0" for true because of its blank, so the trimmed text is
    // compared with "0" first.
    return !value.isNull() && value.toString().trimmed() != QLatin1String("0") && value.toBool();
}

} // namespace

db::DvGroupKey SelectedEntry::group() const
{
    db::DvGroupKey g{Cod_Vama, Cod_Furnizor, Fel_Import, DV_Data, Moneda, Doc_Transport, std::nullopt};
    // An empty number leaves the optional unset, which keeps "no number yet" distinct from a
    // number that is an empty text.
    if (!DV_Numar.isEmpty())
        g.DV_Numar = DV_Numar;
    return g;
}

QString SelectedEntry::documentText() const
{
    return QStringLiteral("Acest document : ") + key.Document_Numar + QStringLiteral(" / ")
        + DisplayFormat::shortDate(key.Document_Data);
}

std::optional<SelectedEntry> selectedEntryAt(const db::RecordSet& rows, int position)
{
    // The position is checked before any column is read; -1 or a position equal to the row count
    // gives nullopt.
    if (position < 0 || position >= rows.rowCount())
        return std::nullopt;
    const auto value = [&](const char* name) { return rows.value(position, rows.columnIndex(QLatin1String(name))); };
    const auto text = [&](const char* name) {
        const QVariant v = value(name);
        return v.isNull() ? QString() : v.toString();
    };
    const QVariant number = value("Document_Numar");
    // The document number is part of the entry's key, so a row without one cannot be identified
    // and is dropped before anything else is copied.
    if (number.isNull() || number.toString().isEmpty() || number.toString() == QLatin1String(" "))
        return std::nullopt;
    SelectedEntry e;
    e.key = {number.toString(), entryDateOf(value("Document_Data")), text("Cod_Magazie"), text("Cod_Intrare")};
    e.Validat = entryFlagOf(value("Validat"));
    e.CumulPeDoc = entryFlagOf(value("CumulPeDoc"));
    e.CostSuplimentar = entryFlagOf(value("CostSuplimentar"));
    e.RESTITUIRE_TOTALA = entryFlagOf(value("RESTITUIRE_TOTALA"));
    e.Provenienta = text("Provenienta");
    e.Cod_Vama = text("Cod_Vama");
    e.Cod_Furnizor = text("Cod_Furnizor");
    e.Fel_Import = text("Fel_Import");
    e.DV_Data = entryDateOf(value("DV_Data"));
    e.Moneda = text("Moneda");
    e.Doc_Transport = text("Doc_Transport");
    e.DV_Numar = text("DV_Numar");
    e.Fel_Op = text("Fel_Op");
    e.Regim = text("Regim");
    e.Termen = entryDateOf(value("Termen"));
    e.Curs_Schimb = value("Curs_Schimb");
    e.SG_Numar = text("SG_Numar");
    e.SG_Data = entryDateOf(value("SG_Data"));
    e.Incoterms_COD = text("Incoterms_COD");
    e.Incoterms_Loc = text("Incoterms_Loc");
    e.CF_Garant = text("CF_Garant");
    return e;
}

} // namespace tarvix::entries
