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

} // namespace

PackageTakeOverWindow::PackageTakeOverWindow(Kind kind, const QString& name, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_kind(kind)
{
    const bool deliveries = kind == Kind::Deliveries;
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(15000), ui::twips(10000));
    const QString yellowButton = QStringLiteral("font-weight: bold; background-color: #FFFF00;");

    // Model and file.
    ui::placeTwips(new QLabel(QStringLiteral("Mod preluare :"), this), QStringLiteral("Label1"), 120, 165, 1500, 255);
    m_model = ui::placeTwips(new ui::LookupCombo(this), QStringLiteral("TDBSelectieModPreluare"), 1680, 120, 3000, 315);
    m_model->setLimitToList(true);
    ui::placeTwips(new QLabel(QStringLiteral("Fisierul sursa :"), this), QStringLiteral("Label2"), 120, 525, 1500, 255);
    m_file = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_Fisier"), 1680, 480, 6000, 315);
    m_browse = ui::placeTwips(new ui::CommandButton(QStringLiteral(">>>"), this), QStringLiteral("Cmd_Browse"), 7740,
                              480, 495, 315);
    m_browse->setToolTip(QStringLiteral("Rasfoire Fisiere"));
    paint(m_browse, yellowButton);
    m_sheetLabel =
        ui::placeTwips(new QLabel(QStringLiteral("Foaie de calcul :"), this), QStringLiteral("Label3"), 120, 885, 1500, 255);
    m_sheet = ui::placeTwips(new QLineEdit(QStringLiteral("Sheet1"), this), QStringLiteral("Txt_Sheet"), 1680, 840, 3000, 315);
    m_sheetLabel->hide();
    m_sheet->hide();
    const QString countStyle = QStringLiteral("font-weight: bold; color: #0000C0; background-color: #FFFF80;");
    m_headerCount = ui::placeTwips(new QLabel(this), QStringLiteral("LblAntet"), 8400, 120, 6000, 315);
    m_positionCount = ui::placeTwips(new QLabel(this), QStringLiteral("LblContinut"), 8400, 480, 6000, 315);
    paint(m_headerCount, countStyle);
    paint(m_positionCount, countStyle);
    m_headerCount->hide();
    m_positionCount->hide();
    for (int i = 1; i <= 10; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(i == 5 ? QStringLiteral("col5") : QStringLiteral("Col%1").arg(i));
        box->hide();
        m_values << box;
    }

    // The frame of defaults.
    m_frame = ui::placeTwips(new QGroupBox(QStringLiteral("Valori Implicite "), this), QStringLiteral("Frame1"), 120,
                             1320, 9600, 5400);
    ui::placeTwips(new QLabel(QStringLiteral("VALORI IMPLICITE / In caz ca nu sunt specificate in fisierul sursa"),
                              m_frame),
                   QStringLiteral("LblValoriImplicite"), 120, 240, 9000, 255);
    auto combo = [this](const QString& objectName, int left, int top) {
        auto* c = ui::placeTwips(new ui::LookupCombo(m_frame), objectName, left, top, 2000, 315);
        c->setLimitToList(true);
        return c;
    };
    auto box = [this](const QString& objectName, int left, int top, int width = 2000) {
        return ui::placeTwips(new QLineEdit(m_frame), objectName, left, top, width, 315);
    };
    auto check = [this](const QString& objectName, int left, int top) {
        return ui::placeTwips(new QCheckBox(m_frame), objectName, left, top, 300, 315);
    };
    const int left = 2400, right = 7200;
    int top = 600;
    frameLabel(deliveries ? QStringLiteral("Magazie de consum") : QStringLiteral("Magazie destinatie"), 120, top, 2200);
    m_warehouse = combo(QStringLiteral("GEN_Combo_CodMagazie"), left, top);
    frameLabel(deliveries ? QStringLiteral("Fel marfa consum") : QStringLiteral("Fel marfa"), 120, top += 360, 2200);
    m_entryCode = combo(QStringLiteral("GEN_Combo_CodIntrare"), left, top);
    frameLabel(deliveries ? QStringLiteral("Destinatar") : QStringLiteral("Furnizor"), 120, top += 360, 2200);
    m_partner = combo(QStringLiteral("GEN_Combo_Destinatar"), left, top);
    m_partner->setEmptyAllowed(true);
    frameLabel(QStringLiteral("Moneda"), 120, top += 360, 2200);
    m_currency = combo(QStringLiteral("GEN_Combo_Moneda"), left, top);
    frameLabel(QStringLiteral("Curs de schimb"), 120, top += 360, 2200);
    m_rate = box(QStringLiteral("GEN_TXT_Curs"), left, top);
    paint(m_rate, QStringLiteral("background-color: white;"));
    if (!deliveries) {
        frameLabel(QStringLiteral("Data receptiei"), 120, top += 360, 2200);
        m_dvDate = box(QStringLiteral("OP_TXT_DVData"), left, top);
    } else {
        frameLabel(QStringLiteral("Se vor obtine produse finite"), 120, top += 360, 2200);
        m_products = check(QStringLiteral("GEN_Check_PF"), left, top);
        frameLabel(QStringLiteral("Se vor obtine deseuri"), 120, top += 360, 2200);
        m_waste = check(QStringLiteral("GEN_Check_Deseuri"), left, top);
        frameLabel(QStringLiteral("Operatiune cu incasare"), 120, top += 360, 2200);
        m_collection = check(QStringLiteral("GEN_Check_Incasare"), left, top);
    }
    frameLabel(QStringLiteral("Preferinte"), 120, top += 360, 2200);
    m_preferences = combo(QStringLiteral("DEF_Combo_Preferinte"), left, top);
    frameLabel(QStringLiteral("Tara de origine"), 120, top += 360, 2200);
    m_country = combo(QStringLiteral("DEF_Combo_TaraOrigine"), left, top);
    frameLabel(QStringLiteral("Cod Vamal"), 120, top += 360, 2200);
    m_tariffCode = box(QStringLiteral("DEF_CodVamal"), left, top);
    m_tariffCode->setMaxLength(11);
    frameLabel(QStringLiteral("UM"), 120, top += 360, 2200);
    m_unit = box(QStringLiteral("DEF_UM"), left, top);
    m_unit->setMaxLength(3);

    top = 600;
    frameLabel(deliveries ? QStringLiteral("Fel operatiune") : QStringLiteral("Fel intrare"), 4800, top, 2300);
    m_operationKind = combo(QStringLiteral("OP_Combo_Fel_Intrare"), right, top);
    m_operationKind->setEmptyAllowed(true);
    frameLabel(QStringLiteral("Fel Operatiune / Regim"), 4800, top += 360, 2300);
    m_operation = box(QStringLiteral("OP_TXT_FelOP"), right, top, 950);
    m_regime = box(QStringLiteral("OP_TXT_Regim"), right + 1050, top, 950);
    for (QLineEdit* e : {m_operation, m_regime}) {
        e->setReadOnly(true);
        paint(e, QStringLiteral("background-color: #E0FFFF;"));
    }
    if (deliveries) {
        m_releases = ui::placeTwips(new QCheckBox(QStringLiteral("Consuma DEBLOCARI"), m_frame),
                                    QStringLiteral("OP_Check_Consum_Deblocari"), right, top += 360, 2200, 315);
        m_releases->setEnabled(false);
        frameLabel(QStringLiteral("D.V. Data (Data livrarii)"), 4800, top += 360, 2300);
        m_dvDate = box(QStringLiteral("OP_TXT_DVData"), right, top);
        frameLabel(QStringLiteral("Consum marfuri proprii"), 4800, top += 360, 2300);
        m_domestic = check(QStringLiteral("OP_Check_Consum_RO"), right, top);
    }
    frameLabel(QStringLiteral("Nr Doc Transp"), 4800, top += 360, 2300);
    m_transport = box(QStringLiteral("TXT_DocTransport"), right, top);
    frameLabel(QStringLiteral("AUTO:"), 4800, top += 360, 2300);
    m_vehicle = box(QStringLiteral("TXT_AutoNr"), right, top);
    if (deliveries) {
        frameLabel(QStringLiteral("Nume delegat"), 4800, top += 360, 2300);
        m_delegate = box(QStringLiteral("TXT_Delegat"), right, top);
        frameLabel(QStringLiteral("Buletin / CI"), 4800, top += 360, 2300);
        m_identity = box(QStringLiteral("TXT_Buletin"), right, top);
    }
    m_frame->hide();

    // Work area and commands.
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
        paint(b, yellowButton);
    m_takeOver->hide();
    m_exit->hide();
    m_message = ui::placeTwips(new QLabel(this), QStringLiteral("Lbl_Msg"), 120, 7440, 9240, 315);
    paint(m_message, QStringLiteral("font-weight: bold; color: white; background-color: #0000FF;"));
    m_message->hide();
    if (deliveries) {
        const QString blueBold = QStringLiteral("font-weight: bold; color: #0000FF;");
        m_automatic = ui::placeTwips(new QCheckBox(QStringLiteral("Operare automata a livrariilor"), this),
                                     QStringLiteral("Check_Operare"), 120, 7860, 4000, 315);
        m_supplierFilter = ui::placeTwips(new QCheckBox(QStringLiteral("Filtru Furnizor"), this),
                                          QStringLiteral("Check_Filtru_Furnizor"), 4200, 7860, 2500, 315);
        paint(m_automatic, blueBold);
        paint(m_supplierFilter, blueBold);
    }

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

QLabel* PackageTakeOverWindow::frameLabel(const QString& text, int left, int top, int width)
{
    return ui::placeTwips(new QLabel(text, m_frame), QStringLiteral("Lbl_Txt_IntrariAntet_%1").arg(m_labels++), left,
                          top, width, 315);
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
    for (const auto& l : lookups) {
        db::ResultSet rows;
        ui::guarded([&] { rows = takeover::readPackageLookup(l.list, firmDatabase(), commonDatabase()); });
        l.combo->setRows(rows);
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
    if (m_operationKind->valueRow() < 0)
        return;
    m_operation->setText(m_operationKind->valueField(1).toString());
    m_regime->setText(m_operationKind->valueField(2).toString());
    if (m_releases) {
        const QVariant suspensive = m_operationKind->valueField(5);
        m_releases->setChecked(!suspensive.isNull() && suspensive.toInt() != 0);
    }
}

// A file confirmed in the file dialog hides what the last reading showed.
void PackageTakeOverWindow::browse()
{
    if (m_running)
        return;
    if (takeover::ModelSourceBoxes{m_values, m_file, m_sheet, m_sheetLabel}.browse(
            this, m_values.at(MS::ListExtension - 1)->text(), m_values.at(MS::ListDatabaseFormat - 1)->text(),
            m_values.at(MS::ListFileKind - 1)->text()))
        setState(State::Choosing);
}

void PackageTakeOverWindow::setState(State state)
{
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
    return {m_browse, m_read, m_takeOver, m_exit};
}

template <class Work>
bool PackageTakeOverWindow::runAlone(Work&& work)
{
    if (m_running)
        return false;
    m_running = true;
    for (ui::CommandButton* b : commands())
        b->setEnabled(false);
    m_model->setEnabled(false);
    try {
        work();
    } catch (...) {
        m_running = false;
        for (ui::CommandButton* b : commands())
            b->setEnabled(true);
        m_model->setEnabled(true);
        setState(m_state);
        throw;
    }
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
    m_message->repaint();
    QCoreApplication::processEvents();
}

void PackageTakeOverWindow::appendLog(const QString& text)
{
    m_log->moveCursor(QTextCursor::End);
    m_log->insertPlainText(text);
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

void PackageTakeOverWindow::readPackage()
{
    runAlone([this] {
        const QString path = m_file->text();
        if (!FileExists(path)) {
            ui::MessageBox::show(QStringLiteral("Nu exista fisierul: ") + path, QStringLiteral("Mesaj"),
                                 ui::MessageBox::Icon::Error);
            return;
        }
        const QString kind = m_values.at(MS::ListFileKind - 1)->text();
        const QString structure = m_values.at(MS::ListStructure - 1)->text();
        const bool readable = kind == QLatin1String("EXCEL")
            || (kind == QLatin1String("TEXT")
                && (structure == QLatin1String("DELIMITATA") || structure == QLatin1String("FIXA")));
        if (readable) {
            try {
                const std::optional<takeover::ImportModel> model = MS::load(firmDatabase(), lookupText(m_model));
                if (!model)
                    throw db::DbError(QStringLiteral("Modelul de preluare nu exista."));
                const takeover::ReaderSettings settings = takeover::ReaderSettings::fromState(session());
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
        const bool found = m_headerRows && m_positionRows && m_headerRows->rowCount() > 0
            && m_positionRows->rowCount() > 0;
        if (!found) {
            m_headerRows.reset();
            m_positionRows.reset();
        }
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
    ui::guarded([&] { model = MS::load(firmDatabase(), lookupText(m_model)); });
    if (!model)
        return;
    std::optional<Decimal> rate;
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
    m_log->setPlainText(result.refusal.isEmpty() ? result.log.join(QStringLiteral("\r\n")) : result.refusal);
    m_exit->show();
    ui::MessageBox::show(takeover::packageDoneText(result), ui::MessageBox::programTitle());
}

// Closing waits for a run to end: the events a run lets through may ask for it.
void PackageTakeOverWindow::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    m_headerRows.reset();
    m_positionRows.reset();
    QWidget::closeEvent(event);
}

} // namespace tarvix
