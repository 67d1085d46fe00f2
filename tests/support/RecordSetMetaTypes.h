#pragma once

// Record-set conditions and orders as values of data-driven test rows.

#include "database/RecordSetCondition.h"
#include "database/RecordSetOptions.h"

#include <QMetaType>

Q_DECLARE_METATYPE(tarvix::db::RecordSetCondition)
Q_DECLARE_METATYPE(QList<tarvix::db::RecordSetSortKey>)
