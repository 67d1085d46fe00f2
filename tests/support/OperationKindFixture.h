#pragma once

#include "database/Database.h"

#include <QList>
#include <QString>

namespace tarvix::test {

// A tax row of an operation kind as its editor takes it: the tax code, the payment mode and the
// part that applies (empty: the editor's default, the whole tax).
struct KindTaxRow {
    QString tax;
    QString mode;
    QString applies;
};

// An operation kind as the kinds editor stores a new one (OperationKinds' record sets and saving
// rules): its code, description, operation (of the operations list), regime (of the regimes
// list), flags, and its tax rows. A kind that is no customs operation (OP_VAMALA 0) is one of
// the domestic entries.
void addOperationKind(const db::Database& common, const QString& code, const QString& description,
                      const QString& operation, const QString& regime, bool suspensive,
                      const QList<KindTaxRow>& taxRows = {}, bool customs = true);

} // namespace tarvix::test
