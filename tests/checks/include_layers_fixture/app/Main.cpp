#include "billing/Frm_Bill.h"
#include "session/State.h"
#include <QApplication>
