#pragma once

#include "database/RecordSet.h"

#include <memory>

namespace tarvix {

// The additional codes of the declaration software (ASY_Aditional), the customs regimes each
// applies to (ASY_Regim_Aditional) and its rules per tax (ASY_Aditional_MP). "000" stands for
// no additional code: it is never edited and never offered as a code of its own.
class AdditionalCodes {
public:
    static QString noCode() { return QStringLiteral("000"); }
    // The regime whose codes a line gets when its entry names no regime.
    static QString defaultRegime() { return QStringLiteral("4200"); }

    enum CodeColumn { Code, Description };
    enum RegimeColumn { RegimeCode = 1 };
    enum RuleColumn { RuleTax = 1, RuleDefinitivePayment, RuleSuspensivePayment, RulePercent };

    // The codes without "000", by code; the regimes and the tax rules of the current code,
    // following it (a new row takes the code). The rules' blank percentage is written as 100.
    // Throw DbError when the rows cannot be read.
    static std::unique_ptr<db::RecordSet> openCodes(const db::Database& common);
    static std::unique_ptr<db::RecordSet> openRegimes(const db::Database& common, db::RecordSet& codes);
    static std::unique_ptr<db::RecordSet> openTaxRules(const db::Database& common, db::RecordSet& codes);

    // Before a tax rule is written: a blank percentage is 100.
    static void applyTaxRuleDefaults(db::RecordSet& rules);

    // Adds a code with its description, both exactly as given (values bound). Throws DbError
    // when the database refuses it (a code that exists, one longer than 3 characters).
    static void add(const db::Database& common, const QString& code, const QString& description);

    // The codes a line of an entry in this customs regime may take (Aditional_COD,
    // Aditional_DESC), by code; an empty regime stands for defaultRegime(). The regime goes
    // to the database as a parameter.
    static db::ResultSet forRegime(const db::Database& common, const QString& regime);
};

} // namespace tarvix
