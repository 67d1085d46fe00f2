/*
 * Asks for the number, date and operation kind of a new delivery and creates it from the waste of
 * a closed one. apply must come first: it keeps the closed delivery's key and proposes a number.
 * Choosing a kind fills the two locked boxes for operation and regime, and confirm reads all the
 * inputs, checks them, looks for a duplicate key and only then creates the delivery. Each refusal
 * leaves the dialog open with its inputs as they are, so the user can correct them and try again.
 */
#include "Frm_Deseuri_Optiune.h"

#include "deliveries/logic/WasteDelivery.h"

#include "database/DbError.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/GridValueParser.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace tarvix {

namespace {

// Gives no date both for text that does not parse and for a parsed value that is not a valid date,
// so callers have a single case to test. Blank text needs its own check, made by the callers.
std::optional<QDate> wasteDate(const QString& text)
{
    const auto date = ui::GridValueParser::parse(text, ui::GridValueKind::Date, QLocale());
    if (!date || !date->toDate().isValid())
        return std::nullopt;
    return date->toDate();
}

} // namespace

Frm_Deseuri_Optiune::Frm_Deseuri_Optiune(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Deseuri_Optiune"));
    setWindowTitle(QStringLiteral("Transformare in IM4  //  Optiuni Deseuri"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    resize(ui::twips(5565), ui::twips(3480));
    auto* title = ui::placeTwips(new QLabel(QStringLiteral("Deseurile vor generara o iesire noua "), this),
                                 QStringLiteral("Label1"), 120, 120, 5325, 315);
    title->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; font-weight: bold; }")
                             .arg(ui::vbColor(0x00FF0000).name(), ui::vbColor(0x00C0FFFF).name()));
    const char* const labels[] = {"Document Numar", "Document Data", "Fel operatiune"};
    // The captions stand at 600, 1020 and 1440, each 30 below the top of its input at 570, 990 and
    // 1410, which lines the text up with the taller boxes.
    for (int i = 0; i < 3; ++i)
        ui::placeTwips(new QLabel(QString::fromLatin1(labels[i]), this),
                       QStringLiteral("Lbl_Txt_IntrariAntet_%1").arg(i), 120, 600 + i * 420, 1800, 255);
    m_number = ui::placeTwips(new QLineEdit(this), QStringLiteral("GEN_TXT_DocumentNumar"), 2040, 570, 3120, 315);
    m_date = ui::placeTwips(new QLineEdit(this), QStringLiteral("GEN_TXT_DocumentData"), 2040, 990, 1800, 315);
    // Routes the focus events of the date box through eventFilter, which checks the date when the
    // box is left.
    m_date->installEventFilter(this);
    m_kind = ui::placeTwips(new ui::LookupCombo(this), QStringLiteral("OP_Combo_Fel_Intrare"), 2040, 1410, 1800, 315);
    m_operation = ui::placeTwips(new QLineEdit(this), QStringLiteral("OP_TXT_FelOP"), 2040, 1830, 900, 315);
    m_regime = ui::placeTwips(new QLineEdit(this), QStringLiteral("OP_TXT_Regim"), 3000, 1830, 900, 315);
    // These two are filled only by kindChosen. They look disabled and are skipped by the focus, so
    // they cannot drift from the chosen kind by typing.
    for (QLineEdit* locked : {m_operation, m_regime}) {
        locked->setReadOnly(true);
        locked->setFocusPolicy(Qt::NoFocus);
        locked->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    }
    connect(m_kind, &ui::LookupCombo::valueChanged, this, &Frm_Deseuri_Optiune::kindChosen);
    auto* ok = ui::placeTwips(new ui::CommandButton(QStringLiteral("OK - Transforma Deseuri"), this),
                              QStringLiteral("CmdOK"), 1200, 2520, 3000, 495);
    ok->setPlain(0x00FFFFC0);
    connect(ok, &ui::CommandButton::clicked, this, [this] { confirm(); });
    // A failure to read the kinds does not stop the dialog from being built. The list then stays
    // empty, and confirm refuses for want of a kind.
    ui::guarded([&] {
        m_kind->setRows(deliveries::wasteOperationKinds(commonDatabase()));
    });
    m_kind->setColumns(
        {QStringLiteral("Cod"), QStringLiteral("Op"), QStringLiteral("Regim"), QStringLiteral("Denumire")},
        {1500, 800, 800, 2500});
}

// The full key is kept because confirm needs it twice: as the source of the waste and for the two
// source codes of the new key. The proposed number stays editable.
void Frm_Deseuri_Optiune::apply(const Request& request)
{
    m_closed = request.key;
    m_number->setText(deliveries::wasteDeliveryNumber(request.key.Document_Numar));
}

// The operation and the regime follow the kind shown.
void Frm_Deseuri_Optiune::kindChosen()
{
    // A negative row means that the value matches no row of the list; both boxes are then cleared
    // so that no codes of an earlier kind remain. List columns 1 and 2 hold the operation and the
    // regime, in the order of the captions set in the constructor.
    const int row = m_kind->valueRow();
    m_operation->setText(row >= 0 ? m_kind->list()->index(row, 1).data(Qt::EditRole).toString() : QString());
    m_regime->setText(row >= 0 ? m_kind->list()->index(row, 2).data(Qt::EditRole).toString() : QString());
}

// A date box that holds no date cannot be left; a blank one can.
bool Frm_Deseuri_Optiune::eventFilter(QObject* watched, QEvent* event)
{
    // The blank check runs without a message, as an empty box may be left here; confirm is where a
    // missing date is reported.
    if (watched == m_date && event->type() == QEvent::FocusOut
        && !ui::CheckRequired(m_date->text(), QString(), ui::NoRequiredMessage) && !wasteDate(m_date->text())) {
        ui::MessageBox::show(QStringLiteral("Format incorect"), QStringLiteral("Mesaj"), ui::MessageBox::Icon::Error);
        m_date->setFocus();
        // The event is consumed, so the box does not process the loss of a focus it has just been
        // given back.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool Frm_Deseuri_Optiune::confirm()
{
    // Text typed into the combo is settled before its value is read, and the dependent boxes are
    // filled again from the result, so that kind, operation and regime belong to the same row.
    m_kind->checkText();
    kindChosen();
    // Every missing input is reported.
    const bool noKind = ui::CheckRequired(m_kind->value(), QStringLiteral("Fel Op"), ui::ShowRequiredMessage);
    // Each check is stored in its own variable; joined directly by || they would stop at the first
    // missing input and the others would go unreported.
    const bool noDate = ui::CheckRequired(m_date->text(), QStringLiteral("Document Data"), ui::ShowRequiredMessage);
    const bool noNumber =
        ui::CheckRequired(m_number->text(), QStringLiteral("Document Numar"), ui::ShowRequiredMessage);
    if (noKind || noDate || noNumber)
        return false;
    const std::optional<QDate> date = wasteDate(m_date->text());
    // The text is parsed again here, since confirm is public and can run without the date box ever
    // losing the focus.
    if (!date) {
        ui::MessageBox::show(QStringLiteral("Format incorect"), QStringLiteral("Mesaj"), ui::MessageBox::Icon::Error);
        return false;
    }
    // Number and date come from the dialog, the two source codes from the closed delivery. A
    // number already in use therefore clashes only when the other three parts are equal as well.
    const db::DeliveryKey newKey{m_number->text(), *date, m_closed.Cod_Magazie_Sursa, m_closed.Cod_Intrare_Sursa};
    const db::Database firm = firmDatabase();
    try {
        // Checked before writing, so that a duplicate gets a message naming the number and date
        // instead of a database error.
        if (deliveries::deliveryExists(firm, newKey)) {
            ui::MessageBox::show(QStringLiteral("Exista deja iesirea: ") + m_number->text() + QStringLiteral(" din: ")
                                     + m_date->text() + QStringLiteral("\n\rNU SE POATE SA EXISTE DUPLICATE"),
                                 QStringLiteral("Mesaj"), ui::MessageBox::Icon::Error);
            return false;
        }
        deliveries::makeWasteDelivery(firm, newKey, {m_kind->value().toString(), m_operation->text(), m_regime->text()},
                                      m_closed);
    } catch (const std::exception& e) {
        const auto* dbError = dynamic_cast<const db::DbError*>(&e);
        ui::MessageBox::show(QStringLiteral("Eroare: ") + (dbError ? dbError->nativeCode() : QString())
                             + QStringLiteral("\r\n") + ui::errorText(e));
        return false;
    }
    // Reached only once the delivery has been made. WA_DeleteOnClose deletes the dialog later,
    // from the event loop, so returning from here is still valid.
    close();
    return true;
}

} // namespace tarvix
