/*
 * Builds the header part of the import entry editor on a given window and moves one header row
 * between a record set and the controls. Construction places the controls from a table, keeps each
 * in a map under its object name, binds it to its field and connects the lists. After that the
 * caller fills the lists with fillLists(), shows a row with show() and takes it back with write().
 * A kind chosen by the user changes other boxes through kindChosen(), which does nothing while a
 * row is being loaded. The layout methods work on controls already built.
 */
#include "EntryHeaderPanel.h"

#include "widgets/CheckRequired.h"

#include "lookup/logic/CodeLists.h"
#include "core/DisplayFormat.h"

#include "entries/logic/EntryColumns.h"
#include "entries/logic/EntryKindFlags.h"
#include "entries/logic/EntryProcedures.h"

#include "database/RecordSet.h"
#include "session/AppState.h"
#include "widgets/EnterMovesFocus.h"
#include "widgets/FormColumns.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordFormBinding.h"
#include "widgets/SelectAllText.h"
#include "widgets/VbColor.h"
#include "widgets/WidenToText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <tuple>

namespace tarvix {

namespace {

using H = entries::EntryHeader::Column;

using Kind = ui::FormValue;

// One control of the header: its name, kind, field, label (index and caption, -1 for none),
// column (0 left, 1 middle, 2 right), row, whether the editor shows it and its width when it
// is not the column's.
struct HeaderControl {
    const char* name;
    Kind kind;
    int field;
    int label;
    const char* caption;
    int column;
    int row;
    bool shown;
    int width = 0;
};

// The names are keys: the maps and showControls() find the controls by them. The label numbers
// matter too, because showLabels() works on ranges of them. Row 3 of the middle column has no
// entry here, since build() puts the suspensive flag, the operation and the regime there. Entries
// marked false start hidden and appear through the layout methods.
const HeaderControl kControls[] = {
    {"GEN_TXT_DocumentNumar", Kind::Text, H::DocumentNumar, 0, "Document Numar", 0, 0, true},
    {"GEN_TXT_DocumentData", Kind::Date, H::DocumentData, 1, "Document Data", 0, 1, true},
    {"IMP_TXT_DVData", Kind::Date, H::DvData, 13, "Receptie Data", 0, 2, true},
    {"GEN_Combo_CodMagazie", Kind::Code, H::CodMagazie, 2, "Magazie destinatie", 0, 3, true},
    {"GEN_Combo_CodIntrare", Kind::Code, H::CodIntrare, 3, "Fel marfa", 0, 4, true},
    {"GEN_Combo_Provenienta", Kind::Code, H::Provenienta, 4, "Provenienta", 0, 5, true},
    {"GEN_Combo_Furnizor", Kind::Code, H::CodFurnizor, 9, "Furnizor", 0, 6, true},
    {"IMP_Combo_CondLivrare", Kind::Code, H::IncotermsCod, 23, "Cond Livr.", 0, 7, true, 800},
    {"GEN_Combo_Moneda", Kind::Code, H::Moneda, 5, "Moneda", 1, 0, true},
    {"GEN_TXT_Curs", Kind::Number, H::CursSchimb, 6, "Curs de schimb", 1, 1, true},
    {"IMP_Combo_Fel_Intrare", Kind::Code, H::FelImport, 12, "Fel Intrare / Op", 1, 2, true},
    {"IMP_TXT_DVNumar", Kind::Text, H::DvNumar, 14, "D.V. Numar", 1, 4, true},
    {"IMP_TXT_DocTransport", Kind::Text, H::DocTransport, 15, "Doc. Transport Nr.", 1, 5, true},
    {"IMP_TXT_AutoNr", Kind::Text, H::AutoNr, 16, "Auto Nr.", 1, 6, true},
    {"IMP_TXT_EUR1", Kind::Text, H::Eur1Nr, 17, "EUR 1 Nr.", 1, 7, true},
    {"IMP_Combo_VamaIntrare", Kind::Code, H::CodVama, 11, "Cod B. Vamal", 1, 8, false},
    {"TMP_TXT_Termen", Kind::Date, H::Termen, 18, "Termen", 2, 0, false},
    {"TMP_TXT_AutNumar", Kind::Text, H::AutorizatieNr, 19, "Autorizatie Numar", 2, 1, false},
    {"TMP_TXT_AutData", Kind::Date, H::AutorizatieData, 21, "Autorizatia Data", 2, 2, false},
    {"TMP_TXT_SGNumar", Kind::Code, H::SgNumar, 20, "S.G. Numar", 2, 3, false},
    {"TMP_TXT_SGData", Kind::Date, H::SgData, 22, "S.G. Data", 2, 4, false},
    {"TMP_TXT_CFGarant", Kind::Text, H::CfGarant, 24, "CF al Garantului", 2, 5, false},
};

// All in twips. A row starts at kRowTop plus its number times kRowStep: row 7 starts at 120 + 7 *
// 345 = 2535 and ends at 2820, which leaves 60 twips before row 8.
constexpr int kRowTop = 120, kRowStep = 345, kRowHeight = 285;
constexpr int kLabelLeft[] = {120, 3435, 6750};
constexpr int kLabelWidth[] = {1455, 1455, 1200};
constexpr int kControlLeft[] = {1620, 4935, 7950};
// Two boxes that share one row must fit these widths: build() puts the second at offset 840 with
// width 855, which ends at 1695. A change of 1695 has to be carried into those numbers.
constexpr int kControlWidth[] = {1695, 1695, 1100};
// The bytes stand in the order blue, green, red, so 0x00FF0000 is blue and 0x0000FFFF, full green
// and red, is yellow. vbColor() turns them into Qt colours.
constexpr quint32 kGrey = 0x00E0E0E0, kBlue = 0x00FF0000, kYellow = 0x0000FFFF;
// The three columns of labels and boxes.
const ui::TwipsForm kHeaderForm{{{kLabelLeft[0], kLabelWidth[0], kControlLeft[0], kControlWidth[0]},
                                 {kLabelLeft[1], kLabelWidth[1], kControlLeft[1], kControlWidth[1]},
                                 {kLabelLeft[2], kLabelWidth[2], kControlLeft[2], kControlWidth[2]}},
                                kRowTop,
                                kRowStep,
                                kRowHeight};

// Serves controls that are moved by hand after the columns have been laid out, so that they still
// fall on the same rows.
int rowTop(int row)
{
    return kRowTop + row * kRowStep;
}

// The call replaces the control's whole style sheet. A control that already has one, such as the
// two boxes with blue text, would lose it here.
void paint(QWidget* control, quint32 colour)
{
    control->setStyleSheet(QStringLiteral("background-color: %1;").arg(ui::vbColor(colour).name()));
}

void bold(QLabel* label)
{
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
}

// Makes the labels of the flag row. Those of the three columns come from ui::placeFields(), under
// the same numbered names.
QLabel* headerLabel(QWidget* window, int index, const QString& caption, int left, int top, int width)
{
    auto* label = ui::placeTwips(new QLabel(caption, window), QStringLiteral("Lbl_Txt_IntrariAntet_%1").arg(index),
                                 left, top, width, kRowHeight);
    bold(label);
    return label;
}

// Two columns suit the plain code lists. setUpLists() replaces them for the kinds and the
// guarantee letters, whose handlers read further columns.
ui::LookupCombo* codeList(QWidget* window)
{
    auto* combo = new ui::LookupCombo(window);
    combo->setColumns({QStringLiteral("Cod"), QStringLiteral("Denumire")}, {1000, 3500});
    return combo;
}

QLineEdit* textBox(QWidget* window)
{
    auto* box = new QLineEdit(window);
    ui::SelectAllText(box);
    return box;
}

} // namespace

// The panel and the controls it creates are children of the window, so Qt deletes them with it and
// the maps can hold plain pointers.
EntryHeaderPanel::EntryHeaderPanel(QWidget* window) : QObject(window), m_window(window)
{
    build();
}

void EntryHeaderPanel::build()
{
    // The table's controls, then beside the delivery condition its place, beside the kind the
    // flag the kind ticks (where the labels stand) with its operation and regime, and among the
    // third column's labels the restitution's box.
    QList<ui::FormField> fields;
    // The table's controls go in first and in table order. The binding loop below walks the table
    // again and takes the control and the label at the same position, so other fields may only be
    // appended after these.
    for (const HeaderControl& c : kControls)
        fields << ui::FormField{c.kind == Kind::Code ? static_cast<QWidget*>(codeList(m_window)) : textBox(m_window),
                                c.name,
                                c.caption,
                                QStringLiteral("Lbl_Txt_IntrariAntet_%1").arg(c.label),
                                c.column,
                                c.row,
                                c.width};
    auto* place = textBox(m_window);
    auto* deblocari = new QCheckBox(QStringLiteral("Evidenta DEBLOCARI"), m_window);
    auto* operation = new QLineEdit(m_window);
    auto* regime = new QLineEdit(m_window);
    auto* restitution = new QCheckBox(QStringLiteral("Restituire la sfarsit (cand se lichideaza)"), m_window);
    fields << ui::FormField{place, "IMP_TXT_CondLivrareLoc", nullptr, {}, 0, 7, 855, 840}
           << ui::FormField{deblocari, "IMP_Check_Deblocari", nullptr, {}, 1, 3, 1455, 0, true}
           << ui::FormField{operation, "IMP_TXT_FelOP", nullptr, {}, 1, 3, 800}
           << ui::FormField{regime, "IMP_TXT_Regim", nullptr, {}, 1, 3, 855, 840}
           << ui::FormField{restitution, "TMP_Check_Restituire_Totala", nullptr, {}, 2, 6, 1800, 0, true};
    const QList<QLabel*> labels = ui::placeFields(kHeaderForm, fields);

    ui::FormColumns columns(3);
    qsizetype i = 0;
    for (const HeaderControl& c : kControls) {
        QWidget* control = fields.at(i).control;
        QLabel* label = labels.at(i++);
        bold(label);
        // The type of the control decides the map, not its name: TMP_TXT_SGNumar is a code list
        // and is found through combo(), while text() returns null for it. The cast in the other
        // branch holds because codeList() and textBox() are the only sources of the table's
        // controls.
        if (auto* combo = qobject_cast<ui::LookupCombo*>(control))
            m_combos.insert(combo->objectName(), combo);
        else
            m_texts.insert(control->objectName(), static_cast<QLineEdit*>(control));
        ui::RecordFormBinding::Field& field = m_form.add(control, c.field, c.kind, QString::fromLatin1(c.caption));
        // The exchange rate is the table's only number, so this refusal goes to that field alone.
        if (c.kind == Kind::Number)
            field.notPositive = QStringLiteral("Cursul de schimb trebuie sa fie mai mare decat 0");
        label->setVisible(c.shown);
        control->setVisible(c.shown);
        m_labels.insert(c.label, label);
        columns.addLabel(c.column, label);
        columns.addControl(c.column, control);
    }
    // The place box has no caption of its own. It takes the one of the delivery condition with " -
    // loc" added, so a message about it can still name it.
    ui::setFieldLabel(
        place, ui::fieldLabel(m_combos.value(QStringLiteral("IMP_Combo_CondLivrare"))) + QStringLiteral(" - loc"));
    m_texts.insert(place->objectName(), place);
    m_form.add(place, H::IncotermsLoc, Kind::Text);
    // The offset repeats the one given to placeFields() above; the two must agree, or the box
    // would leave its position behind the condition's list.
    columns.addControl(0, place, 840);
    deblocari->setStyleSheet(QStringLiteral("color: %1;").arg(ui::vbColor(kBlue).name()));
    // The user cannot tick this box. It changes when a row is loaded or when kindChosen() sets it,
    // so it follows the kind of entry.
    deblocari->setEnabled(false);
    m_checks.insert(deblocari->objectName(), deblocari);
    m_form.add(deblocari, H::OpSuspensiva, Kind::Flag);
    columns.addLabel(1, deblocari);
    for (const auto& [box, field, offset] : {std::tuple{operation, H::FelOp, 0}, std::tuple{regime, H::Regim, 840}}) {
        box->setReadOnly(true);
        paint(box, kGrey);
        m_texts.insert(box->objectName(), box);
        m_form.add(box, field, Kind::Text);
        columns.addControl(1, box, offset);
    }
    // Date and guarantor belong to the guarantee letter and are filled by the handler in
    // setUpLists() when a letter is chosen, not typed.
    m_texts.value(QStringLiteral("TMP_TXT_SGData"))->setReadOnly(true);
    m_texts.value(QStringLiteral("TMP_TXT_CFGarant"))->setReadOnly(true);
    restitution->setStyleSheet(QStringLiteral("color: %1;").arg(ui::vbColor(kBlue).name()));
    // Hidden like the rest of the temporary regime until showTemporaryGroup() shows it.
    restitution->hide();
    // It stands among the third column's labels without pushing that column's boxes.
    columns.addLabel(2, restitution, false);
    m_checks.insert(restitution->objectName(), restitution);
    m_form.add(restitution, H::RestituireTotala, Kind::Flag);
    buildFlags();
    // Comes after the last addLabel() and addControl(), since it arranges what has been registered
    // by then. The row of flags is not registered and keeps the places buildFlags() gave it.
    columns.layOut(kLabelLeft[0]);

    // The delivery condition's place is typed right after the condition.
    QWidget::setTabOrder(m_combos.value(QStringLiteral("IMP_Combo_CondLivrare")), place);
    // Enter moves on as Tab does in every list and text box of the header but the guarantor's
    // fiscal code; a list's code is checked first.
    QList<QWidget*> enterMovesOn;
    // The hash gives the lists in no fixed order. This does no harm, because Enter follows the tab
    // order of the window and not the order of this list.
    for (ui::LookupCombo* combo : std::as_const(m_combos))
        enterMovesOn << combo;
    for (QLineEdit* box : std::as_const(m_texts))
        if (box->objectName() != QLatin1String("TMP_TXT_CFGarant"))
            enterMovesOn << box;
    ui::EnterMovesFocus(m_window, enterMovesOn);
    setUpLists();
}

// The row of check boxes under the columns.
void EntryHeaderPanel::buildFlags()
{
    const struct {
        const char* name;
        int field;
        int label;
        const char* caption;
        int left;
        int width;
    } flags[] = {
        {"GEN_Check_LivrareGratuita", H::LivrareGratuita, 7, "Livrare Gratuita", 120, 1400},
        {"GEN_CheckProprietate", H::Proprietate, 10, "Devine proprietate", 1920, 1600},
        {"GEN_Check_CostSuplimentar", H::CostSuplimentar, 8, "Costuri suplimentare care se vor redistribui", 3960,
         3600},
    };
    // The running left edge, in pixels. At 96 dots per inch it starts at pixel 8, and each pass
    // moves it behind the check box just placed.
    int left = ui::twips(120);
    for (const auto& f : flags) {
        // Each box right behind its label, however wide the label's font makes it.
        QLabel* label = headerLabel(m_window, f.label, QString::fromLatin1(f.caption), 120, 3240, f.width);
        m_labels.insert(f.label, label);
        label->move(left, label->y());
        ui::WidenToText(label, Qt::AlignLeft);
        auto* box = ui::placeTwips(new QCheckBox(m_window), QString::fromLatin1(f.name), 0, 3240, 255, kRowHeight);
        // QRect::right() is the last pixel inside the rectangle. A label at 8 that is 100 wide
        // ends at 107, so its box starts at 111; the label must have its final width before this
        // is computed.
        box->move(label->geometry().right() + 4, box->y());
        left = box->geometry().right() + 16;
        label->setBuddy(box);
        m_checks.insert(box->objectName(), box);
        m_form.add(box, f.field, Kind::Flag);
    }
}

// The kinds' and the guarantee letters' lists, and what choosing in them does.
void EntryHeaderPanel::setUpLists()
{
    ui::LookupCombo* kinds = m_combos.value(QStringLiteral("IMP_Combo_Fel_Intrare"));
    // The order of the columns has to match the rows of readOperationKinds(): kindChosen() reads
    // field 1 as the operation and field 2 as the regime. The last two columns carry no heading.
    kinds->setColumns({QStringLiteral("Cod"), QStringLiteral("Op"), QStringLiteral("Regim"), QStringLiteral("Denumire"),
                       QString(), QString()},
                      {1500, 800, 800, 3500}, {4, 5});
    connect(kinds, &ui::LookupCombo::valueChanged, this, &EntryHeaderPanel::kindChosen);
    ui::LookupCombo* letters = m_combos.value(QStringLiteral("TMP_TXT_SGNumar"));
    // The handler below depends on these positions: it takes the guarantor's code from field 1 and
    // the letter's date from field 6, which has no heading.
    letters->setColumns({QStringLiteral("Nr SG"), QStringLiteral("CF"), QStringLiteral("Suma"),
                         QStringLiteral("Expira"), QStringLiteral("Banca"), QStringLiteral("Comisionar"), QString()},
                        {1000, 1000, 1200, 1200, 1200, 1200}, {6});
    // A chosen letter brings its date and its guarantor; an emptied box leaves them.
    connect(letters, &ui::LookupCombo::valueChanged, this, [this, letters] {
        // While a row is loaded its own stored date and guarantor must stay, so the list's values
        // are not copied over them. A row below zero means that the text matches no letter.
        if (m_form.loading() || letters->valueRow() < 0)
            return;
        m_texts.value(QStringLiteral("TMP_TXT_SGData"))
            ->setText(DisplayFormat::shortDate(letters->valueField(6).toDate()));
        m_texts.value(QStringLiteral("TMP_TXT_CFGarant"))->setText(letters->valueField(1).toString());
    });
    // Leaving the letter's box empty, changed or not, stores the header (the window does it).
    letters->setNotInListMessage(QStringLiteral("Nu exista in lista: "));
    connect(letters, &ui::LookupCombo::textAccepted, this, [this, letters] {
        if (!m_form.loading() && letters->text().trimmed().isEmpty())
            emit letterLeftEmpty();
    });
}

void EntryHeaderPanel::fillLists()
{
    const AppState& state = session();
    using lookup::CodeList;
    const struct {
        const char* combo;
        CodeList list;
    } lists[] = {
        {"GEN_Combo_CodMagazie", CodeList::Warehouses},  {"GEN_Combo_CodIntrare", CodeList::EntryCodes},
        {"GEN_Combo_Provenienta", CodeList::Origins},    {"GEN_Combo_Furnizor", CodeList::Partners},
        {"GEN_Combo_Moneda", CodeList::Currencies},      {"IMP_Combo_CondLivrare", CodeList::DeliveryTerms},
        {"IMP_Combo_VamaIntrare", CodeList::CustomsOffices},
    };
    // The kinds of entry are missing here on purpose of order: they depend on the origin and are
    // read by loadKindList().
    for (const auto& l : lists) {
        ui::LookupCombo* combo = m_combos.value(QString::fromLatin1(l.combo));
        // A list that cannot be read leaves its box empty; the header still opens.
        ui::silently(
            [&] { combo->setRows(lookup::readCodeList(l.list, state.FirmConnection, state.CommonConnection)); });
    }
    // The letters are asked for with the current firm's fiscal code and today's date, not the date
    // of the document.
    ui::silently([&] {
        m_combos.value(QStringLiteral("TMP_TXT_SGNumar"))
            ->setRows(entries::usableGuaranteeLetters(state.CommonConnection, state.CurrentFirmFiscalCode,
                                                      QDate::currentDate()));
    });
}

void EntryHeaderPanel::loadKindList(const QString& origin)
{
    // Spaces and case do not count here, so " im " offers the customs operations.
    // applyOriginLayout() compares exactly and would not take that text for "IM".
    const QString upper = origin.trimmed().toUpper();
    lookup::OperationKinds which = lookup::OperationKinds::All;
    if (upper == QStringLiteral("IM"))
        which = lookup::OperationKinds::Customs;
    else if (upper == QStringLiteral("RO"))
        which = lookup::OperationKinds::Other;
    else if (!upper.isEmpty())
        which = lookup::OperationKinds::None;
    // The box keeps its kind across the new list.
    ui::LookupCombo* kinds = m_combos.value(QStringLiteral("IMP_Combo_Fel_Intrare"));
    // The rows are read before setRows() is called, so a failed read leaves the former list in
    // place.
    ui::silently([&] { kinds->setRows(lookup::readOperationKinds(commonDatabase(), which)); });
}

void EntryHeaderPanel::show(const db::RecordSet& header)
{
    // The kinds offered for the row's origin are listed before the row's kind is shown.
    const bool onRow = header.position() >= 0 && header.position() < header.rowCount();
    // Without a current row the origin is empty, and loadKindList() then offers all kinds.
    loadKindList(onRow ? header.value(H::Provenienta).toString() : QString());
    m_form.load(header);
}

QString EntryHeaderPanel::write(db::RecordSet& header) const
{
    return m_form.write(header);
}

void EntryHeaderPanel::showControls(std::initializer_list<const char*> names, bool shown)
{
    // The search goes by object name through all children of the window, so one list can mix text
    // boxes, code lists and check boxes. A name that is not found is passed over.
    for (const char* name : names)
        if (QWidget* control = m_window->findChild<QWidget*>(QString::fromLatin1(name)))
            control->setVisible(shown);
}

void EntryHeaderPanel::showLabels(int first, int last, bool shown)
{
    // Both ends are included. An index without a label gives null and is skipped.
    for (int index = first; index <= last; ++index)
        if (QLabel* label = m_labels.value(index))
            label->setVisible(shown);
}

// The temporary regime: term, authorisation, guarantee letter and restitution, with labels 18
// to 22 and 24.
void EntryHeaderPanel::showTemporaryGroup(bool shown)
{
    // Two calls, because label 23 lies between them and belongs to the delivery condition, which
    // does not depend on the temporary regime.
    showLabels(18, 22, shown);
    showLabels(24, 24, shown);
    showControls({"TMP_TXT_AutData", "TMP_TXT_AutNumar", "TMP_TXT_SGData", "TMP_TXT_SGNumar", "TMP_TXT_Termen",
                  "TMP_TXT_CFGarant", "TMP_Check_Restituire_Totala"},
                 shown);
}

void EntryHeaderPanel::applyOriginLayout(const QString& origin)
{
    const bool imported = origin == QLatin1String("IM");
    showControls({"IMP_Combo_Fel_Intrare", "IMP_TXT_AutoNr", "IMP_TXT_DocTransport", "IMP_TXT_FelOP", "IMP_TXT_Regim",
                  "IMP_Check_Deblocari"},
                 true);
    showControls({"IMP_Combo_VamaIntrare", "IMP_TXT_DVData", "IMP_TXT_DVNumar", "IMP_TXT_EUR1", "IMP_Combo_CondLivrare",
                  "IMP_TXT_CondLivrareLoc"},
                 imported);
    // The whole range is hidden first and the labels of the kind, the transport document and the
    // vehicle number are shown again after it. In the other order they would disappear with the
    // rest.
    if (!imported) {
        showLabels(23, 23, false);
        showLabels(11, 22, false);
        showLabels(24, 24, false);
        for (int index : {12, 15, 16})
            showLabels(index, index, true);
        showTemporaryGroup(false);
        return;
    }
    showLabels(23, 23, true);
    showLabels(11, 17, true);
    if (m_combos.value(QStringLiteral("IMP_Combo_Fel_Intrare"))->text().trimmed().isEmpty())
        return; // no kind yet: the temporary regime stays as it was
    // Besides the layout this sets the free-of-charge and property boxes from the flag, so it
    // replaces whatever those two boxes held before.
    applySuspensiveLayout(m_checks.value(QStringLiteral("IMP_Check_Deblocari"))->isChecked() ? 1 : 0);
}

void EntryHeaderPanel::followSuspensiveKind()
{
    // The move is made once, on the first call. Later calls, also those from kindChosen(), only
    // refresh what is visible.
    if (!m_followsSuspensiveKind) {
        // The editor's command buttons stand where the restitution box stands in the take-over:
        // the box goes to the free row under the delivery condition, in the first column, ending
        // before the second column's "Cod B. Vamal".
        QCheckBox* restitution = m_checks.value(QStringLiteral("TMP_Check_Restituire_Totala"));
        // The width must be final before the position is computed from it.
        restitution->adjustSize();
        const int secondColumn = m_checks.value(QStringLiteral("IMP_Check_Deblocari"))->x();
        // The box starts at the first column's left edge unless it would reach the second column,
        // and never left of pixel 0. With the second column at 229, a width of 200 allows 25 and
        // the box stays at 8; a width of 250 gives -25 and the box goes to 0.
        restitution->move(std::max(0, std::min(ui::twips(kLabelLeft[0]), secondColumn - 4 - restitution->width())),
                          ui::twips(rowTop(8)));
    }
    m_followsSuspensiveKind = true;
    // The flag is read as it stands now. Loading a row does not lead here through kindChosen(), so
    // the caller has to call this after show() for the layout to match the row.
    const bool suspensive = m_checks.value(QStringLiteral("IMP_Check_Deblocari"))->isChecked();
    showTemporaryGroup(suspensive);
    showLabels(11, 11, suspensive);
    showControls({"IMP_Combo_VamaIntrare"}, suspensive);
}

void EntryHeaderPanel::applySuspensiveLayout(int flag)
{
    // Any value but zero counts as suspensive. The suspensive box itself is left alone; only the
    // two flags that depend on it are set.
    const bool suspensive = flag != 0;
    m_checks.value(QStringLiteral("GEN_Check_LivrareGratuita"))->setChecked(suspensive);
    m_checks.value(QStringLiteral("GEN_CheckProprietate"))->setChecked(!suspensive);
    showTemporaryGroup(suspensive);
}

void EntryHeaderPanel::lockConsumedFields(bool locked)
{
    QList<QWidget*> fields;
    for (const char* name : {"GEN_Combo_CodIntrare", "GEN_Combo_CodMagazie", "GEN_Combo_Provenienta",
                             "GEN_Combo_Furnizor", "GEN_Combo_Moneda", "IMP_Combo_Fel_Intrare"})
        fields << m_combos.value(QString::fromLatin1(name));
    QLineEdit* rate = m_texts.value(QStringLiteral("GEN_TXT_Curs"));
    fields << rate;
    // Only the rate is a line edit and has a read-only state; the lists are closed by being
    // disabled, as the rate is too.
    rate->setReadOnly(locked);
    for (QWidget* field : fields) {
        field->setEnabled(!locked);
        if (locked)
            paint(field, kYellow);
        else
            field->setStyleSheet(QString());
    }
}

QString EntryHeaderPanel::regime() const
{
    // Only a truly empty box gives the default. The lines grid reads its additional codes with
    // this value.
    const QString text = m_texts.value(QStringLiteral("IMP_TXT_Regim"))->text();
    return text.isEmpty() ? QStringLiteral("4200") : text;
}

QString EntryHeaderPanel::goodsKind() const
{
    return m_combos.value(QStringLiteral("GEN_Combo_CodIntrare"))->value().toString();
}

QString EntryHeaderPanel::origin() const
{
    // A stored origin that the list does not hold still counts.
    const ui::LookupCombo* origins = m_combos.value(QStringLiteral("GEN_Combo_Provenienta"));
    return origins->valueRow() >= 0 ? origins->value().toString() : origins->text();
}

QDate EntryHeaderPanel::documentDate() const
{
    // Read through the binding, which knows the field as a date. A value that is no date becomes
    // an invalid QDate, which callers must expect.
    return m_form.value(H::DocumentData).toDate();
}

// The chosen kind brings its operation, regime and suspensive flag (the entries' one rule of
// the flag); a suspensive kind comes free of charge and does not become the firm's property,
// any other the reverse.
void EntryHeaderPanel::kindChosen()
{
    const ui::LookupCombo* kinds = m_combos.value(QStringLiteral("IMP_Combo_Fel_Intrare"));
    // A loaded row keeps its stored operation, regime and flags, and a text outside the list
    // changes nothing. takeKind() comes through here as well and is subject to the same two
    // conditions.
    if (m_form.loading() || kinds->valueRow() < 0)
        return;
    m_texts.value(QStringLiteral("IMP_TXT_FelOP"))->setText(kinds->valueField(1).toString());
    m_texts.value(QStringLiteral("IMP_TXT_Regim"))->setText(kinds->valueField(2).toString());
    bool suspensive = false;
    // If the flag cannot be read, the three check boxes keep their state instead of being set from
    // the initial false.
    if (!ui::guarded([&] { suspensive = entries::suspensiveFlagOfKind(commonDatabase(), kinds->value()) != 0; }))
        return;
    m_checks.value(QStringLiteral("IMP_Check_Deblocari"))->setChecked(suspensive);
    m_checks.value(QStringLiteral("GEN_Check_LivrareGratuita"))->setChecked(suspensive);
    m_checks.value(QStringLiteral("GEN_CheckProprietate"))->setChecked(!suspensive);
    // Holds only once the editor has called followSuspensiveKind() itself. In a window that never
    // did, choosing a kind leaves the visible controls as they are.
    if (m_followsSuspensiveKind)
        followSuspensiveKind();
}

} // namespace tarvix
