/*
 * Collects the header and the default values for goods entries taken over from a source, checks
 * them and hands them with the buffer to takeover::takeOverEntry(). The constructor builds the
 * window; apply() must follow, as it supplies the model and the buffer, fills the lists and
 * restores the values typed last. A chosen origin or import kind reshapes the header through
 * originLeft() and kindLeft(). takeOver() collects, checks, remembers, converts and writes in that
 * order and reports in the message strip. Controls are found by object name, so the name tables
 * and the code that reads the controls must agree.
 */
#include "Frm_INTRARI_Tampon.h"

#include "takeover/RememberedControls.h"
#include "takeover/logic/RememberedValues.h"

#include "core/CodePage.h"
#include "entries/EntryHeaderPanel.h"
#include "reference/logic/CustomsCodeLists.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/EnterMovesFocus.h"
#include "widgets/GridValueParser.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/VbColor.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowRegistry.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace tarvix {

namespace {

using ui::MessageBox;

// The header controls in the order the window holds them: the remembered file's lines and the
// order of the required checks.
constexpr const char* kControlOrder[] = {
    "DEF_CodVamal",
    "DEF_UM",
    "DEF_Scutire",
    "TMP_Check_Restituire_Totala",
    "TMP_TXT_CFGarant",
    "IMP_TXT_CondLivrareLoc",
    "IMP_Check_Deblocari",
    "TMP_TXT_SGData",
    "TMP_TXT_AutData",
    "TMP_TXT_AutNumar",
    "TMP_TXT_Termen",
    "IMP_TXT_EUR1",
    "IMP_TXT_AutoNr",
    "IMP_TXT_DocTransport",
    "IMP_TXT_DVNumar",
    "IMP_TXT_DVData",
    "IMP_TXT_Regim",
    "IMP_TXT_FelOP",
    "GEN_CheckProprietate",
    "GEN_TXT_Curs",
    "GEN_TXT_DocumentData",
    "GEN_TXT_DocumentNumar",
    "GEN_Check_CostSuplimentar",
    "GEN_Check_LivrareGratuita",
    "GEN_Combo_CodMagazie",
    "GEN_Combo_CodIntrare",
    "GEN_Combo_Provenienta",
    "GEN_Combo_Moneda",
    "GEN_Combo_Furnizor",
    "IMP_Combo_VamaIntrare",
    "IMP_Combo_CondLivrare",
    "TMP_TXT_SGNumar",
    "IMP_Combo_Fel_Intrare",
    "DEF_Combo_Preferinte",
    "DEF_Combo_TaraOrigine",
    "DEF_Combo_Asy",
};

// The Tab order (the buttons follow).
constexpr const char* kTabOrder[] = {
    "GEN_TXT_DocumentNumar",
    "GEN_TXT_DocumentData",
    "GEN_Combo_CodMagazie",
    "GEN_Combo_CodIntrare",
    "GEN_Combo_Provenienta",
    "GEN_Combo_Furnizor",
    "GEN_Combo_Moneda",
    "GEN_TXT_Curs",
    "IMP_Combo_VamaIntrare",
    "IMP_Combo_Fel_Intrare",
    "IMP_TXT_DVNumar",
    "IMP_TXT_DVData",
    "IMP_TXT_DocTransport",
    "IMP_TXT_AutoNr",
    "IMP_TXT_EUR1",
    "IMP_Combo_CondLivrare",
    "IMP_TXT_CondLivrareLoc",
    "TMP_TXT_Termen",
    "TMP_TXT_AutNumar",
    "TMP_TXT_AutData",
    "TMP_TXT_SGNumar",
    "TMP_TXT_SGData",
    "TMP_TXT_CFGarant",
    "TMP_Check_Restituire_Totala",
    "GEN_Check_LivrareGratuita",
    "GEN_CheckProprietate",
    "GEN_Check_CostSuplimentar",
    "DEF_Combo_Preferinte",
    "DEF_Combo_TaraOrigine",
    "DEF_CodVamal",
    "DEF_UM",
    "DEF_Combo_Asy",
    "DEF_Scutire",
};

// Enter moves on from these (the defaults, the guarantor's code and the check boxes keep it).
constexpr const char* kEnterMovesOn[] = {
    "GEN_TXT_DocumentNumar", "GEN_TXT_DocumentData",  "GEN_TXT_Curs",           "IMP_TXT_FelOP",
    "IMP_TXT_Regim",         "IMP_TXT_DVNumar",       "IMP_TXT_DVData",         "IMP_TXT_DocTransport",
    "IMP_TXT_AutoNr",        "IMP_TXT_EUR1",          "IMP_TXT_CondLivrareLoc", "TMP_TXT_Termen",
    "TMP_TXT_AutNumar",      "TMP_TXT_AutData",       "TMP_TXT_SGData",         "TMP_TXT_SGNumar",
    "GEN_Combo_CodMagazie",  "GEN_Combo_CodIntrare",  "GEN_Combo_Provenienta",  "GEN_Combo_Furnizor",
    "GEN_Combo_Moneda",      "IMP_Combo_VamaIntrare", "IMP_Combo_Fel_Intrare",  "IMP_Combo_CondLivrare",
};

// The required marks of the customs and temporary-regime controls: "1" required when the group
// applies, "0" optional.
constexpr struct {
    // The control's object name, looked up once by build().
    const char* name;
    // Compared with "1" in required(); any other text counts as optional.
    const char* mark;
} kMarks[] = {
    {"IMP_Combo_VamaIntrare", "0"},
    {"IMP_Combo_Fel_Intrare", "1"},
    {"IMP_TXT_DVNumar", "0"},
    {"IMP_TXT_DVData", "1"},
    {"IMP_TXT_DocTransport", "1"},
    {"IMP_TXT_AutoNr", "0"},
    {"IMP_TXT_EUR1", "0"},
    {"IMP_Combo_CondLivrare", "1"},
    {"IMP_TXT_CondLivrareLoc", "1"},
    {"IMP_TXT_FelOP", "1"},
    {"IMP_TXT_Regim", "1"},
    {"IMP_Check_Deblocari", "1"},
    {"TMP_TXT_Termen", "0"},
    {"TMP_TXT_AutNumar", "0"},
    {"TMP_TXT_AutData", "0"},
    {"TMP_TXT_SGNumar", "0"},
    {"TMP_TXT_SGData", "0"},
    {"TMP_TXT_CFGarant", "0"},
    {"TMP_Check_Restituire_Totala", "0"},
    {"DEF_Combo_Preferinte", "0"},
    {"DEF_Combo_Asy", "0"},
};

// These colours hold blue in the high byte and red in the low one: 0x00FF0000 is pure blue, and
// 0x00FFFFC0 is red C0, green FF, blue FF.
constexpr quint32 kLightCyan = 0x00FFFFC0, kBlue = 0x00FF0000, kLightGreen = 0x00C0FFC0;
// In twips, 1440 to the inch: 285 is 19 pixels at 96 dots per inch.
constexpr int kRowHeight = 285;

// The index becomes part of the object name, in the same series as the header's labels that
// build() looks up by name (11 and 13), so it must not repeat a number already in use.
QLabel* defaultsLabel(QWidget* window, int index, const QString& caption, int left, int top, int width)
{
    auto* label = ui::placeTwips(new QLabel(caption, window), QStringLiteral("Lbl_Txt_IntrariAntet_%1").arg(index),
                                 left, top, width, kRowHeight);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

Frm_INTRARI_Tampon::Frm_INTRARI_Tampon(QWidget* parent) : QDialog(parent)
{
    // The object name also picks the file of remembered values; under another name the window
    // would not find what was typed last.
    setObjectName(ui::windowNameOf<Request>());
    setWindowTitle(QStringLiteral("PRELUARE DATE  ---- INTRARI MARFURI / MATERII PRIME / PRODUSE FINITE"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    resize(ui::twips(11880), ui::twips(7590));
    build();
}

void Frm_INTRARI_Tampon::build()
{
    // The header and the defaults have to exist before the rest of this method, which finds their
    // controls by name.
    m_header = new EntryHeaderPanel(this);
    buildDefaults();

    // The design layout: the customs group shown, the temporary-regime group hidden.
    for (const char* name : {"IMP_Combo_VamaIntrare", "Lbl_Txt_IntrariAntet_11"})
        findChild<QWidget*>(QString::fromLatin1(name))->show();
    findChild<QLabel*>(QStringLiteral("Lbl_Txt_IntrariAntet_13"))->setText(QStringLiteral("Data receptiei"));
    // The boxes the window fills by itself are locked and light cyan; the kind's operation and
    // regime are passed over by Tab.
    for (const char* name : {"IMP_TXT_FelOP", "IMP_TXT_Regim", "TMP_TXT_SGData", "TMP_TXT_CFGarant"}) {
        // Locked boxes still count as controls of the window: all four are in kControlOrder, so
        // their values are remembered, and typedHeader() reads them like the typed ones.
        QLineEdit* box = m_header->text(QString::fromLatin1(name));
        box->setReadOnly(true);
        box->setStyleSheet(QStringLiteral("background-color: %1;").arg(ui::vbColor(kLightCyan).name()));
    }
    m_header->text(QStringLiteral("IMP_TXT_FelOP"))->setFocusPolicy(Qt::ClickFocus);
    m_header->text(QStringLiteral("IMP_TXT_Regim"))->setFocusPolicy(Qt::ClickFocus);

    m_takeOver = ui::placeTwips(new ui::CommandButton(QStringLiteral("Preluare"), this), QStringLiteral("CmdPreluare"),
                                8400, 4200, 1500, 495);
    m_cancel = ui::placeTwips(new ui::CommandButton(QStringLiteral("Renunta"), this), QStringLiteral("CmdRenunta"),
                              10080, 4200, 1500, 495);
    // Enter in a box never presses a button of this window.
    m_takeOver->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    // The strip closes the window at the bottom: 7230 + 360 is the design height of 7590.
    m_message = ui::placeTwips(new QLabel(this), QStringLiteral("Lbl_Msg"), 0, 7230, 11880, 360);
    m_message->setAutoFillBackground(true);
    m_message->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; }")
                                 .arg(ui::vbColor(kBlue).name(), ui::vbColor(kLightGreen).name()));

    // The header's columns widen to their labels' font: the window takes their width.
    int right = 0;
    // Only direct children are measured, because a geometry is relative to the parent and that of
    // a nested widget would be in other coordinates. Hidden children are measured too.
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        right = std::max(right, child->geometry().right());
    resize(std::max(width(), right + ui::twips(120)), height());
    // The strip was placed at the design width, so it is stretched once the final width is known.
    m_message->setGeometry(0, m_message->y(), width(), m_message->height());

    // Each name must belong to a control built above: findChild() gives null for an unknown one,
    // and required() reads the object name of whatever the list holds.
    for (const char* name : kControlOrder)
        m_controls << findChild<QWidget*>(QString::fromLatin1(name));
    // The mark is attached to the control itself, where required() finds it again.
    for (const auto& m : kMarks)
        takeover::setRequiredMark(findChild<QWidget*>(QString::fromLatin1(m.name)), QString::fromLatin1(m.mark));

    // setTabOrder() places one widget after another, so the chain is laid pair by pair from the
    // first name to the last.
    QWidget* previous = nullptr;
    for (const char* name : kTabOrder) {
        QWidget* control = findChild<QWidget*>(QString::fromLatin1(name));
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }
    // After the loop this is the last name of kTabOrder, DEF_Scutire, and the two buttons close
    // the chain.
    setTabOrder(previous, m_takeOver);
    setTabOrder(m_takeOver, m_cancel);
    // Enter moves on; in a lookup box once its code is taken.
    QList<QWidget*> enterMovesOn;
    for (const char* name : kEnterMovesOn)
        enterMovesOn << findChild<QWidget*>(QString::fromLatin1(name));
    ui::EnterMovesFocus(this, enterMovesOn);

    // Every lookup list refuses a code it does not hold, naming it.
    for (QWidget* control : std::as_const(m_controls))
        if (auto* combo = qobject_cast<ui::LookupCombo*>(control))
            combo->setNotInListMessage(QStringLiteral("Nu exista in lista: "));

    // These two boxes drive the layout. The origin also reloads the list of kinds from which the
    // second box is filled.
    connect(m_header->combo(QStringLiteral("GEN_Combo_Provenienta")), &ui::LookupCombo::textAccepted, this,
            &Frm_INTRARI_Tampon::originLeft);
    connect(m_header->combo(QStringLiteral("IMP_Combo_Fel_Intrare")), &ui::LookupCombo::textAccepted, this,
            &Frm_INTRARI_Tampon::kindLeft);
    connect(m_takeOver, &QPushButton::clicked, this, &Frm_INTRARI_Tampon::takeOver);
    // Closing this way remembers nothing, since the values are written only by takeOver(), and it
    // deletes the window.
    connect(m_cancel, &QPushButton::clicked, this, &QWidget::close);
}

// The defaults block under the check boxes: "VALORI IMPLICITE / …" and its six controls.
void Frm_INTRARI_Tampon::buildDefaults()
{
    // All in twips. The heading stands at top and row n at top + n * step: Preferinte at 3720 +
    // 345 = 4065, Scutire, the sixth, at 3720 + 6 * 345 = 5790. A step of 345 leaves 60 between
    // rows that are 285 high.
    constexpr int top = 3720, step = 345, labelLeft = 120, fieldLeft = 2040;
    auto* heading =
        defaultsLabel(this, 30, QStringLiteral("VALORI IMPLICITE / In caz ca nu sunt specificate in fisierul sursa"),
                      labelLeft, top, 7800);
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(ui::vbColor(kBlue).name()));
    // The order here is the order on the screen. The label numbers only name the labels and need
    // not follow it.
    const struct {
        const char* name;
        int label;
        const char* caption;
        int width;
    } fields[] = {
        {"DEF_Combo_Preferinte", 25, "Preferinte", 1200}, {"DEF_Combo_TaraOrigine", 26, "Tara de origine", 1200},
        {"DEF_CodVamal", 31, "Cod Vamal", 1500},          {"DEF_UM", 27, "UM", 600},
        {"DEF_Combo_Asy", 28, "Cod Asy Aditional", 1200}, {"DEF_Scutire", 29, "Scutire", 255},
    };
    int row = 1;
    for (const auto& f : fields) {
        const int y = top + row * step;
        QLabel* label = defaultsLabel(this, f.label, QString::fromLatin1(f.caption), labelLeft, y, 1800);
        const QString name = QString::fromLatin1(f.name);
        QWidget* control = nullptr;
        // The name decides the type of control: DEF_Combo… is a lookup box, DEF_Scutire a check
        // box and the others are text boxes. A new field has to follow this, because
        // typedDefaults() reads DEF_Scutire through ticked() and apply() looks for lookup boxes by
        // type.
        if (name.startsWith(QLatin1String("DEF_Combo"))) {
            auto* combo = ui::placeTwips(new ui::LookupCombo(this), name, fieldLeft, y, f.width, kRowHeight);
            combo->setColumns({QStringLiteral("Cod"), QStringLiteral("Denumire")}, {1000, 3500});
            control = combo;
        } else if (name == QLatin1String("DEF_Scutire")) {
            control = ui::placeTwips(new QCheckBox(this), name, fieldLeft, y, f.width, kRowHeight);
        } else {
            auto* box = ui::placeTwips(new QLineEdit(this), name, fieldLeft, y, f.width, kRowHeight);
            // Only DEF_UM, with 3 characters, and DEF_CodVamal, with 11, come to this branch.
            box->setMaxLength(name == QLatin1String("DEF_UM") ? 3 : 11);
            control = box;
        }
        label->setBuddy(control);
        ++row;
    }
}

void Frm_INTRARI_Tampon::apply(const Request& request)
{
    // Kept for takeOver(), which may run several times on the same buffer while the window stays
    // open. A request without a buffer still opens the window; takeOver() refuses it.
    m_model = request.model;
    m_buffer = request.buffer;
    m_message->clear();

    // The lists, each on its own (one that cannot be read stays empty); the kinds of imports
    // while the origin is still empty.
    m_header->fillLists();
    m_header->loadKindList(QStringLiteral("IM"));
    // Pairs each lookup box of the defaults with the function that reads its rows, so that one
    // loop fills all three.
    const struct {
        const char* combo;
        db::ResultSet (*rows)(const db::Database&);
    } defaults[] = {{"DEF_Combo_Preferinte", &CustomsCodeLists::preferences},
                    {"DEF_Combo_TaraOrigine", &CustomsCodeLists::countries},
                    {"DEF_Combo_Asy", &CustomsCodeLists::additionalCodes}};
    for (const auto& d : defaults) {
        auto* combo = findChild<ui::LookupCombo*>(QString::fromLatin1(d.combo));
        // The database is asked for inside the guarded call as well, so a failure to reach it
        // leaves this box empty and the loop goes on to the next.
        ui::silently([&] { combo->setRows(d.rows(commonDatabase())); });
    }

    // The header typed last; the exemption and the additional code always start as they are.
    takeover::restoreRememberedValues(m_controls,
                                      takeover::readRememberedValues(objectName(), session().exchangeCodePage()));
    // Set after the restore on purpose: both controls are in kControlOrder, so their remembered
    // values would otherwise replace these two.
    findChild<QCheckBox*>(QStringLiteral("DEF_Scutire"))->setChecked(true);
    findChild<ui::LookupCombo*>(QStringLiteral("DEF_Combo_Asy"))->setValue(QStringLiteral("000"));
}

// Runs when the origin box accepts its text. The layout decides which groups are shown, and so
// which controls required() may ask for; the kinds are then loaded for the same origin.
void Frm_INTRARI_Tampon::originLeft()
{
    const QString origin = m_header->origin();
    m_header->applyOriginLayout(origin);
    m_header->loadKindList(origin);
}

void Frm_INTRARI_Tampon::kindLeft()
{
    ui::LookupCombo* kinds = m_header->combo(QStringLiteral("IMP_Combo_Fel_Intrare"));
    // Without a kind the layout stays as it is. NoRequiredMessage keeps this check silent, since
    // leaving the box empty is judged only by takeOver().
    if (ui::CheckRequired(kinds->value(), QString(), ui::NoRequiredMessage))
        return;
    m_header->takeKind();
    // The tick is read after takeKind(), so it counts as that call leaves it; 1 stands for the
    // suspensive case.
    m_header->applySuspensiveLayout(ticked("IMP_Check_Deblocari") ? 1 : 0);
}

// Decides whether a control must be filled, from the general to the particular: shown at all, then
// the group its name begins with, then its mark. With origin IM, IMP_TXT_DVData (mark 1) is
// required and IMP_TXT_DVNumar (mark 0) is not; with another origin neither is. A name outside the
// four groups is never required.
bool Frm_INTRARI_Tampon::required(const QWidget* control) const
{
    const QString name = control->objectName();
    // The question has a visible effect: each control asked about puts its name in the strip, even
    // when the answer is no.
    m_message->setText(QStringLiteral("Verific si retin ...... ") + name);
    // A control out of sight could not take the focus that takeOver() gives to a missing one.
    if (!takeover::shownInWindow(control))
        return false;
    // These two groups are answered before any mark is read, so a mark on a DEF control changes
    // nothing here.
    if (name.startsWith(QLatin1String("GEN")) || name.startsWith(QLatin1String("DEF")))
        return true;
    // The origin and the suspensive flag are read again for every control.
    const bool imported = m_header->origin() == QLatin1String("IM");
    // Only the text "1" makes a control required. A temporary-regime control needs three things
    // together: origin IM, IMP_Check_Deblocari ticked and this mark.
    const bool marked = takeover::requiredMark(control) == QLatin1String("1");
    if (name.startsWith(QLatin1String("IMP")))
        return imported && marked;
    if (name.startsWith(QLatin1String("TMP")))
        return imported && ticked("IMP_Check_Deblocari") && marked;
    return false;
}

QString Frm_INTRARI_Tampon::valueOf(const char* name) const
{
    // The value comes back as text whatever the control's type. The name has to be one that
    // build() has created.
    return takeover::controlValue(findChild<QWidget*>(QString::fromLatin1(name)));
}

bool Frm_INTRARI_Tampon::ticked(const char* name) const
{
    // The name must be that of a check box: findChild() looks for the type too and the result is
    // used at once.
    return findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked();
}

// Copies the controls into the header as they stand; only the exchange rate is converted. The
// refusal is written on failure alone, so the caller passes in an empty string and tests it
// afterwards.
takeover::EntryTakeOverHeader Frm_INTRARI_Tampon::typedHeader(QString& refusal) const
{
    takeover::EntryTakeOverHeader h;
    h.DocumentNumar = valueOf("GEN_TXT_DocumentNumar");
    h.DocumentData = valueOf("GEN_TXT_DocumentData");
    h.CodMagazie = valueOf("GEN_Combo_CodMagazie");
    h.CodIntrare = valueOf("GEN_Combo_CodIntrare");
    h.Provenienta = valueOf("GEN_Combo_Provenienta");
    h.CodFurnizor = valueOf("GEN_Combo_Furnizor");
    h.Proprietate = ticked("GEN_CheckProprietate");
    h.Moneda = valueOf("GEN_Combo_Moneda");
    const QString rate = valueOf("GEN_TXT_Curs");
    // An empty rate leaves CursSchimb unset and is no refusal here. A text that does not read as a
    // number in the user's locale leaves it unset too, but sets the refusal, which tells the two
    // cases apart.
    if (!rate.trimmed().isEmpty()) {
        const auto parsed = ui::GridValueParser::parse(rate, ui::GridValueKind::Number, QLocale());
        h.CursSchimb = parsed ? Decimal::fromVariant(*parsed) : std::nullopt;
        if (!h.CursSchimb)
            refusal = QStringLiteral("Curs de schimb : nu este un numar");
    }
    h.LivrareGratuita = ticked("GEN_Check_LivrareGratuita");
    h.CostSuplimentar = ticked("GEN_Check_CostSuplimentar");
    h.RestituireTotala = ticked("TMP_Check_Restituire_Totala");
    h.CodVama = valueOf("IMP_Combo_VamaIntrare");
    h.FelImport = valueOf("IMP_Combo_Fel_Intrare");
    h.DvNumar = valueOf("IMP_TXT_DVNumar");
    h.DvData = valueOf("IMP_TXT_DVData");
    h.FelOp = valueOf("IMP_TXT_FelOP");
    h.Regim = valueOf("IMP_TXT_Regim");
    h.Termen = valueOf("TMP_TXT_Termen");
    h.AutorizatieNr = valueOf("TMP_TXT_AutNumar");
    h.AutorizatieData = valueOf("TMP_TXT_AutData");
    h.SgNumar = valueOf("TMP_TXT_SGNumar");
    h.SgData = valueOf("TMP_TXT_SGData");
    h.Eur1Nr = valueOf("IMP_TXT_EUR1");
    h.DocTransport = valueOf("IMP_TXT_DocTransport");
    h.AutoNr = valueOf("IMP_TXT_AutoNr");
    h.IncotermsCod = valueOf("IMP_Combo_CondLivrare");
    h.IncotermsLoc = valueOf("IMP_TXT_CondLivrareLoc");
    h.CfGarant = valueOf("TMP_TXT_CFGarant");
    return h;
}

takeover::EntryTakeOverDefaults Frm_INTRARI_Tampon::typedDefaults() const
{
    takeover::EntryTakeOverDefaults d;
    d.CodVamal = valueOf("DEF_CodVamal");
    d.UM = valueOf("DEF_UM");
    d.Scutire = ticked("DEF_Scutire");
    d.Preferinte = valueOf("DEF_Combo_Preferinte");
    d.TaraOrigine = valueOf("DEF_Combo_TaraOrigine");
    d.Asy = valueOf("DEF_Combo_Asy");
    // The one value not taken from the window: the session holds the exemption code.
    d.exemptionCode = session().DefaultExemptionCode;
    return d;
}

void Frm_INTRARI_Tampon::say(const QString& text)
{
    m_message->setText(text);
    // Draws the text at once. The take-over runs inside the click's handler, so a mere setText()
    // would wait for the event loop and its progress would not be seen.
    m_message->repaint();
}

void Frm_INTRARI_Tampon::takeOver()
{
    // One pass over the controls in the window's order names the first missing required one;
    // the whole header is remembered after it, whatever the pass found.
    const QList<takeover::RememberedValue> values = takeover::collectRememberedValues(m_controls);
    // Each control is judged by required(), which reads the origin and the tick as they are now.
    QWidget* missing = takeover::firstMissingRequired(m_controls, [this](const QWidget* c) { return required(c); });
    // A failed write is reported with the file's path but does not stop the take-over: what is
    // lost is only the convenience of finding the values again.
    if (!takeover::writeRememberedValues(objectName(), values, session().exchangeCodePage()))
        say(QStringLiteral("EROARE : ") + takeover::rememberedValuesPath(objectName()));
    // Leaves only after the values are remembered, so an incomplete header is still there at the
    // next opening. Nothing has gone to the firm's database yet.
    if (missing) {
        missing->setFocus();
        return;
    }
    QString refusal;
    const takeover::EntryTakeOverHeader header = typedHeader(refusal);
    // An unreadable rate and a missing buffer share one way out. The rate comes first: its text is
    // kept when both apply. The test also guards the use of *m_buffer below.
    if (!refusal.isEmpty() || !m_buffer) {
        if (refusal.isEmpty())
            refusal = QStringLiteral("Nu exista date de preluat");
        say(refusal);
        MessageBox::show(refusal, MessageBox::titleError(), MessageBox::Icon::Error);
        return;
    }
    takeover::TakeOverOutcome outcome;
    {
        // The block ends the wait cursor before any message box opens.
        const ui::WaitCursor wait;
        // The callback passes each progress text to say(), which shows it while the call is still
        // running.
        outcome = takeover::takeOverEntry(firmDatabase(), header, typedDefaults(), m_model, *m_buffer,
                                          [this](const QString& text) { say(text); });
    }
    say(outcome.message);
    // An existing document is told apart from other failures by its box without the error title.
    // Success shows only the strip. The window stays open in every case, so the header can be
    // corrected and taken over again.
    if (outcome.documentExists)
        MessageBox::show(outcome.message, QString(), MessageBox::Icon::Error);
    else if (!outcome.written)
        MessageBox::show(outcome.message, MessageBox::titleError(), MessageBox::Icon::Error);
}

} // namespace tarvix
