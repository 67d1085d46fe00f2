#pragma once

#include "DbError.h"
#include "Engine.h"

#include <QStringList>

namespace tarvix::db {

// A data error of a record set under the number the common database keeps a text for
// (Mesaje_Erori, shown through SqlErrorText): nativeCode() is that number as text, and the
// driver's own code stays in driverCode().
class RecordSetDataError : public DbError {
public:
    enum Number {
        WrongType = 245,
        NotNull = 515,
        Reference = 547,   // foreign key or check constraint
        UniqueIndex = 2601,
        UniqueKey = 2627,  // the table's primary key
        TooLong = 8152,
        RowChanged = 16934, // another user changed or deleted the row since it was read
    };

    RecordSetDataError(int number, const QString& message, const QString& driverCode = {})
        : DbError(message, QString::number(number)), m_number(number), m_driverCode(driverCode) {}

    int number() const { return m_number; }
    const QString& driverCode() const { return m_driverCode; }

    // The number for a driver error of a write, or 0 when it is none of the data errors above.
    static int numberOf(Engine engine, const DbError& error);
    // Throws the data error for a driver error of a write, or the driver error unchanged.
    [[noreturn]] static void raise(Engine engine, const DbError& error);

private:
    int m_number;
    QString m_driverCode;
};

} // namespace tarvix::db
