/*
 * Carries application state into the grids: row colours go into the application-wide default,
 * names and phone into print options handed back to the caller.
 */
#include "GridSettings.h"

#include "session/AppState.h"
#include "widgets/GridColours.h"

namespace tarvix {

void GridSettings::applyColours(const AppState& state)
{
    // Starts from the present default so that whatever else it holds beside these four colours is
    // kept.
    ui::GridColours colours = ui::GridColours::applicationDefault();
    colours.evenRowBack = state.EvenRowBackColor;
    colours.oddRowBack = state.OddRowBackColor;
    colours.highlightBack = state.HighlightRowBackColor;
    colours.highlightFore = state.HighlightRowForeColor;
    ui::GridColours::setApplicationDefault(colours);
}

ui::PrintGridOptions GridSettings::printOptions(const AppState& state, const QString& windowCaption,
                                                const QString& pageHeader)
{
    ui::PrintGridOptions options;
    options.windowCaption = windowCaption;
    options.pageHeader = pageHeader;
    options.userName = state.LoginUserName;
    options.vendorFirmName = state.VendorFirmName;
    options.vendorPhone = state.VendorPhone;
    return options;
}

ui::PrintGridOptions GridSettings::listPrintOptions(const AppState& state, const QString& windowCaption)
{
    // The caption "Lista firme" gives the page header "LISTA FIRME".
    ui::PrintGridOptions options = printOptions(state, windowCaption, windowCaption.toUpper());
    options.orientation = 1;
    // A twip is 1/1440 inch, so the margins are about 8.8 mm and 3.5 mm.
    options.topMarginTwips = 500;
    options.bottomMarginTwips = 200;
    options.zoomPercent = 80;
    options.footerTabs = 9;
    return options;
}

} // namespace tarvix
