#pragma once

namespace tarvix {

// "Copie coletul pe discheta" / "Copie Coletul pe discheta" of the main menu: copies the parcel to
// the folder of the setting ColetDestinatie (declarations::copyParcel) with the hourglass, shows
// what stopped it, and "Copiere Reusita" (title "MESAJ") when the copy was made. True when made.
bool copyParcelToDestination();

} // namespace tarvix
