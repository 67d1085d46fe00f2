#include "ReferenceTableLayouts.h"

#include "widgets/GridColours.h"

namespace tarvix {

namespace {

using ui::GridColumn;

constexpr quint32 kBlack = 0x00000000;
constexpr quint32 kWhite = 0x00FFFFFF;
// What is left of the grid's width for its last column.
constexpr int kLastColumnMargin = 600;

enum Colour { Default, Required, Black };

GridColumn column(const QString& caption, int width, Colour colour = Default)
{
    GridColumn c;
    c.caption = caption;
    c.widthTwips = width;
    if (colour == Required)
        c.foreColor = ui::kRequiredColumnColor;
    else if (colour == Black)
        c.foreColor = kBlack;
    return c;
}

GridColumn formatted(GridColumn c, const QString& format, Qt::Alignment alignment = Qt::AlignLeft)
{
    c.format = format;
    c.alignment = alignment;
    return c;
}

GridColumn checkBox(GridColumn c)
{
    c.checkBox = true;
    c.alignment = Qt::AlignHCenter;
    return c;
}

GridColumn locked(GridColumn c)
{
    c.locked = true;
    return c;
}

GridColumn wrapped(GridColumn c)
{
    c.wrapText = true;
    return c;
}

const QString kShortDate = QStringLiteral("Short Date");

// Raw materials (3), finished products (4), other goods (5): the same first seven columns.
void articles(ReferenceLayout& l, int type)
{
    const QString fourDecimals = QStringLiteral("##,##0.0000");
    l.columns[0] = column(QStringLiteral("COD"), 1500, Required);
    l.columns[1] = column(QStringLiteral("Descriere RO"), 2500, Required);
    l.columns[2] = column(QStringLiteral("Descriere alta limba"), type == 5 ? 1900 : 1800, Black);
    l.columns[3] = column(QStringLiteral("UM Baza"), 800, Required);
    l.columns[3].locked = type == 3; // the raw materials' unit opens locked
    l.columns[4] = column(QStringLiteral("Cod vamal    11 caractere"), 1400);
    l.columns[5] = formatted(column(QStringLiteral("Greutate Neta"), 900), fourDecimals);
    l.columns[6] = formatted(column(QStringLiteral("Pret Unitar"), 1000), fourDecimals);
    if (type == 5) {
        l.columns[7] = column(QStringLiteral("Grupa"), 800);
    } else {
        l.columns[7] = locked(column(QStringLiteral("Grupa"), 1000));
        l.columns[7].hidden = true;
    }
    if (type == 3)
        l.columns[8] = column(QStringLiteral("Tara Origine"), 2000);
    l.unitButtonColumn = type == 3 ? 9 : 8;
    l.gridLeftTwips = 100;
    l.gridWidthTwips = 11800;
    l.headingsCentred = true;
}

} // namespace

ReferenceLayout referenceLayout(int type)
{
    ReferenceLayout l;
    l.lists = ReferenceTables::lists(type);
    switch (type) {
    case 0:
        l.columns[0] = column(QStringLiteral("COD"), 2000, Required);
        l.columns[1] = column(QStringLiteral("FEL MARFURI"), kReferenceGridWidth - 2000 - kLastColumnMargin, Required);
        break;
    case 1:
        l.columns[0] = column(QStringLiteral("COD"), 2000, Required);
        l.columns[1] = column(QStringLiteral("MAGAZIE"), 5000, Required);
        l.columns[2] =
            column(QStringLiteral("LOCATIE"), kReferenceGridWidth - 2000 - 5000 - kLastColumnMargin, Required);
        break;
    case 2:
        // Every field under its own name; the sixteenth is the domestic-partner flag.
        l.columns[0] = column(QString(), 2000, Required);
        l.columns[1] = column(QString(), 4000, Required);
        l.columns[15] = checkBox(column(QString(), -1, Required));
        l.columns[17] = column(QString(), -1);
        l.transposed = true;
        l.headingsLeft = true;
        break;
    case 3:
    case 4:
    case 5:
        articles(l, type);
        break;
    case 6:
        l.columns[0] = column(QStringLiteral("TIP Restrictie"), 2000, Required);
        l.columns[1] = column(QStringLiteral("Descriere"), 6500, Required);
        l.columns[2] = column(QStringLiteral("Mod Reducere"), 1900, Black);
        l.gridLeftTwips = 100;
        l.gridWidthTwips = 11500;
        l.headingsCentred = true;
        break;
    case 7:
        l.columns[0] = column(QStringLiteral("COD"), 1200, Required);
        l.columns[1] = wrapped(column(QStringLiteral("Descriere"), 3500, Required));
        l.columns[2] = wrapped(column(QStringLiteral("Detalii Text"), 3500, Black));
        l.columns[3] = wrapped(column(QStringLiteral("Cadru Legal"), 1500, Black));
        l.columns[4] = wrapped(column(QStringLiteral("Exceptii"), 3500, Black));
        l.gridLeftTwips = 100;
        l.gridWidthTwips = 11500;
        l.headingsCentred = true;
        l.rowHeightTwips = 1500;
        break;
    case 8:
        l.columns[0] = column(QStringLiteral("HS COD"), 1500, Required);
        l.columns[1] = column(QStringLiteral("TIP"), 1500, Required);
        l.columns[2] = column(QStringLiteral("NOTA"), 1500, Required);
        l.columns[3] = column(QStringLiteral("Aplica la"), 1500, Required);
        l.columns[4] = checkBox(column(QStringLiteral("Aditional"), 1000, Required));
        l.columns[5] = column(QStringLiteral("Inceput"), 1500, Black);
        l.columns[6] = column(QStringLiteral("Sfirsit"), 1500, Black);
        l.gridLeftTwips = 500;
        l.gridWidthTwips = 10800;
        l.headingsCentred = true;
        break;
    case 9:
        l.columns[0] = column(QStringLiteral("COD PF"), 1800, Required);
        l.columns[1] = formatted(column(QStringLiteral("Data Inceput"), 1500, Required), kShortDate);
        l.columns[2] = formatted(column(QStringLiteral("Data Sfarsit"), 1500, Required), kShortDate);
        l.columns[3] = formatted(column(QStringLiteral("Pret Unitar"), 1500, Required), QStringLiteral("##,##0.000000"),
                                 Qt::AlignRight);
        l.columns[4] = column(QStringLiteral("Cod Beneficiar"), 1500, Required);
        l.gridLeftTwips = 500;
        l.gridWidthTwips = 10800;
        l.headingsCentred = true;
        break;
    case 10:
        l.columns[0] = column(QStringLiteral("Cod Fiscal Garant"), 1300, Required);
        l.columns[1] = column(QStringLiteral("SG Numar"), 1300, Required);
        l.columns[2] = formatted(column(QStringLiteral("Data Inceput"), 1200, Required), kShortDate);
        l.columns[3] = formatted(column(QStringLiteral("Data Sfarsit"), 1200, Required), kShortDate);
        l.columns[4] =
            formatted(column(QStringLiteral("SUMA"), 1800, Required), QStringLiteral("##,##0.00"), Qt::AlignRight);
        l.columns[5] = column(QStringLiteral("Banca Emitenta"), 1400, Required);
        l.columns[6] = checkBox(column(QStringLiteral("Este anulata"), 1000, Required));
        l.columns[7] = checkBox(column(QStringLiteral("SG Comisionar"), 1000, Required));
        l.gridLeftTwips = 500;
        l.gridWidthTwips = 10800;
        l.headingsCentred = true;
        break;
    case 11:
        l.columns[0] = column(QStringLiteral("Numar Aut."), 1300, Required);
        l.columns[1] = formatted(column(QStringLiteral("Data"), 1200, Required), kShortDate);
        l.columns[2] = formatted(column(QStringLiteral("ExpiraLa"), 1200, Required), kShortDate);
        l.columns[3] = column(QStringLiteral("Emitent"), 2000);
        l.columns[4] = column(QStringLiteral("TIP"), 1400);
        l.columns[5] = column(QStringLiteral("Observatii"), 2000);
        l.gridLeftTwips = 500;
        l.gridWidthTwips = 10800;
        l.headingsCentred = true;
        break;
    case 12:
        l.columns[0] = column(QStringLiteral("Cod fel marfa"), 1300, Required);
        l.columns[1] = column(QStringLiteral("Descriere"), 4000);
        l.gridLeftTwips = 500;
        l.gridWidthTwips = 6000;
        l.headingsCentred = true;
        break;
    case 13:
        l.columns[0] = locked(column(QStringLiteral("Report ID"), 1000, Required));
        l.columns[0].backColor = kWhite;
        l.columns[1] = locked(column(QStringLiteral("Report Name"), 2000));
        l.columns[1].backColor = kWhite;
        l.columns[2] = column(QStringLiteral("Report Descriere"), 4000);
        l.columns[3] = column(QStringLiteral("Report Descriere Suplimentare"), 4000);
        l.gridLeftTwips = 500;
        l.gridWidthTwips = 11200;
        l.headingsCentred = true;
        l.rowHeightTwips = 1000;
        break;
    default:
        break;
    }
    return l;
}

} // namespace tarvix
