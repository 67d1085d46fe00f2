#pragma once

#include "session/AppState.h"
#include "session/settings/SettingsStore.h"

namespace tarvix::settings {

// Copy the settings groups into the application state. Each value is read and converted on
// its own; one missing from the store reads as its catalogue default, one that cannot be read
// or converted leaves its field as it was.
class SettingsReaders {
public:
    // AsyPath, JudetCod, CodScutire: texts.
    static void ReadAsySettings(AppState& state = AppState::instance(),
                                const SettingsStore& store = SettingsStore::instance());
    // The five colours: 32-bit numbers.
    static void ReadColourSettings(AppState& state = AppState::instance(),
                                   const SettingsStore& store = SettingsStore::instance());
    // ZecRotLEI, ZecRotValuta, ZecRotCalcule, NrZecTaxare: whole numbers 0 to 255.
    static void ReadDecimalSettings(AppState& state = AppState::instance(),
                                    const SettingsStore& store = SettingsStore::instance());
    // UseRestrictii, VamaIntrare, TermeneLaPornire, ReportDefinitionPath, ColetRovevLung,
    // ColetDestinatie, CodPagina, MarimeMaximaPreluareMB.
    static void ReadMiscSettings(AppState& state = AppState::instance(),
                                 const SettingsStore& store = SettingsStore::instance());

    // The four readers in the start-up order: colours, decimals, ASY, miscellaneous.
    static void ReadAll(AppState& state = AppState::instance(),
                        const SettingsStore& store = SettingsStore::instance());
};

} // namespace tarvix::settings
