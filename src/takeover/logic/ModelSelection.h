#pragma once

#include <QString>
#include <QVariantList>

namespace tarvix::takeover {

// Which import models a window lists or opens: every model, the models of one destination
// ("IMPORT", "LIVRARE"), or one model by its name. It becomes a condition on `Destinatia` or
// `Nume_Structura`, columns that both model tables have, with its value bound.
class ModelSelection {
public:
    enum class Kind { All, Destination, Name };

    ModelSelection() = default;
    static ModelSelection all() { return {}; }
    static ModelSelection ofDestination(const QString& destination) { return {Kind::Destination, destination}; }
    static ModelSelection named(const QString& name) { return {Kind::Name, name}; }

    Kind kind() const { return m_kind; }
    QString value() const { return m_value; }

    // " WHERE <column> = ?" (empty for every model) and the bound values that go with it, to
    // append to a query of StructuraFisiereAntet or StructuraFisiereContinut.
    QString where() const;
    QVariantList params() const;

    bool operator==(const ModelSelection& other) const = default;

private:
    ModelSelection(Kind kind, const QString& value) : m_kind(kind), m_value(value) {}

    Kind m_kind = Kind::All;
    QString m_value;
};

} // namespace tarvix::takeover
