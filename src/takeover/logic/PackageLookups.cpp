#include "takeover/logic/PackageLookups.h"

#include "lookup/logic/CodeLists.h"
#include "reference/logic/CustomsCodeLists.h"
#include "reference/logic/ReadOnlyCodeLists.h"

namespace tarvix::takeover {

db::ResultSet readPackageLookup(PackageLookup list, const db::Database& firm, const db::Database& common)
{
    using lookup::CodeList;
    switch (list) {
    case PackageLookup::Warehouses:
        return lookup::readCodeList(CodeList::Warehouses, firm, common);
    case PackageLookup::EntryCodes:
        return lookup::readCodeList(CodeList::EntryCodes, firm, common);
    case PackageLookup::Partners:
        return lookup::readCodeList(CodeList::Partners, firm, common);
    case PackageLookup::Currencies:
        return lookup::readCodeList(CodeList::Currencies, firm, common);
    case PackageLookup::OperationKinds:
        return lookup::readOperationKinds(common, lookup::OperationKinds::All);
    case PackageLookup::Preferences:
        return common.query(ReadOnlyCodeLists::agreements().sql);
    case PackageLookup::Countries:
        return CustomsCodeLists::countries(common);
    }
    return {};
}

} // namespace tarvix::takeover
