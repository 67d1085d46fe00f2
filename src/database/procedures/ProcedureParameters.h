#pragma once

#include "core/DecimalFwd.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <QVariantList>
#include <optional>

namespace tarvix::db {

// Amounts and quantities are stored with at most this many decimals; a count of decimals that a
// procedure rounds to lies between 0 and this.
inline constexpr int kMaxAmountDecimals = 6;

// The positional parameters of one procedure call, read as the callers give them: typed values
// (a date, a Decimal, a number, a bool) or their texts. Positions count from 0 here; messages
// count from 1, as the callers of a procedure do. A value that cannot be read, or a required one
// that is missing, throws DbError naming the procedure and the parameter, by its position and,
// when the procedure gives one, its caption:
//   "IMP_Redistribuie: lipseste greutatea neta totala (parametrul 6)."
//   "Return_Manopera: parametrul 2: \"31.02.2024\" nu este o data."
// A value counts as missing when it is Null, was never given, or is a text of blanks only.
class ProcedureParameters {
public:
    ProcedureParameters(QString procedure, QVariantList& params) : m_procedure(std::move(procedure)), m_params(params)
    {
    }

    const QString& procedure() const { return m_procedure; }
    QVariant value(int index) const { return m_params.value(index); }
    bool isMissing(int index) const;
    // Sets an output parameter (positions beyond the list's end are added as Null first).
    void set(int index, const QVariant& value);

    // A text as given (Null: the empty text); requiredText refuses a missing one.
    QString text(int index) const;
    QString requiredText(int index, QStringView caption = {}) const;
    // A date, a date and time (its day), or a text: ISO (yyyy-MM-dd, a time after it ignored) or
    // day first as the users write it (d.M.yyyy, d/M/yyyy).
    std::optional<QDate> optionalDate(int index, QStringView caption = {}) const;
    QDate date(int index, QStringView caption = {}) const;
    // A Decimal, an integer or floating-point number, or a text in point notation (outer blanks
    // ignored).
    std::optional<Decimal> optionalNumber(int index, QStringView caption = {}) const;
    Decimal number(int index, QStringView caption = {}) const;
    // A count of decimals, a whole number from 0 to kMaxAmountDecimals; required.
    int decimals(int index, QStringView caption = {}) const;
    // A flag: a bool, a number that is not 0, or the text "true" (any case); missing is false.
    bool flag(int index) const;

    // The words that name parameter `index` in a message: "parametrul 3", or with a caption
    // "data documentului (parametrul 3)".
    static QString nameOf(int index, QStringView caption);

private:
    [[noreturn]] void refuseMissing(int index, QStringView caption) const;
    [[noreturn]] void refuseValue(int index, QStringView caption, const QString& what) const;

    QString m_procedure;
    QVariantList& m_params;
};

} // namespace tarvix::db
