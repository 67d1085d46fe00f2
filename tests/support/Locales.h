#pragma once

// The locale of Romanian users, whose notation the grids read and show (decimal comma).

#include <QLocale>

namespace tarvix::test {

inline const QLocale kRomanian(QLocale::Romanian, QLocale::Romania);

} // namespace tarvix::test
