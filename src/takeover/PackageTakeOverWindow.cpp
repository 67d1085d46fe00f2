/*
 * Runs the two-step import of a package of documents, for deliveries or for entries: the chosen
 * file is read by a model into header and position rows held in memory, and those rows are then
 * written to the firm's database with the defaults of the frame. The constructor builds the
 * widgets and load fills their lists afterwards. Both steps run inside runAlone, which locks the
 * commands and the closing of the window while progress lets events through. m_state decides which
 * widgets are shown, and the held rows decide whether a take-over can start.
 */
#include "PackageTakeOverWindow.h"
#include "ModelSourceBoxes.h"

#include "takeover/logic/DeliveryAutomation.h"
#include "takeover/logic/ImportModelStore.h"
#include "takeover/logic/ModelSelection.h"
#include "takeover/logic/PackageLookups.h"
#include "takeover/logic/PackageQueries.h"
#include "takeover/logic/PackageTakeOver.h"

#include "core/AppPaths.h"
#include "core/CodePage.h"
#include "core/DisplayFormat.h"
#include "core/FileHelpers.h"
#include "database/DbError.h"
#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/EnterMovesFocus.h"
#include "widgets/GridValueParser.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace tarvix {

namespace {

namespace MS = takeover::ImportModelStore;
using takeover::PackageLookup;

// The rate box read as the other take-over windows read it, in the user's notation: Null when
// blank; false when it holds a text that is no number.
bool typedRate(const QString& text, std::optional<Decimal>& rate)
{
    // The result is cleared first, so a failed parse never leaves an older rate behind. A blank
    // box gives true with no rate, "3" gives true with 3, and "abc" gives false with no rate; only
    // the return value tells the first case from the last.
    rate.reset();
    if (text.trimmed().isEmpty())
        return true;
    const auto parsed = ui::GridValueParser::parse(text, ui::GridValueKind::Number, QLocale());
    rate = parsed ? Decimal::fromVariant(*parsed) : std::nullopt;
    return rate.has_value();
}

// The code a lookup box shows: its value, or the code it was loaded with when its list lacks it.
QString lookupText(const ui::LookupCombo* combo)
{
    const QVariant value = combo->value();
    return value.isNull() ? combo->text() : value.toString();
}

void paint(QWidget* w, const QString& style)
{
    w->setStyleSheet(style);
}

const QString kYellowButton = QStringLiteral("font-weight: bold; background-color: #FFFF00;");

// The window's design: the model and the file in rows above the counts of what was read; the
// frame's two columns of defaults.
const ui::TwipsForm kSourceForm{{{120, 1500, 1680, 3000}, {0, 0, 8400, 6000}}, 120, 360, 315, 45, 255};
const ui::TwipsForm kFrameForm{{{120, 2200, 2400, 2000}, {4800, 2300, 7200, 2000}}, 600, 360, 315};

} // namespace

PackageTakeOverWindow::PackageTakeOverWindow(Kind kind, const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_kind(kind)
{
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(15000), ui::twips(10000));
    // The widgets must exist before the focus list and the connections below use them. Those that
    // belong to deliveries only, such as m_releases and m_delegate, stay null in an entries
    // window, hence the null test in the loop.
    buildSource();
    buildFrame(kind == Kind::Deliveries);
    buildCommands(kind == Kind::Deliveries);

    // Enter moves on to the next box, as Tab does.
    QList<QWidget*> enterMoves;
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_model, m_file, m_sheet, m_warehouse, m_entryCode, m_partner, m_currency, m_rate, m_preferences, m_country,
             m_tariffCode, m_unit, m_operationKind, m_dvDate, m_transport, m_vehicle, m_delegate, m_identity})
        if (w)
            enterMoves << w;
    ui::EnterMovesFocus(this, enterMoves);

    connect(m_model, &ui::LookupCombo::textAccepted, this, &PackageTakeOverWindow::modelChosen);
    connect(m_model, &ui::LookupCombo::valueChanged, this, &PackageTakeOverWindow::modelChosen);
    connect(m_operationKind, &ui::LookupCombo::textAccepted, this, &PackageTakeOverWindow::kindChosen);
    connect(m_operationKind, &ui::LookupCombo::valueChanged, this, &PackageTakeOverWindow::kindChosen);
    connect(m_browse, &ui::CommandButton::clicked, this, &PackageTakeOverWindow::browse);
    connect(m_read, &ui::CommandButton::clicked, this, &PackageTakeOverWindow::readPackage);
    connect(m_takeOver, &ui::CommandButton::clicked, this, &PackageTakeOverWindow::takeOver);
    connect(m_exit, &ui::CommandButton::clicked, this, &QWidget::close);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// The model and the source file, with the counts of what was read beside them.
void PackageTakeOverWindow::buildSource()
{
    m_model = new ui::LookupCombo(this);
    m_model->setLimitToList(true);
    m_file = new QLineEdit(this);
    m_browse = new ui::CommandButton(QStringLiteral(">>>"), this);
    m_browse->setToolTip(QStringLiteral("Rasfoire Fisiere"));
    paint(m_browse, kYellowButton);
    m_sheet = new QLineEdit(QStringLiteral("Sheet1"), this);
    m_headerCount = new QLabel(this);
    m_positionCount = new QLabel(this);
    // An entry gives control, object name, caption, label name, column, row, width and offset. The
    // browse button shares row 1 with the file box: that box is 6000 wide and the button starts at
    // offset 6060, which leaves a gap of 60 twips.
    const QList<QLabel*> labels = ui::placeFields(kSourceForm, {
        {m_model, "TDBSelectieModPreluare", "Mod preluare :", QStringLiteral("Label1"), 0, 0},
        {m_file, "Txt_Fisier", "Fisierul sursa :", QStringLiteral("Label2"), 0, 1, 6000},
        {m_browse, "Cmd_Browse", nullptr, {}, 0, 1, 495, 6060},
        {m_sheet, "Txt_Sheet", "Foaie de calcul :", QStringLiteral("Label3"), 0, 2},
        {m_headerCount, "LblAntet", nullptr, {}, 1, 0},
        {m_positionCount, "LblContinut", nullptr, {}, 1, 1},
    });
    // The returned labels are indexed by entry, with the captionless browse button counted: model
    // 0, file 1, browse 2, sheet 3. Putting an entry before the sheet box shifts this index.
    m_sheetLabel = labels.at(3);
    m_sheetLabel->hide();
    m_sheet->hide();
    for (QLabel* count : {m_headerCount, m_positionCount}) {
        paint(count, QStringLiteral("font-weight: bold; color: #0000C0; background-color: #FFFF80;"));
        count->hide();
    }
    // These hidden boxes carry the chosen model's list values. Col1 is stored at index 0, so a
    // list column is read from m_values at its number less one, as browse and readPackage do.
    for (int i = 1; i <= 10; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(i == 5 ? QStringLiteral("col5") : QStringLiteral("Col%1").arg(i));
        box->hide();
        m_values << box;
    }
}

// The frame of defaults: in two columns, what the documents take where the file says nothing.
void PackageTakeOverWindow::buildFrame(bool deliveries)
{
    m_frame = ui::placeTwips(new QGroupBox(QStringLiteral("Valori Implicite "), this), QStringLiteral("Frame1"), 120,
                             1320, 9600, 5400);
    ui::placeTwips(new QLabel(QStringLiteral("VALORI IMPLICITE / In caz ca nu sunt specificate in fisierul sursa"),
                              m_frame),
                   QStringLiteral("LblValoriImplicite"), 120, 240, 9000, 255);
    const auto combo = [this] {
        auto* c = new ui::LookupCombo(m_frame);
        c->setLimitToList(true);
        return c;
    };
    const auto box = [this] { return new QLineEdit(m_frame); };
    const auto check = [this] { return new QCheckBox(m_frame); };
    // A row of the frame; its label is named by its place among the frame's labels.
    int labels = 0;
    // The counter is captured by reference and grows only for rows with a caption, so label
    // numbers run on from the left column into the right one. In a deliveries window the left
    // column uses 0 to 11 and m_operationKind gets 12; in an entries window the left column ends
    // at 9 and it gets 10. Moving or adding a captioned row renames the labels after it.
    const auto row = [&labels](QWidget* control, const char* name, const char* caption, int column, int width = 0,
                               int at = -1, int offset = 0) {
        const QString labelName = caption ? QStringLiteral("Lbl_Txt_IntrariAntet_%1").arg(labels++) : QString();
        return ui::FormField{control, name, caption, labelName, column, at, width, offset};
    };
    const int checkWidth = 300;
    QList<ui::FormField> left = {
        row(m_warehouse = combo(), "GEN_Combo_CodMagazie", deliveries ? "Magazie de consum" : "Magazie destinatie", 0),
        row(m_entryCode = combo(), "GEN_Combo_CodIntrare", deliveries ? "Fel marfa consum" : "Fel marfa", 0),
        row(m_partner = combo(), "GEN_Combo_Destinatar", deliveries ? "Destinatar" : "Furnizor", 0),
        row(m_currency = combo(), "GEN_Combo_Moneda", "Moneda", 0),
        row(m_rate = box(), "GEN_TXT_Curs", "Curs de schimb", 0),
    };
    // m_dvDate is created for both kinds, but in different places: here as the reception date, and
    // in the right column as the delivery date. Later code can therefore use it without a null
    // test.
    if (!deliveries)
        left << row(m_dvDate = box(), "OP_TXT_DVData", "Data receptiei", 0);
    else
        left << row(m_products = check(), "GEN_Check_PF", "Se vor obtine produse finite", 0, checkWidth)
             << row(m_waste = check(), "GEN_Check_Deseuri", "Se vor obtine deseuri", 0, checkWidth)
             << row(m_collection = check(), "GEN_Check_Incasare", "Operatiune cu incasare", 0, checkWidth);
    left << row(m_preferences = combo(), "DEF_Combo_Preferinte", "Preferinte", 0)
         << row(m_country = combo(), "DEF_Combo_TaraOrigine", "Tara de origine", 0)
         << row(m_tariffCode = box(), "DEF_CodVamal", "Cod Vamal", 0)
         << row(m_unit = box(), "DEF_UM", "UM", 0);
    ui::placeFields(kFrameForm, left);

    // The regime box names row 1 and offset 1050 itself, which puts it beside the 950 wide
    // operation box; the two share one caption.
    QList<ui::FormField> right = {
        row(m_operationKind = combo(), "OP_Combo_Fel_Intrare", deliveries ? "Fel operatiune" : "Fel intrare", 1),
        row(m_operation = box(), "OP_TXT_FelOP", "Fel Operatiune / Regim", 1, 950),
        row(m_regime = box(), "OP_TXT_Regim", nullptr, 1, 950, 1, 1050),
    };
    if (deliveries)
        right << row(m_releases = new QCheckBox(QStringLiteral("Consuma DEBLOCARI"), m_frame),
                     "OP_Check_Consum_Deblocari", nullptr, 1, 2200)
              << row(m_dvDate = box(), "OP_TXT_DVData", "D.V. Data (Data livrarii)", 1)
              << row(m_domestic = check(), "OP_Check_Consum_RO", "Consum marfuri proprii", 1, checkWidth);
    right << row(m_transport = box(), "TXT_DocTransport", "Nr Doc Transp", 1)
          << row(m_vehicle = box(), "TXT_AutoNr", "AUTO:", 1);
    if (deliveries)
        right << row(m_delegate = box(), "TXT_Delegat", "Nume delegat", 1)
              << row(m_identity = box(), "TXT_Buletin", "Buletin / CI", 1);
    ui::placeFields(kFrameForm, right);

    m_partner->setEmptyAllowed(true);
    m_operationKind->setEmptyAllowed(true);
    paint(m_rate, QStringLiteral("background-color: white;"));
    m_tariffCode->setMaxLength(11);
    m_unit->setMaxLength(3);
    // kindChosen fills these two from the chosen operation kind and readFrame hands their text on,
    // so the user can see them but not type in them.
    for (QLineEdit* e : {m_operation, m_regime}) {
        e->setReadOnly(true);
        paint(e, QStringLiteral("background-color: #E0FFFF;"));
    }
    // The tick follows the operation kind: kindChosen sets it, which works on a disabled box,
    // while the user cannot change it.
    if (m_releases)
        m_releases->setEnabled(false);
    m_frame->hide();
}

// The work area and the commands under the frame.
void PackageTakeOverWindow::buildCommands(bool deliveries)
{
    m_log = ui::placeTwips(new QPlainTextEdit(this), QStringLiteral("Txt_Log"), 9840, 1320, 5000, 5400);
    m_log->setReadOnly(true);
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    paint(m_log, QStringLiteral("color: #000080; background-color: #E0E0E0;"));
    m_log->hide();
    m_read = ui::placeTwips(new ui::CommandButton(QStringLiteral("1. Citeste Pachet de Date"), this),
                            QStringLiteral("CmdCitesteTOT"), 120, 6840, 3000, 495);
    m_takeOver = ui::placeTwips(new ui::CommandButton(QStringLiteral("2. Preluare Date"), this),
                                QStringLiteral("CmdPreluareTOT"), 3240, 6840, 3000, 495);
    m_exit = ui::placeTwips(new ui::CommandButton(QStringLiteral("3. Inchide fereastra"), this), QStringLiteral("CmdExit"),
                            6360, 6840, 3000, 495);
    for (ui::CommandButton* b : {m_read, m_takeOver, m_exit})
        paint(b, kYellowButton);
    m_takeOver->hide();
    m_exit->hide();
    m_message = ui::placeTwips(new QLabel(this), QStringLiteral("Lbl_Msg"), 120, 7440, 9240, 315);
    paint(m_message, QStringLiteral("font-weight: bold; color: white; background-color: #0000FF;"));
    m_message->hide();
    // Only a deliveries window gets these two. takeOverDeliveries reads them without a null test,
    // so it must not be called for the other kind.
    if (deliveries) {
        const QString blueBold = QStringLiteral("font-weight: bold; color: #0000FF;");
        m_automatic = ui::placeTwips(new QCheckBox(QStringLiteral("Operare automata a livrariilor"), this),
                                     QStringLiteral("Check_Operare"), 120, 7860, 4000, 315);
        m_supplierFilter = ui::placeTwips(new QCheckBox(QStringLiteral("Filtru Furnizor"), this),
                                          QStringLiteral("Check_Filtru_Furnizor"), 4200, 7860, 2500, 315);
        paint(m_automatic, blueBold);
        paint(m_supplierFilter, blueBold);
    }
}

void PackageTakeOverWindow::load(const QString& destination)
{
    db::ResultSet models;
    ui::guarded([&] { models = MS::modelList(firmDatabase(), takeover::ModelSelection::ofDestination(destination)); });
    m_model->setRows(models);
    QSet<int> hidden;
    for (int column = MS::ListFileKind; column < MS::ListColumnCount; ++column)
        hidden << column;
    m_model->setColumns({QStringLiteral("Nume"), QStringLiteral("Destinatia")}, {1500, 3300}, hidden);
    m_model->setValue(QVariant());

    const struct {
        ui::LookupCombo* combo;
        PackageLookup list;
    } lookups[] = {{m_warehouse, PackageLookup::Warehouses},     {m_entryCode, PackageLookup::EntryCodes},
                   {m_currency, PackageLookup::Currencies},      {m_partner, PackageLookup::Partners},
                   {m_operationKind, PackageLookup::OperationKinds}, {m_preferences, PackageLookup::Preferences},
                   {m_country, PackageLookup::Countries}};
    // Each list is read under its own guard, so one that fails stays empty without stopping those
    // after it.
    for (const auto& l : lookups) {
        db::ResultSet rows;
        ui::guarded([&] { rows = takeover::readPackageLookup(l.list, firmDatabase(), commonDatabase()); });
        l.combo->setRows(rows);
        // Operation kinds carry columns 4 and 5 out of sight. kindChosen reads column 5 of the
        // chosen row, besides 1 and 2 for the operation and the regime, so the column order of
        // this result must hold.
        if (l.list == PackageLookup::OperationKinds)
            l.combo->setColumns({QStringLiteral("Cod"), QStringLiteral("Op"), QStringLiteral("Regim"),
                                 QStringLiteral("Denumire")},
                                {1500, 800, 800, 3500}, {4, 5});
        else
            l.combo->setColumns({QStringLiteral("Cod"), QStringLiteral("Denumire")}, {1000, 3500});
    }
    // The load values; setting them runs neither the model nor the kind choice.
    const QSignalBlocker kindQuiet(m_operationKind);
    m_warehouse->setValue(QStringLiteral("PROPR"));
    m_entryCode->setValue(QStringLiteral("MA"));
    m_currency->setValue(QStringLiteral("EUR"));
    m_rate->setText(QStringLiteral("3"));
    for (QCheckBox* c : {m_products, m_waste, m_collection, m_domestic})
        if (c)
            c->setChecked(false);
    m_tariffCode->setText(QStringLiteral("00000000000"));
    m_unit->setText(QStringLiteral("BUC"));
    m_preferences->setValue(QStringLiteral("100"));
    m_country->setValue(QStringLiteral("IT"));
    m_dvDate->setText(DisplayFormat::shortDate(QDate::currentDate()));
}

void PackageTakeOverWindow::modelChosen()
{
    takeover::ModelSourceBoxes{m_values, m_file, m_sheet, m_sheetLabel}.modelChosen(*m_model);
}

void PackageTakeOverWindow::kindChosen()
{
    // With no row of the list chosen, the operation, the regime and the release tick keep their
    // earlier values.
    if (m_operationKind->valueRow() < 0)
        return;
    m_operation->setText(m_operationKind->valueField(1).toString());
    m_regime->setText(m_operationKind->valueField(2).toString());
    if (m_releases) {
        // A null flag counts as no: null or 0 clears the tick, and another number, such as 1, sets
        // it.
        const QVariant suspensive = m_operationKind->valueField(5);
        m_releases->setChecked(!suspensive.isNull() && suspensive.toInt() != 0);
    }
}

// A file confirmed in the file dialog hides what the last reading showed.
void PackageTakeOverWindow::browse()
{
    if (m_running)
        return;
    // The three texts are the chosen model's own settings, taken from the hidden boxes. When no
    // file is confirmed the result is false and the window stays as it was.
    if (takeover::ModelSourceBoxes{m_values, m_file, m_sheet, m_sheetLabel}.browse(
            this, m_values.at(MS::ListExtension - 1)->text(), m_values.at(MS::ListDatabaseFormat - 1)->text(),
            m_values.at(MS::ListFileKind - 1)->text()))
        setState(State::Choosing);
}

void PackageTakeOverWindow::setState(State state)
{
    // Visibility follows the state, while the enabling of the take-over button follows the held
    // rows and m_running. Code that ends a run must clear m_running before calling this, or the
    // button would stay disabled.
    m_state = state;
    const bool read = state != State::Choosing;
    for (QWidget* w : {static_cast<QWidget*>(m_frame), static_cast<QWidget*>(m_takeOver),
                       static_cast<QWidget*>(m_message), static_cast<QWidget*>(m_log),
                       static_cast<QWidget*>(m_headerCount), static_cast<QWidget*>(m_positionCount)})
        w->setVisible(read);
    if (state == State::TakenOver)
        m_exit->show();
    // A package is taken over once per reading: its rows are gone after the take-over.
    m_takeOver->setEnabled(m_headerRows.has_value() && !m_running);
}

QList<ui::CommandButton*> PackageTakeOverWindow::commands() const
{
    // runAlone disables and enables exactly these. A command added to the window has to be listed
    // here, or it would stay usable during a run.
    return {m_browse, m_read, m_takeOver, m_exit};
}

template <class Work>
bool PackageTakeOverWindow::runAlone(Work&& work)
{
    // A second call while work is under way returns false without starting its own work. Such
    // calls can come from the events that progress lets through.
    if (m_running)
        return false;
    m_running = true;
    for (ui::CommandButton* b : commands())
        b->setEnabled(false);
    m_model->setEnabled(false);
    try {
        work();
    } catch (...) {
        // The window is unlocked as after a normal run before the exception goes on; otherwise
        // m_running would stay set and closeEvent would refuse every later attempt to close.
        m_running = false;
        for (ui::CommandButton* b : commands())
            b->setEnabled(true);
        m_model->setEnabled(true);
        setState(m_state);
        throw;
    }
    // The order counts: the loop enables all four commands, and setState then disables the
    // take-over again when no rows are held. Calling setState first would leave that button
    // enabled with nothing to write.
    m_running = false;
    for (ui::CommandButton* b : commands())
        b->setEnabled(true);
    m_model->setEnabled(true);
    setState(m_state);
    return true;
}

void PackageTakeOverWindow::progress(const QString& text)
{
    m_message->setText(text);
    // repaint draws the text at once, without waiting for the event loop. processEvents then
    // handles queued clicks and close requests in the middle of a run, which is why runAlone and
    // closeEvent test m_running.
    m_message->repaint();
    QCoreApplication::processEvents();
}

void PackageTakeOverWindow::appendLog(const QString& text)
{
    // The cursor goes to the end first, since insertPlainText writes where the cursor stands and
    // the user may have clicked elsewhere. It adds no line break, so the text must bring its own.
    m_log->moveCursor(QTextCursor::End);
    m_log->insertPlainText(text);
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

void PackageTakeOverWindow::readPackage()
{
    // A return inside this lambda ends only the work: runAlone still unlocks the window, and the
    // lines after the call still run.
    runAlone([this] {
        const QString path = m_file->text();
        if (!FileExists(path)) {
            ui::MessageBox::show(QStringLiteral("Nu exista fisierul: ") + path, QStringLiteral("Mesaj"),
                                 ui::MessageBox::Icon::Error);
            return;
        }
        const QString kind = m_values.at(MS::ListFileKind - 1)->text();
        const QString structure = m_values.at(MS::ListStructure - 1)->text();
        // A workbook is readable whatever its structure box says, while a text file needs one of
        // the two known structures.
        const bool readable = kind == QLatin1String("EXCEL")
            || (kind == QLatin1String("TEXT")
                && (structure == QLatin1String("DELIMITATA") || structure == QLatin1String("FIXA")));
        if (readable) {
            try {
                // The boxes hold only the list's values; the full model is loaded here by the text
                // of the model list. A missing model is thrown as a DbError so that the handler
                // below reports it like a reading error.
                const std::optional<takeover::ImportModel> model = MS::load(firmDatabase(), lookupText(m_model));
                if (!model)
                    throw db::DbError(QStringLiteral("Modelul de preluare nu exista."));
                const takeover::ReaderSettings settings = takeover::ReaderSettings::fromState(session());
                // Both reads finish into locals before either member changes. If the positions
                // fail after the headers succeeded, the members never hold headers of one reading
                // beside positions of another.
                db::ResultSet headers = takeover::ReadPackageHeaderRows(*model, path, m_sheet->text(), settings);
                db::ResultSet positions = takeover::ReadPackagePositionRows(*model, path, m_sheet->text(), settings);
                m_headerRows = std::move(headers);
                m_positionRows = std::move(positions);
                m_headerCount->setText(QStringLiteral("Antet (Numar de facturi) ce au fost citite : ")
                                       + QString::number(m_headerRows->rowCount()));
                m_positionCount->setText(QStringLiteral("Continut (Numar de pozitii) ce au fost citite : ")
                                         + QString::number(m_positionRows->rowCount()));
            } catch (const std::exception& e) {
                const auto* dbError = dynamic_cast<const db::DbError*>(&e);
                ui::MessageBox::show(QStringLiteral("EROARE Citire date"), QString(), ui::MessageBox::Icon::Error);
                m_log->show();
                appendLog(QStringLiteral("EROARE ") + (dbError ? dbError->nativeCode() : QStringLiteral("0"))
                          + QStringLiteral("\r\n") + QString::fromUtf8(e.what()) + QStringLiteral("\r\n")
                          + QStringLiteral("TarvixDesk"));
                return;
            }
        }
        // A package needs both parts. With 5 headers and 0 positions, both sets are dropped and
        // the window goes back to choosing, so the take-over never meets half a package.
        const bool found = m_headerRows && m_positionRows && m_headerRows->rowCount() > 0
            && m_positionRows->rowCount() > 0;
        if (!found) {
            m_headerRows.reset();
            m_positionRows.reset();
        }
        // Only the member is set here. setState would still see m_running as true and leave the
        // take-over disabled, so it is called once the run has ended.
        m_state = found ? State::Read : State::Choosing;
    });
    setState(m_state);
    if (m_state == State::Read)
        m_takeOver->setFocus();
}

void PackageTakeOverWindow::takeOver()
{
    if (!m_headerRows || !m_positionRows)
        return;
    std::optional<takeover::ImportModel> model;
    // The model is loaded anew by the text in the list, not kept from the reading. If none is
    // found, the method ends before the run and the rows stay held.
    ui::guarded([&] { model = MS::load(firmDatabase(), lookupText(m_model)); });
    if (!model)
        return;
    std::optional<Decimal> rate;
    // The rate is tested before the run because the run ends by dropping the rows: a mistyped rate
    // can be corrected and the take-over started again without a new reading. It also lets
    // readFrame ignore the result of typedRate.
    if (!typedRate(m_rate->text(), rate)) {
        ui::MessageBox::error(QStringLiteral("Curs de schimb : nu este un numar"));
        return;
    }
    runAlone([&] {
        m_log->setPlainText(QString());
        if (m_kind == Kind::Deliveries)
            takeOverDeliveries(*model);
        else
            takeOverEntries(*model);
        // The rows are released while the window is still locked, so the take-over button comes
        // out disabled when runAlone calls setState.
        m_headerRows.reset();
        m_positionRows.reset();
        m_state = State::TakenOver;
    });
    setState(m_state);
    m_exit->setFocus();
}

void PackageTakeOverWindow::readFrame(takeover::PackageFrameOptions& o, const takeover::ImportModel& model) const
{
    o.model = model;
    o.CodMagazie = lookupText(m_warehouse);
    o.CodIntrare = lookupText(m_entryCode);
    o.Moneda = lookupText(m_currency);
    typedRate(m_rate->text(), o.CursSchimb);
    o.FelImport = lookupText(m_operationKind);
    o.FelOp = m_operation->text();
    o.Regim = m_regime->text();
    o.DvData = m_dvDate->text();
    o.DocTransport = m_transport->text();
    o.DefCodVamal = m_tariffCode->text();
    o.DefUM = m_unit->text();
    o.DefPreferinte = lookupText(m_preferences);
    o.DefTaraOrigine = lookupText(m_country);
}

void PackageTakeOverWindow::takeOverDeliveries(const takeover::ImportModel& model)
{
    takeover::DeliveryPackageOptions o;
    readFrame(o, model);
    // The partner box serves both kinds: here it gives the recipient, in takeOverEntries the
    // supplier.
    o.Destinatar = lookupText(m_partner);
    o.ObtinerePf = m_products->isChecked();
    o.ObtinereDeseuri = m_waste->isChecked();
    o.OperatiuneCuIncasare = m_collection->isChecked();
    o.AutoNr = m_vehicle->text();
    o.Delegat = m_delegate->text();
    o.Buletin = m_identity->text();
    o.ConsumDeblocari = m_releases->isChecked();
    o.ConsumRO = m_domestic->isChecked();
    o.FiltruFurnizor = m_supplierFilter->isChecked();
    o.OperareAutomata = m_automatic->isChecked();
    o.listFile = AppPaths::systemPath(QStringLiteral("LIV_Preluate.txt"));
    o.codePage = session().exchangeCodePage();

    // The optionals can be dereferenced below because takeOver has tested both, and during the run
    // neither a new reading nor closing the window can clear them.
    takeover::DeliveryPackageResult result;
    const bool done = ui::guarded([&] {
        result = takeover::takeOverDeliveryPackage(firmDatabase(), *m_headerRows, *m_positionRows, o,
                                                   [this](const QString& text) { progress(text); });
    });
    if (!done)
        return;
    showOutcome(result);
    if (!o.OperareAutomata)
        return;
    // The options as the boxes hold them when the operation starts; they are not read again.
    const takeover::DeliveryAutomationOptions options{o.ObtinerePf, o.ConsumDeblocari, o.ConsumRO, o.FiltruFurnizor};
    // The automatic operation works on the deliveries that the take-over put into result, so it
    // has to come after it. Of what its progress call supplies, only the text is shown.
    const takeover::DeliveryAutomationResult automated = takeover::runDeliveryAutomation(
        firmDatabase(), result.deliveries, options, [this](int, int, const QString& text) { progress(text); });
    ui::MessageBox::show(automated.summary(), ui::MessageBox::programTitle());
}

void PackageTakeOverWindow::takeOverEntries(const takeover::ImportModel& model)
{
    takeover::EntryPackageOptions o;
    readFrame(o, model);
    o.Furnizor = lookupText(m_partner);

    takeover::EntryPackageResult result;
    const bool done = ui::guarded([&] {
        result = takeover::takeOverEntryPackage(firmDatabase(), *m_headerRows, *m_positionRows, o,
                                                [this](const QString& text) { progress(text); });
    });
    if (!done)
        return;
    showOutcome(result);
}

// A finished take-over: its log (or why nothing was taken over), "Iesire", the counts.
void PackageTakeOverWindow::showOutcome(const takeover::PackageTakeOverCounts& result)
{
    // A refusal text, when there is one, takes the place of the log lines. Both kinds pass their
    // result as PackageTakeOverCounts and so end in the same way.
    m_log->setPlainText(result.refusal.isEmpty() ? result.log.join(QStringLiteral("\r\n")) : result.refusal);
    m_exit->show();
    ui::MessageBox::show(takeover::packageDoneText(result), ui::MessageBox::programTitle());
}

// Closing waits for a run to end: the events a run lets through may ask for it.
void PackageTakeOverWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window alive. An accepted close would delete it, because of
    // WA_DeleteOnClose, while the code of the run still uses its members.
    if (m_running) {
        event->ignore();
        return;
    }
    m_headerRows.reset();
    m_positionRows.reset();
    QWidget::closeEvent(event);
}

} // namespace tarvix
