/*
 * Sets the shared package take-over window up for deliveries, with its own window name and title;
 * loading is inherited.
 */
#include "Frm_Livrari_Preluare_Tampon_TOT.h"

namespace tarvix {

Frm_Livrari_Preluare_Tampon_TOT::Frm_Livrari_Preluare_Tampon_TOT(QWidget* parent)
    : PackageTakeOverWindow(Kind::Deliveries, QString::fromLatin1(Request::window),
                            QStringLiteral("EXPORT - Preluare Date Externe - Pachete Intregi (SAP, AS400, Navision, etc)"), parent)
{
}

} // namespace tarvix
