/*
 * Builds the delivery header dialog, fills it from the values remembered last and turns it, with
 * the buffer handed over in the request, into one takeOverDelivery run. The constructor fixes
 * m_order, on which restoring, checking and remembering all rely. apply must run before takeOver,
 * since it stores the request with the model and the borrowed buffer. takeOver then keeps a fixed
 * order: collect, check, remember, convert, run, report. The object name prefixes GEN, IMP, OP,
 * ALT and DEF decide which controls are remembered and which are required.
 */
#include "Frm_Iesiri_Tampon.h"

#include "RememberedControls.h"

#include "takeover/logic/RememberedValues.h"
#include "takeover/logic/TakeOverDelivery.h"

#include "deliveries/DeliveryHeaderPanel.h"

#include "core/CodePage.h"
#include "database/DbError.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/EnterMovesFocus.h"
#include "widgets/GridValueParser.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace tarvix {

namespace {

// The same name serves as the object name and as the key under which apply reads and takeOver
// writes the remembered values, so a changed name no longer finds the values stored so far.
const QString kWindow = QStringLiteral("Frm_Iesiri_Tampon");

// The header controls in the order the take-over visits them: its remembered file's lines
// follow it and so does the naming of a missing required field (the customs office, checked
// before all, aside).
const char* const kDeliveryControlOrder[] = {
    "DEF_UM",
    "DEF_CodVamal",
    "ALT_TXT_SGData",
    "ALT_TXT_CFGarant",
    "OP_Check_Consum_Deblocari",
    "OP_Check_Consum_RO",
    "ALT_TXT_Termen",
    "ALT_TXT_AutNumar",
    "ALT_TXT_AutData",
    "ALT_Check_Transformare",
    "OP_TXT_FelOP",
    "OP_TXT_Regim",
    "OP_TXT_DVData",
    "OP_TXT_DVNumar",
    "OP_Check_OP_VAMALA",
    "GEN_Check_Incasare",
    "GEN_Check_Deseuri",
    "GEN_Check_PF",
    "GEN_TXT_DocumentNumar",
    "GEN_TXT_DocumentData",
    "GEN_TXT_Curs",
    "GEN_Combo_CodMagazie",
    "GEN_Combo_CodIntrare",
    "GEN_Combo_Moneda",
    "GEN_Combo_Destinatar",
    "OP_Combo_Fel_Intrare",
    "ALT_Combo_CodMagazie_Destinatie",
    "ALT_Combo_CodIntrare_Destinatie",
    "IMP_Combo_VamaIntrare",
    "ALT_TXT_SGNumar",
    "DEF_Combo_Preferinte",
    "DEF_Combo_TaraOrigine",
};

// The order Tab (and Enter) walks.
const char* const kDeliveryTabOrder[] = {
    "GEN_TXT_DocumentNumar",
    "GEN_TXT_DocumentData",
    "GEN_Combo_CodMagazie",
    "GEN_Combo_CodIntrare",
    "GEN_Combo_Destinatar",
    "GEN_Combo_Moneda",
    "GEN_TXT_Curs",
    "GEN_Check_PF",
    "GEN_Check_Deseuri",
    "GEN_Check_Incasare",
    "OP_Check_OP_VAMALA",
    "OP_Combo_Fel_Intrare",
    "IMP_Combo_VamaIntrare",
    "OP_TXT_DVNumar",
    "OP_TXT_DVData",
    "ALT_Check_Transformare",
    "ALT_Combo_CodMagazie_Destinatie",
    "ALT_Combo_CodIntrare_Destinatie",
    "ALT_TXT_Termen",
    "ALT_TXT_AutNumar",
    "ALT_TXT_AutData",
    "ALT_TXT_SGNumar",
    "OP_Check_Consum_RO",
    "ALT_TXT_CFGarant",
    "ALT_TXT_SGData",
    "DEF_CodVamal",
    "DEF_UM",
    "DEF_Combo_Preferinte",
    "DEF_Combo_TaraOrigine",
};

// The boxes in which Enter moves on as Tab does (the defaults, the customs office, the
// guarantor and the check boxes keep Enter).
const char* const kEnterMoves[] = {
    "GEN_TXT_DocumentNumar", "GEN_TXT_DocumentData", "GEN_TXT_Curs",         "OP_TXT_FelOP",
    "OP_TXT_Regim",          "OP_TXT_DVNumar",       "OP_TXT_DVData",        "ALT_TXT_Termen",
    "ALT_TXT_AutNumar",      "ALT_TXT_AutData",      "ALT_TXT_SGData",       "ALT_TXT_SGNumar",
    "GEN_Combo_CodMagazie",  "GEN_Combo_CodIntrare", "GEN_Combo_Moneda",     "GEN_Combo_Destinatar",
    "OP_Combo_Fel_Intrare",  "ALT_Combo_CodMagazie_Destinatie", "ALT_Combo_CodIntrare_Destinatie",
};

// The groups are told apart by object name alone and the comparison is case sensitive, so renaming
// a control can change whether it is remembered or required.
bool startsWith(const QWidget* control, const char* prefix)
{
    return control->objectName().startsWith(QLatin1String(prefix));
}

// The groups whose values the window remembers: all but the transfer.
bool remembered(const QWidget* control)
{
    // OP_TXT_Regim passes by its OP prefix; ALT_TXT_Termen matches none of the four and is left
    // out.
    return startsWith(control, "GEN") || startsWith(control, "IMP") || startsWith(control, "DEF")
        || startsWith(control, "OP");
}

} // namespace

// The controls are looked up by name in the panel, so the panel is created first; the tab chain
// and the size come after the buttons and the message line exist.
Frm_Iesiri_Tampon::Frm_Iesiri_Tampon(QWidget* parent) : QDialog(parent)
{
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("PRELUARE DATE  ----  Iesiri"));
    // Closing deletes the dialog, so it has to live on the heap, and a pointer kept to it goes
    // stale after "Renunta".
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    m_header = new DeliveryHeaderPanel(this, DeliveryHeaderPanel::Use::TakeOver);
    for (const char* name : kDeliveryControlOrder) {
        QWidget* control = m_header->control(QString::fromLatin1(name));
        // The mark is stored on the control here and read back by headerComplete, where "1" makes
        // a shown OP or ALT control required while the box of its group is ticked.
        takeover::setRequiredMark(control, DeliveryHeaderPanel::requiredMark(control->objectName()));
        m_order << control;
    }

    m_takeOver = ui::placeTwips(new ui::CommandButton(QStringLiteral("Preluare"), this), QStringLiteral("CmdPreluare"),
                                7320, 3720, 1800, 495);
    m_cancel = ui::placeTwips(new ui::CommandButton(QStringLiteral("Renunta"), this), QStringLiteral("CmdRenunta"),
                              9360, 3720, 1800, 495);
    // Enter belongs to the boxes: no button is pressed by it.
    for (ui::CommandButton* button : {m_takeOver, m_cancel})
        button->setAutoDefault(false);
    m_message = ui::placeTwips(new QLabel(this), QStringLiteral("Lbl_Msg"), 120, 5520, 11640, 495);
    QFont bold = font();
    bold.setBold(true);
    m_message->setFont(bold);
    m_message->setFrameShape(QFrame::Panel);
    m_message->setFrameShadow(QFrame::Sunken);

    // The operation and regime come from the kind chosen: no tab stop.
    for (const char* name : {"OP_TXT_FelOP", "OP_TXT_Regim"})
        m_header->text(QString::fromLatin1(name))->setFocusPolicy(Qt::ClickFocus);
    // setTabOrder links two widgets at a time, so each control is tied to the one before it: the
    // first pass only records GEN_TXT_DocumentNumar, the second links it to GEN_TXT_DocumentData.
    // The pairs must be made in this sequence for the chain to hold.
    QWidget* previous = nullptr;
    for (const char* name : kDeliveryTabOrder) {
        QWidget* control = m_header->control(QString::fromLatin1(name));
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
    // previous now holds the last field, DEF_Combo_TaraOrigine; Tab goes from there to "Renunta"
    // and then to "Preluare".
    setTabOrder(previous, m_cancel);
    setTabOrder(m_cancel, m_takeOver);
    QList<QWidget*> enterMoves;
    for (const char* name : kEnterMoves)
        enterMoves << m_header->control(QString::fromLatin1(name));
    ui::EnterMovesFocus(this, enterMoves);

    // The design's size, or more where captions widened to their text need it.
    const QRect used = childrenRect();
    // The larger of design and need wins on each axis. With children ending 200 twips before the
    // design width, the margin of 120 still fits and 11880 stays; with children ending right at
    // it, the window grows by 120.
    resize(qMax(ui::twips(11880), used.right() + ui::twips(120)), qMax(ui::twips(6975), used.bottom() + ui::twips(120)));

    // clicked fires for the user's own clicks and not for setChecked, so a box ticked from code
    // does not run these handlers and apply has to lay the fields out itself.
    connect(m_header->check(QStringLiteral("OP_Check_OP_VAMALA")), &QCheckBox::clicked, this,
            &Frm_Iesiri_Tampon::customsClicked);
    connect(m_header->check(QStringLiteral("ALT_Check_Transformare")), &QCheckBox::clicked, this,
            [this](bool ticked) { m_header->showTransferFields(ticked); });
    connect(m_takeOver, &ui::CommandButton::clicked, this, &Frm_Iesiri_Tampon::takeOver);
    connect(m_cancel, &ui::CommandButton::clicked, this, &QWidget::close);
}

Frm_Iesiri_Tampon::~Frm_Iesiri_Tampon() = default;

// The order matters: the lists are filled, the remembered values put back, and only then are the
// fields laid out, because the layout follows the two check boxes as restored.
void Frm_Iesiri_Tampon::apply(const Request& request)
{
    // The buffer in the request is only pointed to; it stays owned by the screen that opened this
    // window and must outlive its use here.
    m_request = request;
    const bool customs = m_header->check(QStringLiteral("OP_Check_OP_VAMALA"))->isChecked();
    m_header->fillLists(customs);
    takeover::restoreRememberedValues(m_order, takeover::readRememberedValues(kWindow, FirmWindow::session().exchangeCodePage()));
    // A remembered customs operation brings its kinds, which take the remembered kind.
    const bool restoredCustoms = m_header->check(QStringLiteral("OP_Check_OP_VAMALA"))->isChecked();
    // If the box was unticked when the lists were filled and the remembered values tick it,
    // customs is false and restoredCustoms true, so the kinds are filled again. With equal states
    // the first filling still fits and is kept.
    if (restoredCustoms != customs)
        m_header->fillOperationKinds(restoredCustoms);
    m_header->showCustomsFields(restoredCustoms);
    m_header->showTransferFields(m_header->check(QStringLiteral("ALT_Check_Transformare"))->isChecked());
}

// The click has already changed the box, so isChecked gives the new state. The transfer fields are
// laid out again after the customs ones, from their own box, which this click leaves as it was.
void Frm_Iesiri_Tampon::customsClicked()
{
    const bool customs = m_header->check(QStringLiteral("OP_Check_OP_VAMALA"))->isChecked();
    m_header->showCustomsFields(customs);
    m_header->showTransferFields(m_header->check(QStringLiteral("ALT_Check_Transformare"))->isChecked());
    m_header->fillOperationKinds(customs);
}

void Frm_Iesiri_Tampon::say(const QString& text)
{
    m_message->setText(text);
    // repaint draws at once; a plain update would wait until control returns to the event loop,
    // and the texts said one after another during takeOver would not be seen.
    m_message->repaint();
}

// CheckRequired answers true when the value is missing, so a true result for the customs office
// ends the whole check with false.
bool Frm_Iesiri_Tampon::headerComplete() const
{
    // The customs office is asked for before any other field, shown or not.
    if (ui::CheckRequired(takeover::controlValue(m_header->control(QStringLiteral("IMP_Combo_VamaIntrare"))),
                          ui::fieldLabel(m_header->control(QStringLiteral("IMP_Combo_VamaIntrare"))),
                          ui::ShowRequiredMessage))
        return false;
    const bool customs = m_header->check(QStringLiteral("OP_Check_OP_VAMALA"))->isChecked();
    const bool transfer = m_header->check(QStringLiteral("ALT_Check_Transformare"))->isChecked();
    // Decides for one control under the present state of the two boxes. OP_TXT_DVNumar, for
    // example, is asked for only if it is shown, marked "1" and the customs box is ticked; an IMP
    // control gets false here, as the customs office was checked above.
    auto required = [&](const QWidget* c) {
        if (!takeover::shownInWindow(c))
            return false;
        // General fields and defaults are required whenever they are shown; their mark is not
        // looked at.
        if (startsWith(c, "GEN") || startsWith(c, "DEF"))
            return true;
        const bool marked = takeover::requiredMark(c) == QLatin1String("1");
        return marked && ((customs && startsWith(c, "OP")) || (transfer && startsWith(c, "ALT")));
    };
    // Null means that nothing is missing. The search goes by m_order, so the place in
    // kDeliveryControlOrder settles which of several empty fields is reported.
    return takeover::firstMissingRequired(m_order, required) == nullptr;
}

// The header as typed, for takeOverDelivery (every field from its control, shown or hidden);
// nothing when the exchange rate cannot be read (the user is told).
std::optional<takeover::DeliveryTakeOverHeader> Frm_Iesiri_Tampon::typedHeader() const
{
    auto value = [&](const char* name) { return takeover::controlValue(m_header->control(QString::fromLatin1(name))); };
    auto ticked = [&](const char* name) { return m_header->check(QString::fromLatin1(name))->isChecked(); };
    takeover::DeliveryTakeOverHeader h;
    // Two steps can fail: reading the text as a number in the default locale and turning the
    // result into a Decimal. Either leaves CursSchimb empty, so a text like "abc" ends in the box
    // below and no header is returned.
    const auto rate = ui::GridValueParser::parse(value("GEN_TXT_Curs"), ui::GridValueKind::Number, QLocale());
    h.CursSchimb = rate ? Decimal::fromVariant(*rate) : std::nullopt;
    if (!h.CursSchimb) {
        ui::MessageBox::error(QStringLiteral("Curs de schimb : nu este un numar"));
        return std::nullopt;
    }
    // From here on the values are passed on as the controls give them, dates included; only the
    // exchange rate is converted in this method.
    h.DocumentNumar = value("GEN_TXT_DocumentNumar");
    h.DocumentData = value("GEN_TXT_DocumentData");
    h.CodMagazie = value("GEN_Combo_CodMagazie");
    h.CodIntrare = value("GEN_Combo_CodIntrare");
    h.OpVamala = ticked("OP_Check_OP_VAMALA");
    h.CodDestinatar = value("GEN_Combo_Destinatar");
    h.Moneda = value("GEN_Combo_Moneda");
    h.ObtinerePf = ticked("GEN_Check_PF");
    h.TransfAltRegim = ticked("ALT_Check_Transformare");
    h.ObtinereDeseuri = ticked("GEN_Check_Deseuri");
    h.OperatiuneCuIncasare = ticked("GEN_Check_Incasare");
    h.ConsumMarfuriInterne = ticked("OP_Check_Consum_RO");
    h.ConsumaOpSuspensiva = ticked("OP_Check_Consum_Deblocari");
    h.CodVama = value("IMP_Combo_VamaIntrare");
    h.FelImport = value("OP_Combo_Fel_Intrare");
    h.DvNumar = value("OP_TXT_DVNumar");
    h.DvData = value("OP_TXT_DVData");
    h.FelOp = value("OP_TXT_FelOP");
    h.Regim = value("OP_TXT_Regim");
    h.Termen = value("ALT_TXT_Termen");
    h.AutorizatieNr = value("ALT_TXT_AutNumar");
    h.AutorizatieData = value("ALT_TXT_AutData");
    h.SgNumar = value("ALT_TXT_SGNumar");
    h.SgData = value("ALT_TXT_SGData");
    h.CfGarant = value("ALT_TXT_CFGarant");
    h.CodMagazieDestinatie = value("ALT_Combo_CodMagazie_Destinatie");
    h.CodIntrareDestinatie = value("ALT_Combo_CodIntrare_Destinatie");
    return h;
}

takeover::DeliveryTakeOverDefaults Frm_Iesiri_Tampon::typedDefaults() const
{
    auto value = [&](const char* name) { return takeover::controlValue(m_header->control(QString::fromLatin1(name))); };
    // The braces fill the struct by position, so these three must stay in the order in which
    // DeliveryTakeOverDefaults declares its members.
    return {value("DEF_UM"), value("DEF_CodVamal"), value("DEF_Combo_TaraOrigine")};
}

// Several things can end the run before anything is handed to takeOverDelivery: a missing field,
// an unreadable rate or an absent buffer. Each tells the user why, and a new press starts again
// from the controls as they then stand.
void Frm_Iesiri_Tampon::takeOver()
{
    QList<QWidget*> rememberedControls;
    for (QWidget* c : std::as_const(m_order)) {
        say(QStringLiteral("Verific si retin ...... ") + c->objectName());
        if (remembered(c))
            rememberedControls << c;
    }
    // The pass is over: a refusal below is told in its box, never under "Verific si retin".
    say(QString());
    // The result is held back until the values are written; returning at once would lose what was
    // typed into a header that failed.
    const bool complete = headerComplete();
    // The header typed is remembered whole, whether or not it passed.
    if (!takeover::writeRememberedValues(kWindow, takeover::collectRememberedValues(rememberedControls),
                                         FirmWindow::session().exchangeCodePage()))
        say(QStringLiteral("EROARE : fisierul cu valorile retinute nu a putut fi scris"));
    // A failed write above has only left a message on the line; an incomplete header is what stops
    // the run.
    if (!complete)
        return;
    const std::optional<takeover::DeliveryTakeOverHeader> header = typedHeader();
    if (!header)
        return;
    // The buffer is dereferenced in the call below, so a request without one has to stop here.
    if (!m_request.buffer) {
        say(QStringLiteral("EROARE : nu exista date citite"));
        return;
    }
    takeover::TakeOverOutcome out;
    try {
        // The callback puts the progress texts of the run on the message line through say, which
        // draws each at once.
        out = takeover::takeOverDelivery(firmDatabase(), *header, typedDefaults(), m_request.model, *m_request.buffer,
                                         [this](const QString& text) { say(text); });
    } catch (const db::DbError& e) {
        say(QStringLiteral("EROARE : ") + e.nativeCode() + QStringLiteral(" - ") + e.message());
        return;
    }
    // After a successful run nothing more is said, so the line keeps the text last put there.
    if (out.written)
        return;
    // An existing document is told in a box alone; its message does not go to the line.
    if (out.documentExists) {
        ui::MessageBox::show(out.message, ui::MessageBox::programTitle(), ui::MessageBox::Icon::Error);
        return;
    }
    // The line gets the message in each remaining case, the box only in some: with failedRow 3, or
    // with a text starting "EROARE", the line is all; with failedRow 0 and any other text the box
    // opens too.
    say(out.message);
    // A model or a header the run refused before writing anything is shown in a box too.
    if (out.failedRow == 0 && !out.message.startsWith(QLatin1String("EROARE")))
        ui::MessageBox::show(out.message, QStringLiteral("EROARE PRELUARE"), ui::MessageBox::Icon::Error);
}

} // namespace tarvix
