#pragma once

#include "database/DocumentKeys.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace tarvix {

// The numbering dialog: a declaration's number and date for an import entry's declaration
// group (use 1, from the entry list) or a delivery (use 2, from the delivery list), or the
// customs office's registration of a discharged DVOT (use 3) or of a DVE (use 4), from the
// registers. The boxes open with `number` and `date`.
struct DeclarationNumberingRequest {
    static constexpr char window[] = "Frm_DVNumar";

    enum class Use { EntryGroup = 1, Delivery = 2, DvotRegistration = 3, DveRegistration = 4 };
    Use use = Use::EntryGroup;
    QString number;
    QDate date;
    db::DvGroupKey group;          // use 1: the group, its present number and date
    QVariantList declarationFields; // use 1: the entry's sixteen fields (entries::declarationFields)
    db::DeliveryKey delivery;      // use 2
    db::DeclarationKey declaration; // uses 3 and 4
};

} // namespace tarvix
