/*
 * Lets the user choose an import model and a source file, reads the file into a buffer shown in a
 * grid, and hands that buffer to the entry or the delivery window. apply fills the model list,
 * readFile builds the buffer, showBuffer displays it and takeOver passes it on. m_buffer owns the
 * record set while the grid model and the opened window work on plain pointers to it, so the grid
 * model is detached before the buffer is dropped. The first hidden value box holds the destination
 * that takeOver goes by.
 */
#include "Frm_Preluare_Tampon.h"
#include "ModelSourceBoxes.h"

#include "takeover/logic/ImportModelStore.h"
#include "takeover/logic/SourceReader.h"
#include "takeover/logic/TakeOverWindowRequests.h"

#include "core/FileHelpers.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>

namespace tarvix {

namespace {

namespace MS = takeover::ImportModelStore;

} // namespace

Frm_Preluare_Tampon::Frm_Preluare_Tampon(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Preluare_Tampon"));
    setWindowTitle(QStringLiteral("Preluare Date Externe"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(12000), ui::twips(8000));
    ui::placeTwips(new QLabel(QStringLiteral("Mod preluare :"), this), QStringLiteral("Label1"), 120, 165, 1500, 255);
    m_model = ui::placeTwips(new ui::LookupCombo(this), QStringLiteral("TDBSelectieModPreluare"), 1680, 120, 3000, 315);
    m_model->setLimitToList(true);
    ui::placeTwips(new QLabel(QStringLiteral("Fisierul sursa :"), this), QStringLiteral("Label2"), 120, 525, 1500, 255);
    m_file = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_Fisier"), 1680, 480, 6000, 315);
    auto* browseButton = ui::placeTwips(new ui::CommandButton(QStringLiteral(">>>"), this),
                                        QStringLiteral("Cmd_Browse"), 7740, 480, 495, 315);
    browseButton->setToolTip(QStringLiteral("Rasfoire Fisiere"));
    m_sheetLabel =
        ui::placeTwips(new QLabel(QStringLiteral("Foaie de calcul :"), this), QStringLiteral("Label3"), 120, 885, 1500, 255);
    m_sheet = ui::placeTwips(new QLineEdit(QStringLiteral("Sheet1"), this), QStringLiteral("Txt_Sheet"), 1680, 840, 3000, 315);
    m_sheetLabel->hide();
    m_sheet->hide();
    auto* readButton = ui::placeTwips(new ui::CommandButton(QStringLiteral("Citeste Date"), this),
                                      QStringLiteral("CmdCiteste"), 8400, 120, 1500, 375);
    m_takeOver = ui::placeTwips(new ui::CommandButton(QStringLiteral("Preluare Date"), this),
                                QStringLiteral("CmdPreluare"), 8400, 600, 1500, 375);
    m_takeOver->hide();
    // Which encoding the text file was read in, so that a garbled letter can be told apart.
    m_encoding = ui::placeTwips(new QLabel(this), QStringLiteral("LblCodificare"), 4800, 885, 6900, 255);
    m_encoding->hide();
    // Position counts here: box i sits at index i - 1, and takeOver reads the destination from
    // index 0, which is Col1. Object names are case sensitive, so the fifth box is found only as
    // "col5".
    for (int i = 1; i <= 10; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(i == 5 ? QStringLiteral("col5") : QStringLiteral("Col%1").arg(i));
        box->hide();
        m_values << box;
    }
    m_grid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("GridSursa"), 120, 1320, 11700, 6400);
    m_gridModel = new ui::RecordSetModel(this);
    ui::BindGridToRecordSet(*m_grid, *m_gridModel, [] { return commonDatabase(); });
    m_grid->setAllowUpdate(true);
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    m_grid->setEnterMovesToNextCell(true);
    m_grid->hide();
    // Both signals lead to the same slot, so one choice may run modelChosen twice; it has to stay
    // harmless when repeated.
    connect(m_model, &ui::LookupCombo::textAccepted, this, &Frm_Preluare_Tampon::modelChosen);
    connect(m_model, &ui::LookupCombo::valueChanged, this, &Frm_Preluare_Tampon::modelChosen);
    connect(browseButton, &ui::CommandButton::clicked, this, &Frm_Preluare_Tampon::browse);
    connect(readButton, &ui::CommandButton::clicked, this, &Frm_Preluare_Tampon::readFile);
    connect(m_takeOver, &ui::CommandButton::clicked, this, &Frm_Preluare_Tampon::takeOver);
    // The maximized flag is added to the present state; the size set above is what the window
    // returns to when restored.
    setWindowState(windowState() | Qt::WindowMaximized);
}

Frm_Preluare_Tampon::~Frm_Preluare_Tampon()
{
    // m_buffer is destroyed right after this body, but the grid model, a child of the window, only
    // later by the base class. Without the detaching, the model would point to a freed record set
    // in between.
    m_gridModel->setRecordSet(nullptr);
}

void Frm_Preluare_Tampon::apply(const Request& request)
{
    // An empty destination offers the models of all destinations.
    const takeover::ModelSelection selection = request.destination.isEmpty()
        ? takeover::ModelSelection::all()
        : takeover::ModelSelection::ofDestination(request.destination);
    db::ResultSet rows;
    // If the query fails, rows stays empty and the list opens without models.
    ui::guarded([&] { rows = MS::modelList(firmDatabase(), selection); });
    m_model->setRows(rows);
    // The columns from ListFileKind on are hidden but stay in the rows, because browse reads the
    // extension, database format and file kind of the chosen model from them. Only the name and
    // destination columns get headings and widths.
    QSet<int> hidden;
    for (int column = MS::ListFileKind; column < MS::ListColumnCount; ++column)
        hidden << column;
    m_model->setColumns({QStringLiteral("Nume"), QStringLiteral("Destinatia")}, {1500, 3300}, hidden);
    m_model->setValue(QVariant());
}

// With nothing chosen the name is empty. readFile and takeOver pass it to MS::load and go on only
// if that yields a model.
QString Frm_Preluare_Tampon::modelName() const
{
    const QVariant value = m_model->value();
    return value.isNull() ? QString() : value.toString();
}

void Frm_Preluare_Tampon::modelChosen()
{
    // The helper is put together over this window's own boxes for the one call, so nothing is kept
    // in it between calls.
    takeover::ModelSourceBoxes{m_values, m_file, m_sheet, m_sheetLabel}.modelChosen(*m_model);
}

void Frm_Preluare_Tampon::browse()
{
    takeover::ModelSourceBoxes{m_values, m_file, m_sheet, m_sheetLabel}.browse(
        this, m_model->valueField(MS::ListExtension).toString(), m_model->valueField(MS::ListDatabaseFormat).toString(),
        m_model->valueField(MS::ListFileKind).toString());
}

// Reads the file by the chosen model into a new buffer; a file that cannot be read leaves an
// empty buffer and says why.
void Frm_Preluare_Tampon::readFile()
{
    const QString path = m_file->text();
    if (!FileExists(path)) {
        ui::MessageBox::show(QStringLiteral("Nu exista fisierul: ") + path, QStringLiteral("Mesaj"),
                             ui::MessageBox::Icon::Error);
        return;
    }
    // The model lets go of the old record set before reset frees it. From here on a failure leaves
    // no buffer, so the take-over button and the encoding label of the previous read are hidden as
    // well.
    m_gridModel->setRecordSet(nullptr);
    m_buffer.reset();
    m_takeOver->hide();
    m_encoding->hide();
    std::optional<takeover::ImportModel> model;
    try {
        // The model is loaded anew at each read, so the reading follows its stored state and not
        // the row listed when the window opened.
        model = MS::load(firmDatabase(), modelName());
        if (model) {
            const takeover::ReaderSettings settings = takeover::ReaderSettings::fromState(session());
            std::optional<TextEncoding> encoding;
            m_buffer = takeover::readSource(*model, path, m_sheet->text(), settings, &encoding);
            // The label appears only when the reader reports an encoding; otherwise it stays
            // hidden.
            if (encoding) {
                m_encoding->setText(QStringLiteral("Text citit ca ") + settings.codePage.encodingName(*encoding));
                m_encoding->show();
            }
        }
    } catch (const std::exception& e) {
        ui::showError(e);
    }
    // This also runs after an error or without a model: m_buffer is then null and showBuffer hides
    // the grid.
    showBuffer(model && model->Tip_Fisier == QLatin1String("TEXT"));
}

void Frm_Preluare_Tampon::showBuffer(bool textReading)
{
    if (!m_buffer) {
        m_grid->hide();
        return;
    }
    // The grid model gets a plain pointer; ownership stays with m_buffer.
    m_gridModel->setRecordSet(m_buffer.get());
    m_grid->setSourceModel(m_gridModel);
    if (textReading)
        m_readOnly = true;
    m_grid->setAllowUpdate(!m_readOnly);
    m_grid->setAllowAddNew(false);
    m_grid->setAllowDelete(false);
    m_grid->setHeadingsBold(true);
    m_grid->show();
    // A file that gave no rows still shows its grid, but there is nothing to hand over and the
    // button stays hidden.
    m_takeOver->setVisible(m_buffer->rowCount() > 0);
}

// The model's destination (its first value box) names the window: an import entry or a delivery;
// any other destination hands nothing over. The window opens modal over this screen, which
// keeps its buffer, grid and choices for another hand-over.
QWidget* Frm_Preluare_Tampon::takeOver()
{
    if (!m_buffer || m_buffer->rowCount() == 0)
        return nullptr;
    // The text is compared in capitals, so "Import" counts as "IMPORT".
    const QString destination = m_values.at(0)->text().toUpper();
    if (destination != QLatin1String("IMPORT") && destination != QLatin1String("LIVRARE"))
        return nullptr;
    std::optional<takeover::ImportModel> model;
    // Two outcomes end here: an error while loading, for which guarded gives false, and a name for
    // which no model comes back.
    if (!ui::guarded([&] { model = MS::load(firmDatabase(), modelName()); }) || !model)
        return nullptr;
    ui::WindowRegistry& windows = ui::WindowRegistry::instance();
    // The type of the request picks the window. Both requests carry a plain pointer to the buffer,
    // so it must not be replaced while the opened window still uses it; the modality set below
    // keeps the user from starting another read meanwhile.
    QWidget* window = destination == QLatin1String("IMPORT")
        ? windows.load(EntryTakeOverRequest{*model, m_buffer.get()})
        : windows.load(DeliveryTakeOverRequest{*model, m_buffer.get()});
    if (window) {
        // Qt applies a changed modality only to a window that is not yet visible, so it is set
        // before show.
        window->setWindowModality(Qt::ApplicationModal);
        window->show();
    }
    return window;
}

} // namespace tarvix
