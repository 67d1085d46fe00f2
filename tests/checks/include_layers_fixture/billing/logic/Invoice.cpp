#include "Invoice.h"
#include "../Frm_Bill.h" // crosses
#include "widgets/Grid.h" // crosses
#include "stock/Frm_Stock.h" // crosses
#include <QDialog> // crosses
#include <QtWidgets/QLabel> // crosses
#include <widgets/Grid.h> // crosses
