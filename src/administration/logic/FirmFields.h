#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace tarvix::admin {

// One firm value of the firm window: its column of Firme, its text box and label, and the
// column's width: the most characters the box accepts and a saved text may have.
struct FirmField {
    QString column;
    QString control;
    QString label;
    int width = 0;
};

// The firm's values by column name. A null QString stands for a Null column, an empty one
// for an empty text: the two are kept apart.
using FirmValues = QMap<QString, QString>;

// The twenty firm values from Cod_Fiscal to Functie_2, in the window's tab order.
class FirmFields {
public:
    static const QList<FirmField>& all();
    static QString fiscalCodeColumn() { return QStringLiteral("Cod_Fiscal"); }
};

} // namespace tarvix::admin
