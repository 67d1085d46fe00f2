/*
 * Builds reader settings from the application state, keeping the default code page when the stored
 * name is not recognised.
 */
#include "ReaderSettings.h"

#include "session/AppState.h"

namespace tarvix::takeover {

ReaderSettings ReaderSettings::fromState(const AppState& state)
{
    ReaderSettings settings;
    if (const auto page = CodePage::named(state.ExchangeCodePage))
        settings.codePage = *page;
    settings.decimalSeparatorIsNotDot = state.DecimalSeparatorIsNotDot;
    // A setting of 0 or less counts as 1 MB, 1048576 bytes.
    settings.limits.fileBytes = qint64(qMax(1, state.ImportFileLimitMb)) << 20;
    return settings;
}

} // namespace tarvix::takeover
