/*
 * Sets the shared package take-over window up for entries, with its own window name and title;
 * loading is inherited.
 */
#include "Frm_Intrari_Preluare_Tampon_TOT.h"

namespace tarvix {

Frm_Intrari_Preluare_Tampon_TOT::Frm_Intrari_Preluare_Tampon_TOT(QWidget* parent)
    : PackageTakeOverWindow(Kind::Entries, QString::fromLatin1(Request::window),
                            QStringLiteral("IMPORT - Preluare Date Externe - Pachete Intregi (SAP, AS400, Navision, etc)"), parent)
{
}

} // namespace tarvix
