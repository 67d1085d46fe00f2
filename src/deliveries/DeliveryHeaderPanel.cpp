/*
 * Builds the header controls of a delivery inside a given window and moves their values to and
 * from the delivery's record. Constant tables describe the controls; build() turns them into
 * widgets, binds each to a record column and files it by name in m_texts, m_combos or m_checks,
 * where the other methods find it again. The same tables serve two uses, the editor and the
 * take-over window, which has its own places and an extra block of defaults. After construction,
 * fillLists() supplies the code lists, show() loads a record and write() stores it; choosing an
 * operation kind fills the fields that depend on it.
 */
#include "DeliveryHeaderPanel.h"

#include "lookup/logic/CodeLists.h"
#include "core/DisplayFormat.h"
#include "reference/logic/CustomsCodeLists.h"

#include "deliveries/logic/DeliveryColumns.h"

#include "database/RecordSet.h"
#include "database/procedures/ProcedureRegistry.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/FormColumns.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordFormBinding.h"
#include "widgets/SelectAllText.h"
#include "widgets/VbColor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tarvix {

namespace {

using H = deliveries::DeliveryHeader::Column;

using Kind = ui::FormValue;

// One control of the header: name, kind, field, caption, column (0 general, 1 customs
// operation, 2 transport and transfer), row, whether the editor shows it and whether it is
// read-only (filled by the operation-kind choice or the guarantee letter).
struct DeliveryControl {
    // Also the object name of the widget and its key in the maps, so a rename must be carried into
    // the other tables and the literal lookups below.
    const char* name;
    Kind kind;
    int field;
    // Null for a control without a label of its own, which here is just the regime box sharing the
    // operation's row.
    const char* caption;
    int column;
    int row;
    // Decides the first visibility and also whether the value is written back to the record.
    bool shown;
    bool readOnly;
};

// Column and row are the editor's places. The operation and regime boxes share column 1, row 2 on
// purpose. The six entries at column 2, row 9 are built hidden in the editor, so their common
// place does not matter there; the take-over window gives each its own row.
const DeliveryControl kHeaderControls[] = {
    {"GEN_TXT_DocumentNumar", Kind::Text, H::DocumentNumar, "Document Numar", 0, 0, true, false},
    {"GEN_TXT_DocumentData", Kind::Date, H::DocumentData, "Document Data", 0, 1, true, false},
    {"GEN_Combo_CodMagazie", Kind::Code, H::CodMagazieSursa, "Magazie de consum", 0, 2, true, false},
    {"GEN_Combo_CodIntrare", Kind::Code, H::CodIntrareSursa, "Fel marfa consum", 0, 3, true, false},
    {"GEN_Combo_Destinatar", Kind::Code, H::CodDestinatar, "Destinatar", 0, 4, true, false},
    {"GEN_Combo_Moneda", Kind::Code, H::Moneda, "Moneda", 0, 5, true, false},
    {"GEN_TXT_Curs", Kind::Number, H::CursSchimb, "Curs de schimb", 0, 6, true, false},
    {"GEN_Check_PF", Kind::Flag, H::ObtinerePf, "Se vor obtine produse finite", 0, 7, true, false},
    {"GEN_Check_Deseuri", Kind::Flag, H::ObtinereDeseuri, "Se vor obtine deseuri", 0, 8, true, false},
    {"GEN_Check_Incasare", Kind::Flag, H::OperatiuneCuIncasare, "Operatiune cu incasare", 0, 9, true, false},
    {"OP_Check_OP_VAMALA", Kind::Flag, H::OpVamala, "Aceasta este o operatiune vamala", 1, 0, true, false},
    {"OP_Combo_Fel_Intrare", Kind::Code, H::FelImport, "Fel operatiune", 1, 1, true, false},
    {"OP_TXT_FelOP", Kind::Text, H::FelOp, "Fel Operatiune / Regim", 1, 2, true, true},
    {"OP_TXT_Regim", Kind::Text, H::Regim, nullptr, 1, 2, true, true},
    {"OP_TXT_DVNumar", Kind::Text, H::DvNumar, "D.V. Numar", 1, 3, true, false},
    {"OP_TXT_DVData", Kind::Date, H::DvData, "D.V. Data (Data livrarii)", 1, 4, true, false},
    {"OP_Check_Consum_Deblocari", Kind::Flag, H::ConsumaOpSuspensiva, "Consuma DEBLOCARI", 1, 5, true, false},
    {"OP_Check_Consum_RO", Kind::Flag, H::ConsumMarfuriInterne, "Consum marfuri proprii", 1, 6, true, false},
    {"ALT_Check_Transformare", Kind::Flag, H::TransfAltRegim, "Transformare in alt regim", 1, 7, true, false},
    // Shown in the editor too: the office is part of the closing declaration's key, and the
    // parcel for the customs office takes only a declaration that names its office.
    {"IMP_Combo_VamaIntrare", Kind::Code, H::CodVama, "Cod B. Vamal", 1, 8, true, false},
    {"TXT_DocTransport", Kind::Text, H::NumarDocTransport, "Nr Doc Transp", 2, 0, true, false},
    {"TXT_AutoNr", Kind::Text, H::AutoNumar, "AUTO:", 2, 1, true, false},
    {"TXT_Delegat", Kind::Text, H::NumeDelegat, "Nume delegat", 2, 2, true, false},
    {"TXT_Buletin", Kind::Text, H::DocumentDelegat, "Buletin / CI", 2, 3, true, false},
    {"ALT_Combo_CodMagazie_Destinatie", Kind::Code, H::CodMagazieDestinatie, "Magazie destinatie", 2, 7, true, false},
    {"ALT_Combo_CodIntrare_Destinatie", Kind::Code, H::CodIntrareDestinatie, "Fel marfa destinatie", 2, 8, true, false},
    {"ALT_TXT_Termen", Kind::Date, H::Termen, "Termen", 2, 9, false, false},
    {"ALT_TXT_AutNumar", Kind::Text, H::AutorizatieNr, "Autorizatie Numar", 2, 9, false, false},
    {"ALT_TXT_AutData", Kind::Date, H::AutorizatieData, "Autorizatia Data", 2, 9, false, false},
    {"ALT_TXT_SGNumar", Kind::Code, H::SgNumar, "S.G. Numar", 2, 9, false, false},
    {"ALT_TXT_SGData", Kind::Date, H::SgData, "S.G. Data", 2, 9, false, true},
    {"ALT_TXT_CFGarant", Kind::Text, H::CfGarant, "CF al Garantului", 2, 9, false, true},
};

// The controls that view mode and a closed delivery lock, and the check boxes a closed
// delivery hides.
const char* const kLockedInClosed[] = {"GEN_TXT_DocumentNumar",
                                       "GEN_TXT_DocumentData",
                                       "GEN_Combo_CodMagazie",
                                       "GEN_Combo_CodIntrare",
                                       "GEN_Combo_Destinatar",
                                       "GEN_Combo_Moneda",
                                       "GEN_TXT_Curs",
                                       "OP_Combo_Fel_Intrare",
                                       "IMP_Combo_VamaIntrare",
                                       "OP_TXT_DVNumar",
                                       "OP_TXT_DVData",
                                       "ALT_Combo_CodMagazie_Destinatie",
                                       "ALT_Combo_CodIntrare_Destinatie",
                                       "ALT_TXT_Termen",
                                       "ALT_TXT_AutNumar",
                                       "ALT_TXT_AutData",
                                       "ALT_TXT_SGNumar",
                                       "ALT_TXT_SGData",
                                       "ALT_TXT_CFGarant"};
// These names must be check boxes from the table above, because lockMainFields() hides them
// without testing whether they were found.
const char* const kHiddenInClosed[] = {"GEN_Check_PF",          "GEN_Check_Deseuri",         "GEN_Check_Incasare",
                                       "OP_Check_OP_VAMALA",    "OP_Check_Consum_Deblocari", "OP_Check_Consum_RO",
                                       "ALT_Check_Transformare"};

// Where the take-over window places the header's controls (column, row), with its own
// caption where it differs from the editor's and the control's required mark. Controls not
// listed (the transport data) are not built there.
struct TakeOverPlace {
    const char* name;
    int column;
    int row;
    // Null keeps the caption of the editor's table.
    const char* caption;
    // Not used while building; requiredMark() hands it to the caller as it stands.
    const char* mark;
};

// Each name must also stand in kHeaderControls, since build() walks that table and merely looks up
// the place here. A name found just in this table would build nothing.
const TakeOverPlace kTakeOverPlaces[] = {
    {"GEN_TXT_DocumentNumar", 0, 0, nullptr, ""},
    {"GEN_TXT_DocumentData", 0, 1, nullptr, ""},
    {"GEN_Combo_CodMagazie", 0, 2, nullptr, ""},
    {"GEN_Combo_CodIntrare", 0, 3, nullptr, ""},
    {"GEN_Combo_Destinatar", 0, 4, nullptr, ""},
    {"GEN_Combo_Moneda", 0, 5, nullptr, ""},
    {"GEN_TXT_Curs", 0, 6, nullptr, ""},
    {"GEN_Check_PF", 0, 7, nullptr, ""},
    {"GEN_Check_Deseuri", 0, 8, nullptr, ""},
    {"GEN_Check_Incasare", 0, 9, nullptr, ""},
    {"OP_Check_OP_VAMALA", 1, 0, nullptr, "0"},
    {"OP_Combo_Fel_Intrare", 1, 1, nullptr, "1"},
    {"OP_TXT_FelOP", 1, 2, nullptr, "1"},
    {"OP_TXT_Regim", 1, 2, nullptr, "1"},
    {"OP_Check_Consum_Deblocari", 1, 3, nullptr, "0"},
    {"IMP_Combo_VamaIntrare", 1, 4, nullptr, "1"},
    {"OP_TXT_DVNumar", 1, 5, nullptr, ""},
    {"OP_TXT_DVData", 1, 6, "D.V. Data", "1"},
    {"OP_Check_Consum_RO", 1, 7, nullptr, "0"},
    {"ALT_Check_Transformare", 2, 0, "Transformare in alt regim suspensiv", ""},
    {"ALT_Combo_CodMagazie_Destinatie", 2, 1, nullptr, "1"},
    {"ALT_Combo_CodIntrare_Destinatie", 2, 2, nullptr, "1"},
    {"ALT_TXT_Termen", 2, 3, nullptr, "1"},
    {"ALT_TXT_AutNumar", 2, 4, nullptr, ""},
    {"ALT_TXT_AutData", 2, 5, nullptr, ""},
    {"ALT_TXT_SGNumar", 2, 6, nullptr, ""},
    {"ALT_TXT_SGData", 2, 7, nullptr, ""},
    {"ALT_TXT_CFGarant", 2, 8, nullptr, ""},
};

// A null result means that the take-over window does not have the control; build() relies on this
// to skip it.
const TakeOverPlace* takeOverPlace(const QString& name)
{
    for (const TakeOverPlace& p : kTakeOverPlaces)
        if (name == QLatin1String(p.name))
            return &p;
    return nullptr;
}

// The defaults of a taken-over delivery's lines and new articles: name, caption, whether it is
// a code list, the most characters a box takes.
struct DefaultControl {
    const char* name;
    const char* caption;
    bool list;
    // Applied to text boxes alone; the code lists carry 0, which is never read.
    int maxLength;
};

// The number of rows also sets the height of the frame in buildDefaults(), which is worked out for
// these four.
const DefaultControl kDefaultControls[] = {
    {"DEF_CodVamal", "Cod Vamal", false, 11},
    {"DEF_UM", "UM", false, 3},
    {"DEF_Combo_Preferinte", "Preferinte", true, 0},
    {"DEF_Combo_TaraOrigine", "Tara de origine", true, 0},
};

// The transfer group, which the transfer box shows.
const std::initializer_list<const char*> kTransferGroup = {
    "ALT_Combo_CodMagazie_Destinatie", "ALT_Combo_CodIntrare_Destinatie", "ALT_TXT_Termen", "ALT_TXT_AutNumar",
    "ALT_TXT_AutData",                 "ALT_TXT_SGNumar",                 "ALT_TXT_SGData", "ALT_TXT_CFGarant"};

// Left edges in twips, 1440 to the inch. A label and its control take 1500 + 1800 = 3300, so
// column 0 ends at 3420 and leaves 660 before column 1.
constexpr int kColumnLeft[] = {120, 4080, 8160};
constexpr int kLabelWidth = 1500;
constexpr int kControlWidth = 1800;
// Row r starts at kTop + r * kStep: row 4 at 120 + 4 * 315 = 1380. The step exceeds the height by
// 30, the gap between two rows.
constexpr int kTop = 120, kStep = 315, kHeight = 285;
constexpr quint32 kGrey = 0x00E0E0E0;

} // namespace

// The panel is a QObject and not a widget: it and the header's controls are children of the
// window, which destroys them. The defaults come second because buildDefaults() ends with a pass
// over the combos of both blocks.
DeliveryHeaderPanel::DeliveryHeaderPanel(QWidget* window, Use use) : QObject(window), m_window(window), m_use(use)
{
    build();
    if (m_use == Use::TakeOver)
        buildDefaults();
}

// A control the take-over window does not have gives an empty text, the same as one listed without
// a mark.
QString DeliveryHeaderPanel::requiredMark(const QString& name)
{
    const TakeOverPlace* place = takeOverPlace(name);
    return place ? QString::fromLatin1(place->mark) : QString();
}

// Walks the control table once, creating the widget, its label and its record binding for each
// entry, and lays the columns out when everything has been added. The remarks box and the special
// columns of two combos are then handled apart from the table.
void DeliveryHeaderPanel::build()
{
    QFont bold = m_window->font();
    bold.setBold(true);
    ui::FormColumns columns(3);
    const bool takeOver = m_use == Use::TakeOver;
    // Taken by value because the take-over branch overwrites place, caption and visibility; the
    // constant table stays as it is for the next panel.
    for (DeliveryControl c : kHeaderControls) {
        const QString name = QString::fromLatin1(c.name);
        if (takeOver) {
            // The take-over header builds every customs and transfer field, shown until the
            // layouts hide them.
            const TakeOverPlace* place = takeOverPlace(name);
            // A skipped control is not bound to the record either, so the take-over header neither
            // loads nor writes the transport data.
            if (!place)
                continue;
            c.column = place->column;
            c.row = place->row;
            c.shown = true;
            if (place->caption)
                c.caption = place->caption;
        }
        const int left = kColumnLeft[c.column];
        const int top = kTop + c.row * kStep;
        QWidget* control = nullptr;
        // A check box carries its caption itself, so it gets no separate label and spans the width
        // of label and control, 3300 twips.
        if (c.kind == Kind::Flag) {
            auto* box = ui::placeTwips(new QCheckBox(QString::fromLatin1(c.caption), m_window), name, left, top,
                                       kLabelWidth + kControlWidth, kHeight);
            m_checks.insert(name, box);
            columns.addLabel(c.column, box, false);
            control = box;
        } else {
            QLabel* label = nullptr;
            if (c.caption) {
                // The "Lbl_" prefix is a convention that showNamed() and showCustomsFields()
                // depend on to find a label from its control's name.
                label = ui::placeTwips(new QLabel(QString::fromLatin1(c.caption), m_window),
                                             QStringLiteral("Lbl_") + name, left, top, kLabelWidth, kHeight);
                label->setFont(bold);
                label->setVisible(c.shown);
                columns.addLabel(c.column, label);
            }
            // The two narrow boxes fit beside one label: the operation runs from 1500 to 2350 past
            // the column's left edge and the regime from 2400 to 3250.
            const int controlLeft = left + kLabelWidth + (name == QLatin1String("OP_TXT_Regim") ? 900 : 0);
            const int width =
                (name == QLatin1String("OP_TXT_FelOP") || name == QLatin1String("OP_TXT_Regim")) ? 850 : kControlWidth;
            if (c.kind == Kind::Code) {
                auto* combo = ui::placeTwips(new ui::LookupCombo(m_window), name, controlLeft, top, width, kHeight);
                // The usual code and name columns; the operation kinds and the guarantee letters
                // replace them further down.
                combo->setColumns({QStringLiteral("Cod"), QStringLiteral("Denumire")}, {1000, 3500});
                m_combos.insert(name, combo);
                control = combo;
            } else {
                auto* box = ui::placeTwips(new QLineEdit(m_window), name, controlLeft, top, width, kHeight);
                ui::SelectAllText(box);
                // Read-only stops typing but not setText(), so kindChosen() and letterChosen() can
                // still fill these boxes.
                if (c.readOnly) {
                    box->setReadOnly(true);
                    box->setStyleSheet(QStringLiteral("background-color: %1;").arg(ui::vbColor(kGrey).name()));
                }
                m_texts.insert(name, box);
                control = box;
            }
            if (label)
                label->setBuddy(control);
            // The operation and the regime share one label; messages tell which box they mean.
            if (name == QLatin1String("OP_TXT_FelOP"))
                ui::setFieldLabel(control, QStringLiteral("Fel Operatiune / Regim (operatiune)"));
            else if (name == QLatin1String("OP_TXT_Regim"))
                ui::setFieldLabel(control, QStringLiteral("Fel Operatiune / Regim (regim)"));
            // The last argument is the extra indent within the column: 0 for most controls and 900
            // for the regime box.
            columns.addControl(c.column, control, controlLeft - left - kLabelWidth);
        }
        control->setVisible(c.shown);
        // A control never shown keeps its stored value.
        ui::RecordFormBinding::Field& field =
            m_form.add(control, c.field, c.kind, c.caption ? QString::fromLatin1(c.caption) : QString());
        field.written = c.shown;
        if (c.kind == Kind::Number)
            field.notPositive = QStringLiteral("Cursul de schimb trebuie sa fie mai mare decat 0");
    }
    if (!takeOver) {
        // The remarks under the transport data.
        auto* remarksLabel = ui::placeTwips(new QLabel(QStringLiteral("Alte Comentarii"), m_window),
                                            QStringLiteral("Lbl_Alte_Comentarii"), kColumnLeft[2], kTop + 4 * kStep,
                                            kLabelWidth, kHeight);
        remarksLabel->setFont(bold);
        // Starts at row 4 and is 2 * 315 + 285 = 915 high, so it covers rows 4 to 6 and ends
        // before the destination warehouse in row 7.
        m_remarks = ui::placeTwips(new QPlainTextEdit(m_window), QStringLiteral("TXT_AlteComentarii"),
                                   kColumnLeft[2] + kLabelWidth, kTop + 4 * kStep, kControlWidth,
                                   2 * kStep + kHeight);
        columns.addLabel(2, remarksLabel);
        columns.addControl(2, m_remarks);
        m_form.add(m_remarks, H::AlteComentarii, Kind::Text);
    }
    // The layout comes after the last label and control have been added, since it works on what
    // the columns have collected.
    columns.layOut(kColumnLeft[0], kColumnLeft);
    // The suspensive consumption follows the operation kind only.
    m_checks.value(QStringLiteral("OP_Check_Consum_Deblocari"))->setEnabled(false);

    ui::LookupCombo* kinds = m_combos.value(QStringLiteral("OP_Combo_Fel_Intrare"));
    // Six columns, of which 4 and 5 are hidden and have no title. kindChosen() reads 1, 2 and 5,
    // so a change of order here must be made there too.
    kinds->setColumns({QStringLiteral("Cod"), QStringLiteral("Op"), QStringLiteral("Regim"), QStringLiteral("Denumire"),
                       QString(), QString()},
                      {1500, 800, 800, 3500}, {4, 5});
    connect(kinds, &ui::LookupCombo::valueChanged, this, &DeliveryHeaderPanel::kindChosen);
    m_combos.value(QStringLiteral("ALT_TXT_SGNumar"))
        ->setColumns({QStringLiteral("Nr SG"), QStringLiteral("CF"), QStringLiteral("Suma"), QStringLiteral("Expira"),
                      QStringLiteral("Banca"), QStringLiteral("Comisionar"), QString()},
                     {1000, 1000, 1200, 1200, 1200, 1200}, {6});
    // In the editor the letter, its date and the guarantor's code are built hidden and are not
    // written, so the choice is followed in the take-over window alone.
    if (takeOver)
        connect(m_combos.value(QStringLiteral("ALT_TXT_SGNumar")), &ui::LookupCombo::valueChanged, this,
                &DeliveryHeaderPanel::letterChosen);
}

// The framed block of the defaults under the header, left.
void DeliveryHeaderPanel::buildDefaults()
{
    QFont bold = m_window->font();
    bold.setBold(true);
    // The top is 120 + 10 * 315 + 120 = 3390, below the last header row, which ends at 3240. The
    // height is 4 * 315 + 480 = 1740; a fifth default would need a larger factor.
    auto* frame = ui::placeTwips(
        new QGroupBox(QStringLiteral("VALORI IMPLICITE / In caz ca nu sunt specificate in fisierul sursa"), m_window),
        QStringLiteral("Frame_ValoriImplicite"), kColumnLeft[0], kTop + 10 * kStep + 120, 6600, 4 * kStep + 480);
    // Qt passes the frame's font on to its children, which makes the labels bold; the controls are
    // set back to the window's font below.
    frame->setFont(bold);
    ui::FormColumns columns(1);
    int row = 0;
    for (const DefaultControl& d : kDefaultControls) {
        const QString name = QString::fromLatin1(d.name);
        // Measured from the top of the frame: 360 leaves room for its title, and the fourth row
        // starts at 360 + 3 * 315 = 1305.
        const int top = 360 + row++ * kStep;
        auto* label = ui::placeTwips(new QLabel(QString::fromLatin1(d.caption), frame), QStringLiteral("Lbl_") + name,
                                     120, top, kLabelWidth, kHeight);
        columns.addLabel(0, label);
        QWidget* control = nullptr;
        if (d.list) {
            auto* combo = ui::placeTwips(new ui::LookupCombo(frame), name, 120 + kLabelWidth, top, kControlWidth, kHeight);
            combo->setColumns({QStringLiteral("Cod"), QStringLiteral("Denumire")}, {1000, 3500});
            // The defaults share the maps with the header, so control() finds them by name too.
            // They are not added to m_form, so loading and writing the record passes them by.
            m_combos.insert(name, combo);
            control = combo;
        } else {
            auto* box = ui::placeTwips(new QLineEdit(frame), name, 120 + kLabelWidth, top, kControlWidth, kHeight);
            box->setMaxLength(d.maxLength);
            m_texts.insert(name, box);
            control = box;
        }
        label->setBuddy(control);
        control->setFont(m_window->font());
        columns.addControl(0, control);
    }
    columns.layOut(120);
    // A code a list does not hold is named and emptied.
    for (ui::LookupCombo* combo : std::as_const(m_combos))
        combo->setNotInListMessage(QStringLiteral("Nu exista in lista: "));
}

// Shows or hides controls together with their labels. Names without a control or label are passed
// over, which lets check boxes and fields that are not built stand in the same lists.
void DeliveryHeaderPanel::showNamed(std::initializer_list<const char*> names, bool shown)
{
    for (const char* name : names) {
        const QString n = QString::fromLatin1(name);
        if (QWidget* w = control(n))
            w->setVisible(shown);
        if (auto* label = m_window->findChild<QLabel*>(QStringLiteral("Lbl_") + n))
            label->setVisible(shown);
    }
}

// Switches the fields that only a customs operation needs. Leaving customs also clears and hides
// the transfer; entering it shows the transfer box but leaves the transfer fields to
// showTransferFields().
void DeliveryHeaderPanel::showCustomsFields(bool customs)
{
    if (auto* label = m_window->findChild<QLabel*>(QStringLiteral("Lbl_OP_TXT_FelOP")))
        label->setVisible(customs);
    showNamed({"OP_TXT_DVNumar", "OP_TXT_DVData", "OP_Check_Consum_RO", "IMP_Combo_VamaIntrare"}, customs);
    QCheckBox* transfer = m_checks.value(QStringLiteral("ALT_Check_Transformare"));
    // Hiding a box does not stop it from being written, as that was settled in build(). Clearing
    // the tick keeps a transfer from being stored for a delivery that is no longer a customs
    // operation.
    if (!customs)
        transfer->setChecked(false);
    transfer->setVisible(customs);
    if (!customs)
        showTransferFields(false);
}

void DeliveryHeaderPanel::showTransferFields(bool transfer)
{
    showNamed(kTransferGroup, transfer);
}

// A guarantee letter chosen brings its date (the hidden seventh column) and its guarantor's
// fiscal code.
void DeliveryHeaderPanel::letterChosen()
{
    const ui::LookupCombo* letters = m_combos.value(QStringLiteral("ALT_TXT_SGNumar"));
    // Without a matching row there is nothing to copy, and the date and fiscal code keep what they
    // had.
    if (letters->valueRow() < 0)
        return;
    // The columns count from 0, so 6 is the hidden one and 1 is the column titled CF set in
    // build().
    m_texts.value(QStringLiteral("ALT_TXT_SGData"))->setText(DisplayFormat::shortDate(letters->valueField(6).toDate()));
    m_texts.value(QStringLiteral("ALT_TXT_CFGarant"))->setText(letters->valueField(1).toString());
}

QWidget* DeliveryHeaderPanel::control(const QString& name) const
{
    // The maps return a null pointer for an unknown name, so the search falls through to the next
    // one. A name is filed in one map only, which makes the order of the tests unimportant.
    if (QLineEdit* box = m_texts.value(name))
        return box;
    if (ui::LookupCombo* combo = m_combos.value(name))
        return combo;
    if (QCheckBox* check = m_checks.value(name))
        return check;
    return name == QLatin1String("TXT_AlteComentarii") ? m_remarks : nullptr;
}

QWidget* DeliveryHeaderPanel::firstField() const
{
    return m_texts.value(QStringLiteral("GEN_TXT_DocumentNumar"));
}

// Reads the code lists and hands them to the combos. Each source is read under its own silent
// guard, so one that fails does not keep the others from being filled.
void DeliveryHeaderPanel::fillLists(bool customsOperation)
{
    const AppState& state = session();
    using lookup::CodeList;
    // One read serves both combos of an entry, so source and destination offer the same warehouses
    // and the same entry codes; null marks an entry with a single combo.
    const struct {
        const char* combos[2];
        CodeList list;
    } lists[] = {
        {{"GEN_Combo_CodMagazie", "ALT_Combo_CodMagazie_Destinatie"}, CodeList::Warehouses},
        {{"GEN_Combo_CodIntrare", "ALT_Combo_CodIntrare_Destinatie"}, CodeList::EntryCodes},
        {{"GEN_Combo_Moneda", nullptr}, CodeList::Currencies},
        {{"GEN_Combo_Destinatar", nullptr}, CodeList::Partners},
        {{"IMP_Combo_VamaIntrare", nullptr}, CodeList::CustomsOffices},
    };
    for (const auto& l : lists) {
        // A list that cannot be read leaves its boxes empty; the header still opens.
        ui::silently([&] {
            const db::ResultSet rows = lookup::readCodeList(l.list, state.FirmConnection, state.CommonConnection);
            for (const char* name : l.combos)
                if (name)
                    m_combos.value(QString::fromLatin1(name))->setRows(rows);
        });
    }
    fillOperationKinds(customsOperation);
    // The two default lists exist just in the take-over window. Their combos are used without a
    // null test, so this condition must match the one in the constructor.
    if (m_use == Use::TakeOver) {
        const struct {
            const char* combo;
            db::ResultSet (*read)(const db::Database&);
        } defaults[] = {{"DEF_Combo_Preferinte", &CustomsCodeLists::preferences},
                        {"DEF_Combo_TaraOrigine", &CustomsCodeLists::countries}};
        for (const auto& d : defaults)
            ui::silently([&] { m_combos.value(QString::fromLatin1(d.combo))->setRows(d.read(commonDatabase())); });
    }
    ui::silently([&] {
        // The letters are asked for by the current firm's fiscal code. The rows must come in the
        // column order set in build(), which letterChosen() reads by index.
        const db::ProcedureResult letters = db::ProcedureRegistry::instance().call(
            state.FirmConnection, QStringLiteral("SG_Return_Valabile"), {state.CurrentFirmFiscalCode});
        m_combos.value(QStringLiteral("ALT_TXT_SGNumar"))->setRows(letters.rows);
    });
}

// The kinds of a customs operation (OP_VAMALA 1) or the others (0), in code order.
void DeliveryHeaderPanel::fillOperationKinds(bool customsOperation)
{
    ui::LookupCombo* kinds = m_combos.value(QStringLiteral("OP_Combo_Fel_Intrare"));
    // When the read fails setRows() is not reached, and the combo keeps the kinds it had.
    ui::silently([&] {
        kinds->setRows(lookup::readOperationKinds(
            commonDatabase(), customsOperation ? lookup::OperationKinds::Customs : lookup::OperationKinds::Other));
    });
}

// While the form loads, its loading state makes kindChosen() return early, so the stored operation
// and regime are not overwritten by those of the list.
void DeliveryHeaderPanel::show(const db::RecordSet& header)
{
    m_form.load(header);
}

// The form does the checking and storing; its text result goes back to the caller unchanged, and
// changed is set through the pointer.
QString DeliveryHeaderPanel::write(db::RecordSet& header, bool& changed) const
{
    return m_form.write(header, &changed);
}

// Locks the fields that decide what the delivery is. The transport data and the remarks are not in
// the list and stay editable; the operation and regime boxes are missing from it because build()
// already made them read-only.
void DeliveryHeaderPanel::lockMainFields(bool hideChecks)
{
    for (const char* name : kLockedInClosed) {
        QWidget* w = control(QString::fromLatin1(name));
        // A text box is made read-only rather than disabled, so its content can still be selected
        // and copied; other controls have no such state here and are disabled.
        if (auto* box = qobject_cast<QLineEdit*>(w))
            box->setReadOnly(true);
        else if (w)
            w->setEnabled(false);
    }
    if (hideChecks)
        for (const char* name : kHiddenInClosed)
            m_checks.value(QString::fromLatin1(name))->hide();
}

QDate DeliveryHeaderPanel::documentDate() const
{
    // Goes through the form's binding instead of the box's text, so the caller gets a date; a
    // value that is no date gives an invalid QDate.
    return m_form.value(H::DocumentData).toDate();
}

QString DeliveryHeaderPanel::recipient() const
{
    // The code and not the name shown beside it; with nothing chosen the text is empty.
    return m_combos.value(QStringLiteral("GEN_Combo_Destinatar"))->value().toString();
}

QString DeliveryHeaderPanel::regime() const
{
    // Read from the box itself, so a kind just chosen counts at once, before the record is
    // written.
    return m_texts.value(QStringLiteral("OP_TXT_Regim"))->text();
}

// A kind chosen by the user brings its operation, its regime and whether it consumes the
// suspensive stock.
void DeliveryHeaderPanel::kindChosen()
{
    const ui::LookupCombo* kinds = m_combos.value(QStringLiteral("OP_Combo_Fel_Intrare"));
    // Two cases must change nothing: a record being loaded, whose own operation and regime have to
    // survive, and a text that matches no row of the list.
    if (m_form.loading() || kinds->valueRow() < 0)
        return;
    m_texts.value(QStringLiteral("OP_TXT_FelOP"))->setText(kinds->valueField(1).toString());
    m_texts.value(QStringLiteral("OP_TXT_Regim"))->setText(kinds->valueField(2).toString());
    // Column 5 is the hidden flag of the kind. The box is disabled for the user, but setChecked()
    // still works on it, so this choice is what moves its tick.
    m_checks.value(QStringLiteral("OP_Check_Consum_Deblocari"))
        ->setChecked(ui::RecordFormBinding::flagSet(kinds->valueField(5)));
}

} // namespace tarvix
