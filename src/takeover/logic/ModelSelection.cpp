#include "ModelSelection.h"

namespace tarvix::takeover {

QString ModelSelection::where() const
{
    switch (m_kind) {
    case Kind::Destination:
        return QStringLiteral(" WHERE Destinatia = ?");
    case Kind::Name:
        return QStringLiteral(" WHERE Nume_Structura = ?");
    case Kind::All:
        break;
    }
    return QString();
}

QVariantList ModelSelection::params() const
{
    return m_kind == Kind::All ? QVariantList() : QVariantList{m_value};
}

} // namespace tarvix::takeover
