#pragma once

#include <QString>

namespace tarvix {

// The record count that a list window carries in its caption.
class TariffCaption {
public:
    // The caption with "Total Inregistrari :  " and the count: the part from an earlier count
    // on is replaced, otherwise "  Total Inregistrari :  " and the count are appended.
    static QString withCount(const QString& caption, int count);
};

} // namespace tarvix
