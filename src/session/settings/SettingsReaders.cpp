#include "SettingsReaders.h"

#include "SettingsCatalogue.h"
#include "SettingsConversion.h"

#include <limits>

namespace tarvix::settings {

namespace {

// Reads one value; a value missing from the store reads as its catalogue default; nothing
// when the store cannot give it (the local file throws).
std::optional<QVariant> read(const SettingsStore& store, const QString& key, const char* name)
{
    const QString valueName = QLatin1String(name);
    try {
        if (auto value = store.SettingsFindValue(SettingsCatalogue::Root, key, valueName))
            return value;
        if (const auto definition = SettingsCatalogue::find(key, valueName); definition && definition->hasDefault())
            return definition->defaultValue;
        return store.SettingsGetValue(SettingsCatalogue::Root, key, valueName);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void readText(const SettingsStore& store, const QString& key, const char* name, QString& field)
{
    if (const auto v = read(store, key, name))
        field = SettingsConversion::toText(*v);
}

void readFlag(const SettingsStore& store, const QString& key, const char* name, bool& field)
{
    if (const auto v = read(store, key, name)) {
        if (const auto flag = SettingsConversion::toFlag(*v))
            field = *flag;
    }
}

void readByte(const SettingsStore& store, const QString& key, const char* name, quint8& field)
{
    if (const auto v = read(store, key, name)) {
        if (const auto n = SettingsConversion::toWholeNumber(*v, 0, 255))
            field = quint8(*n);
    }
}

void readColour(const SettingsStore& store, const QString& key, const char* name, quint32& field)
{
    if (const auto v = read(store, key, name)) {
        if (const auto n = SettingsConversion::toWholeNumber(*v, std::numeric_limits<qint32>::min(),
                                                             std::numeric_limits<qint32>::max()))
            field = quint32(qint32(*n));
    }
}

void readWhole(const SettingsStore& store, const QString& key, const char* name, int lowest, int highest, int& field)
{
    if (const auto v = read(store, key, name)) {
        if (const auto n = SettingsConversion::toWholeNumber(*v, lowest, highest))
            field = int(*n);
    }
}

} // namespace

void SettingsReaders::ReadAsySettings(AppState& state, const SettingsStore& store)
{
    const QString key = SettingsCatalogue::asyKey();
    readText(store, key, "AsyPath", state.AsyFolder);
    readText(store, key, "JudetCod", state.CountyCode);
    readText(store, key, "CodScutire", state.DefaultExemptionCode);
}

void SettingsReaders::ReadColourSettings(AppState& state, const SettingsStore& store)
{
    const QString key = SettingsCatalogue::colourKey();
    readColour(store, key, "EvenRowStyle_BackColor", state.EvenRowBackColor);
    readColour(store, key, "OddRowStyle_BackColor", state.OddRowBackColor);
    readColour(store, key, "HighlightRowStyle_ForeColor", state.HighlightRowForeColor);
    readColour(store, key, "HighlightRowStyle_BackColor", state.HighlightRowBackColor);
    readColour(store, key, "Meniu_Color", state.MenuBackColor);
}

void SettingsReaders::ReadDecimalSettings(AppState& state, const SettingsStore& store)
{
    const QString key = SettingsCatalogue::decimalKey();
    readByte(store, key, "ZecRotLEI", state.LeiRoundingDecimals);
    readByte(store, key, "ZecRotValuta", state.CurrencyRoundingDecimals);
    readByte(store, key, "ZecRotCalcule", state.CalculationDecimals);
    readByte(store, key, "NrZecTaxare", state.TaxDecimals);
}

void SettingsReaders::ReadMiscSettings(AppState& state, const SettingsStore& store)
{
    const QString key = SettingsCatalogue::miscKey();
    readFlag(store, key, "UseRestrictii", state.UseRestrictions);
    readText(store, key, "VamaIntrare", state.DefaultCustomsOffice);
    readFlag(store, key, "TermeneLaPornire", state.ShowDeadlinesAtLogin);
    readText(store, key, "ReportDefinitionPath", state.ReportDefinitionFolder);
    readFlag(store, key, "ColetRovevLung", state.ParcelLongVariant);
    readText(store, key, "ColetDestinatie", state.ParcelDestination);
    readText(store, key, "CodPagina", state.ExchangeCodePage);
    readWhole(store, key, "MarimeMaximaPreluareMB", 1, 4096, state.ImportFileLimitMb);
}

void SettingsReaders::ReadAll(AppState& state, const SettingsStore& store)
{
    ReadColourSettings(state, store);
    ReadDecimalSettings(state, store);
    ReadAsySettings(state, store);
    ReadMiscSettings(state, store);
}

} // namespace tarvix::settings
