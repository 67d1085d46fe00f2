#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace tarvix::admin {

// One firm value of the firm window: its column of Firme, its text box and label, the number
// of characters written on creation and the most characters the box accepts (0: no limit).
struct FirmField {
    QString column;
    QString control;
    QString label;
    int width = 0;
    int boxLimit = 0;
};

// The firm's values by column name.
using FirmValues = QMap<QString, QString>;

// The twenty firm values from Cod_Fiscal to Functie_2, in the window's tab order.
class FirmFields {
public:
    static const QList<FirmField>& all();
    static QString fiscalCodeColumn() { return QStringLiteral("Cod_Fiscal"); }
};

} // namespace tarvix::admin
