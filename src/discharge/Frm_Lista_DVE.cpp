/*
 * Lists declarations and works out, for the current one, the quantities and duties it has
 * consumed. showFinancialInfo is the centre: it queries the figures, stores them as text in five
 * hidden boxes and returns the released guarantee. financialText reads those boxes back, so it
 * needs that call first. The customs request uses the same calculation without its window and
 * passes the returned figure on.
 */
#include "Frm_Lista_DVE.h"

#include "core/DisplayFormat.h"
#include "database/DbValue.h"
#include "discharge/logic/DveCustomsRequest.h"
#include "reports/logic/ReportPickerRequest.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/PlaceTwips.h"
#include "widgets/WindowRegistry.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace tarvix {

namespace {

// A figure as the information shows it: the workstation's decimal notation, no grouping, no
// trailing zeros.
QString infoNumber(const Decimal& value)
{
    // The replacement relies on toShortString writing a point as its decimal mark: where the
    // locale uses a comma, 12.5 becomes 12,5.
    QString text = value.toShortString();
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace

Frm_Lista_DVE::Frm_Lista_DVE(QWidget* parent)
    : DischargeRegisterWindow(QStringLiteral("Frm_Lista_DVE"), QStringLiteral("ListaDVE"), QStringLiteral("DVE - uri"),
                              parent)
{
    list()->setFrozenColumnCount(2);
    auto* excel = command(QStringLiteral("CmdExcel"), QStringLiteral("Exporta Excel"), 0x00FFFFC0);
    auto* print = command(QStringLiteral("CmdPrintLista"), QStringLiteral("Tipareste Lista"), 0x00FFFFC0);
    auto* reports = command(QStringLiteral("CmdRapoarte"), QStringLiteral("Rapoarte"), 0x0080FF80);
    auto* parcel = command(QStringLiteral("CmdColetRovev"), QStringLiteral("Colet V.Rovev"), 0x0080FFFF);
    auto* request = command(QStringLiteral("Cmd_Cerere_DVE"), QStringLiteral("Cerere Vama"), 0x0080FF80);
    auto* info = command(QStringLiteral("CmdInfoFinanciar"), QStringLiteral("Info financiar"), 0x0080FF80);
    auto* registration = command(QStringLiteral("CmdNrInregBV"), QStringLiteral("Setare Nr. BV"), 0x00FFFFC0);
    finishLayout({excel, print, reports, parcel, request, info, registration});
    // The order of these names matters: the boxes are created in this order and assigned to the
    // members by index below, so a name inserted in the middle would shift the figures into the
    // wrong boxes.
    const QStringList hiddenBoxes = {QStringLiteral("Txt_Cantitate"), QStringLiteral("Txt_Deseuri"),
                                     QStringLiteral("Txt_Garantie"), QStringLiteral("Txt_Plata"),
                                     QStringLiteral("Txt_Evidentiere")};
    QList<QLineEdit*> boxes;
    for (const QString& name : hiddenBoxes) {
        // Each box is a child of the window, which deletes it; the members are plain pointers into
        // that set.
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->hide();
        boxes << box;
    }
    m_quantity = boxes.at(0);
    m_waste = boxes.at(1);
    m_guarantee = boxes.at(2);
    m_paid = boxes.at(3);
    m_recorded = boxes.at(4);
    connect(excel, &QPushButton::clicked, this, &DischargeRegisterWindow::exportToExcel);
    connect(print, &QPushButton::clicked, this, &DischargeRegisterWindow::printList);
    connect(info, &QPushButton::clicked, this, [this] { showFinancialInfo(true); });
    connect(registration, &QPushButton::clicked, this, &Frm_Lista_DVE::setRegistration);
    connect(request, &QPushButton::clicked, this, &Frm_Lista_DVE::requestCustoms);
    connect(reports, &QPushButton::clicked, this, &Frm_Lista_DVE::openReportPicker);
    connect(parcel, &QPushButton::clicked, this, [this] { openParcel(false); });
}

bool Frm_Lista_DVE::apply(const Request& request)
{
    // The selection must be in place before requery, since readRows takes it from there. It comes
    // straight from the request, with no fallback to an earlier one.
    setSelection(request.selection);
    requery();
    return true;
}

db::ResultSet Frm_Lista_DVE::readRows(const db::Database& firm) const
{
    return discharge::dveRegister(firm, selection());
}

QList<DischargeRegisterWindow::ColumnSetup> Frm_Lista_DVE::columnSetup() const
{
    return {{QStringLiteral("DV Numar"), 1300},          {QStringLiteral("DV Data"), 1000, Qt::AlignCenter},
            {QStringLiteral("Cod Vama"), 1200},          {QStringLiteral("Op"), 700},
            {QStringLiteral("Regim"), 800},              {QStringLiteral("Nr Inreg BV"), 1100},
            {QStringLiteral("Data Inreg BV"), 1000, Qt::AlignCenter}, {QStringLiteral("Nr Intern"), 1700, Qt::AlignCenter}};
}

// Returns the released guarantee, or nothing both without a current declaration and when a read
// fails; no window opens in either case. With show false it still refreshes the hidden boxes.
std::optional<Decimal> Frm_Lista_DVE::showFinancialInfo(bool show)
{
    const std::optional<db::DeclarationKey> key = currentDeclaration();
    if (!key)
        return std::nullopt;
    const db::Database& firm = firmDatabase();
    Decimal released;
    try {
        const discharge::ConsumedQuantities quantities = discharge::dveConsumedQuantities(firm, *key);
        m_quantity->setText(infoNumber(quantities.quantity));
        m_waste->setText(infoNumber(quantities.waste));
        const discharge::ReleasedDuties duties = discharge::dveReleasedDuties(firm, *key);
        // The same figure goes into the guarantee box as text and back to the caller as a Decimal,
        // so a request built from it does not depend on the locale's notation.
        released = discharge::dveFigure(duties.guaranteed);
        m_guarantee->setText(infoNumber(released));
        m_paid->setText(infoNumber(discharge::dveFigure(duties.paid)));
        m_recorded->setText(infoNumber(discharge::dveFigure(duties.recorded)));
    } catch (const std::exception&) {
        // The failure is swallowed without a message; the missing return value is the caller's one
        // sign of it.
        return std::nullopt;
    }
    if (!show)
        return released;
    auto* window = new QWidget(this, Qt::Dialog);
    window->setObjectName(QStringLiteral("Frm_Info"));
    // The information window is made anew on each call and deletes itself on closing, so no
    // pointer to it is kept.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Modality has to be set before show() to take effect. Because show() does not wait, the
    // method returns while the window is still open, though input to the other windows is blocked.
    window->setWindowModality(Qt::ApplicationModal);
    window->resize(ui::twips(6510), ui::twips(3945));
    auto* text = ui::placeTwips(new QPlainTextEdit(window), QStringLiteral("Txt_Info"), 0, 0, 6510, 3945);
    // The text is built from the hidden boxes, so this must come after they are filled above.
    text->setPlainText(financialText());
    window->show();
    return released;
}

QString Frm_Lista_DVE::financialText() const
{
    // The heading is taken from the row current now, the figures from the boxes as last filled.
    // Without a current row the heading is just "DVE: " and the figures still follow.
    const std::optional<db::DeclarationKey> key = currentDeclaration();
    const QString head = key ? QStringLiteral("DVE: ") + key->DV_Numar + QStringLiteral(" din: ")
                                   + DisplayFormat::shortDate(key->DV_Data)
                             : QStringLiteral("DVE: ");
    return QStringList{head,
                       QStringLiteral("Cantitate consumata: ") + m_quantity->text(),
                       QStringLiteral("Deseuri consumate: ") + m_waste->text(),
                       QStringLiteral("Garantie consumata: ") + m_guarantee->text(),
                       QStringLiteral("Plata consumata: ") + m_paid->text(),
                       QStringLiteral("Evidentiere consumata: ") + m_recorded->text()}
        .join(QStringLiteral("\r\n"));
}

void Frm_Lista_DVE::requestCustoms()
{
    // The figures are read before the window tests the selection.
    const std::optional<Decimal> released = showFinancialInfo(false);
    // The window is opened even without a current declaration or figures: the key is then blank
    // and released has no value, and it is left to the receiver to deal with that.
    ui::WindowRegistry::instance().open(discharge::DveCustomsRequest{
        currentDeclaration().value_or(db::DeclarationKey{}), currentValue(QStringLiteral("Fel_Op")).toString(),
        currentValue(QStringLiteral("Regim")).toString(), currentValue(QStringLiteral("Nr_Intern")).toString(),
        released});
}

void Frm_Lista_DVE::openReportPicker()
{
    ui::WindowRegistry::instance().open(reports::DveReportPickerRequest{currentRowSource()});
}

void Frm_Lista_DVE::setRegistration()
{
    // Goes straight to the registration once there is a declaration; no remaining quantity is
    // tested here, unlike in the DVOT register, which also passes true where this passes false.
    if (const std::optional<db::DeclarationKey> key = requireDeclaration())
        openRegistration(*key, false);
}

} // namespace tarvix
