#pragma once

#include <QList>
#include <QString>

namespace tarvix {

// Where a customs regime stands in the tree of operation kinds, by the first character c of
// its code and the first character g of its group:
// - "0": under "00" + g;
// - "1", "2", "3": under the export operation "EX" + g;
// - "4", "5", "6", "7", "9": under the import operation "IM" + g;
// - "8" (transit): under both "IM" + g and "EX" + g, its keys prefixed by "IM" and "EX";
// - anything else: nowhere.
// Characters are compared exactly.
class LinkTreeRegimeRule {
public:
    struct Place {
        QString parentKey; // key of the operation kind's node
        QString key;       // key of the regime's node there
    };

    static QList<Place> places(const QString& groupCode, const QString& regimeCode);

    // The key of an operation kind's node.
    static QString operationKey(const QString& operationCode) { return operationCode + QStringLiteral(" ID_1"); }
};

} // namespace tarvix
