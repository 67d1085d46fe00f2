/*
 * Builds the stock card window and runs its reading, display and printout. display() turns the
 * criteria into a filter, reads the entries, the outputs and the article's stock into locals, and
 * replaces the lists and figures on screen only when all three reads succeed. Each list is held
 * twice: m_entryList and m_outputList keep the rows as read, for the figures and print(), while
 * m_entries and m_outputs are the copies bound to the grids. The models point into those copies,
 * so release() has to detach them before the copies are replaced or freed.
 */
#include "Frm_Fisa_Magazie.h"

#include "entries/logic/EntryStock.h"
#include "entries/logic/StockPrintouts.h"
#include "StockCriteriaPanel.h"

#include "database/MakeUpdatableCopy.h"
#include "database/RecordSet.h"
#include "database/TypedTextError.h"
#include "reports/logic/ReportRequest.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/GridBinding.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ReadOnlyList.h"
#include "widgets/RecordSetModel.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowRegistry.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace tarvix {

namespace {

using ui::MessageBox;

const QString kArticleLabel = QStringLiteral("Cod MA/PF");

QLabel* cardLabel(const QString& text, QWidget* parent, int left, int top, int width, const QString& name = {})
{
    return ui::placeTwips(new QLabel(text, parent), name, left, top, width, 255);
}

// A right-aligned box for a figure that the code fills; the user can select and copy its text but
// not change it. The two colours are numbers for vbColor().
QLineEdit* figureBox(QWidget* parent, const QString& name, int left, int top, quint32 back, quint32 fore)
{
    auto* box = ui::placeTwips(new QLineEdit(parent), name, left, top, 1800, 315);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; }")
                           .arg(ui::vbColor(back).name(), ui::vbColor(fore).name()));
    return box;
}

// One column of a list: heading, width in twips, alignment, format.
struct CardColumn {
    const char* caption;
    // A width of 0 hides the column. Its item must still stand in the list, because items are
    // matched to fields by position.
    int width;
    Qt::Alignment alignment;
    const char* format;
};

// Item i describes field i of the entries' rows, so the order must follow that of the fields read.
// The third item has no caption and width 0: it holds the place of a field the user does not see,
// and without it "Doc. Nr" would head the wrong field.
const QList<CardColumn>& entryColumns()
{
    static const QList<CardColumn> columns{
        {"Cantitate", 1400, Qt::AlignRight, "##,##0.0000"},
        {"UM", 500, Qt::AlignHCenter, ""},
        {"", 0, Qt::AlignLeft, ""},
        {"Doc. Nr", 1000, Qt::AlignLeft, ""},
        {"Doc. Data", 1000, Qt::AlignLeft, "Short Date"},
        {"Poz", 400, Qt::AlignLeft, ""},
        {"DV. Nr", 1000, Qt::AlignLeft, ""},
        {"DV. Data", 1000, Qt::AlignLeft, "Short Date"},
        {"Art", 400, Qt::AlignLeft, ""},
        // The columns the card adds for the printout, headed by what they hold.
        {"Cantitate Ramasa", 1400, Qt::AlignRight, "##,##0.0000"},
        {"Magazie", 800, Qt::AlignLeft, ""},
        {"Fel marfa", 800, Qt::AlignLeft, ""},
        {"Denumire", 1800, Qt::AlignLeft, ""},
        {"Denumire straina", 1800, Qt::AlignLeft, ""},
    };
    return columns;
}

// Matched by position like entryColumns(), here against the fields of the outputs' rows.
const QList<CardColumn>& outputColumns()
{
    static const QList<CardColumn> columns{
        {"Cantitate", 1400, Qt::AlignRight, "##,##0.0000"},
        {"Deseuri", 800, Qt::AlignRight, "##,##0.0000"},
        {"UM", 500, Qt::AlignHCenter, ""},
        {"Iesire. Nr", 1000, Qt::AlignLeft, ""},
        {"Iesire. Data", 1000, Qt::AlignLeft, "Short Date"},
        {"Din Intrare", 1000, Qt::AlignLeft, ""},
        {"Data", 1000, Qt::AlignLeft, "Short Date"},
        {"PF Obtinut", 1200, Qt::AlignLeft, ""},
        {"Magazie", 800, Qt::AlignLeft, ""},
        {"Fel marfa", 800, Qt::AlignLeft, ""},
        {"Poz", 400, Qt::AlignLeft, ""},
    };
    return columns;
}

// Goes over the grid's fields, not over the described columns. A field past the end of the list
// keeps its own heading and width but is locked all the same: with the 14 items of entryColumns(),
// a field at index 14 would get the lock alone. Items without a field are not used.
void layOut(ui::DataGrid& grid, const QList<CardColumn>& columns)
{
    for (int i = 0; i < grid.fieldCount(); ++i) {
        ui::GridColumn setup = grid.column(i);
        setup.locked = true;
        if (i < columns.size()) {
            const CardColumn& c = columns[i];
            setup.caption = QLatin1String(c.caption);
            setup.widthTwips = c.width;
            setup.alignment = c.alignment;
            setup.format = QLatin1String(c.format);
            setup.hidden = c.width == 0;
        }
        grid.setColumn(i, setup);
    }
}

// The criteria: the text boxes on the right (top to bottom: Document_Data, Document_Numar,
// Document_Pozitia, DV_Data, DV_Numar, Art_DV) with the period under them, the lists on the left
// (Regim at the top, the article at the bottom).
stock::StockCriteriaLayout criteriaLayout()
{
    stock::StockCriteriaLayout layout;
    // Each pair is left and top in twips. The first six are the right-hand boxes and the other
    // seven the left-hand ones, both given from the bottom up in steps of 360: 2280, 1920 and so
    // on to 480 on the right. The period at 2640 is one more step below the right-hand boxes. The
    // order of the pairs ties each place to its criterion, so they cannot be sorted by position.
    layout.boxes = {{6300, 2280}, {6300, 1920}, {6300, 1560}, {6300, 1200}, {6300, 840},  {6300, 480}, {1980, 2640},
                    {1980, 2280}, {1980, 1920}, {1980, 1560}, {1980, 1200}, {1980, 840},  {1980, 480}};
    layout.period = {6300, 2640};
    layout.textWidth = 1500;
    layout.articleLabel = QStringLiteral("Cod MA / PF  *)");
    layout.articleColumnWidths = {1000, 3500, 3500};
    layout.limitToList = true;
    return layout;
}

} // namespace

Frm_Fisa_Magazie::Frm_Fisa_Magazie(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Fisa_Magazie"));
    setWindowTitle(QStringLiteral("Fisa de magazie MA / PF"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(11940), ui::twips(8880));

    m_article = cardLabel(QString(), this, 120, 60, 11700, QStringLiteral("Label1"));
    m_criteria = new stock::StockCriteriaPanel(criteriaLayout(), this);

    cardLabel(QStringLiteral("*)  -  Obligatoriu de completat"), this, 8400, 480, 3450);
    cardLabel(QStringLiteral(" - Toate datele se refera la intrari"), this, 8400, 780, 3450);
    auto* show = ui::placeTwips(new ui::CommandButton(QStringLiteral("Afiseaza Stoc"), this), QStringLiteral("CmdOK"),
                                8400, 1200, 1600, 495);
    connect(show, &QPushButton::clicked, this, [this] { display(); });
    auto* print = ui::placeTwips(new ui::CommandButton(QStringLiteral("Tipareste"), this), QStringLiteral("CmdPrint"),
                                 10080, 1200, 1600, 495);
    // this-> is needed because the local button is also called print and hides the method of that
    // name.
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
    // The colour numbers hold blue in the high byte and red in the low one: 0x0000FFFF is full
    // green and red, which gives yellow, and 0x00800000 is blue 128 alone.
    const quint32 yellow = 0x0000FFFF, blue = 0x00800000, lightYellow = 0x00C0FFFF, black = 0;
    // The two stocks and their captions yellow on blue, the two totals on light yellow.
    const QString yellowOnBlue = QStringLiteral("QLabel { background: %1; color: %2; }")
                                     .arg(ui::vbColor(blue).name(), ui::vbColor(yellow).name());
    cardLabel(QStringLiteral("Stoc Selectie"), this, 8400, 1900, 1500)->setStyleSheet(yellowOnBlue);
    m_selectionStock = figureBox(this, QStringLiteral("Txt_Stoc_Selectie"), 9960, 1840, blue, yellow);
    cardLabel(QStringLiteral("Stoc Total"), this, 8400, 2300, 1500)->setStyleSheet(yellowOnBlue);
    m_totalStock = figureBox(this, QStringLiteral("Txt_Stoc_Total"), 9960, 2240, blue, yellow);
    m_condition = cardLabel(QString(), this, 120, 3060, 11700, QStringLiteral("Txt_Conditie"));
    m_condition->setWordWrap(true);

    m_entryGrid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("Grid_Intrari"), 120, 3420, 5800, 4600);
    m_outputGrid = ui::placeTwips(new ui::DataGrid(this), QStringLiteral("Grid_Iesiri"), 6000, 3420, 5800, 4600);
    const QString onLightYellow = QStringLiteral("QLabel { background: %1; }").arg(ui::vbColor(lightYellow).name());
    auto* inCaption = cardLabel(QStringLiteral("Total Intrat :"), this, 2400, 8160, 1500);
    inCaption->setStyleSheet(onLightYellow);
    m_totalIn = figureBox(this, QStringLiteral("Txt_Total_Intrat"), 3960, 8100, lightYellow, black);
    auto* outCaption = cardLabel(QStringLiteral("Total Iesit :"), this, 8280, 8160, 1500);
    outCaption->setStyleSheet(onLightYellow);
    m_totalOut = figureBox(this, QStringLiteral("Txt_Total_Iesit"), 9840, 8100, lightYellow, black);
    const AppState& state = session();
    ui::GridColours colours = ui::GridColours::applicationDefault();
    colours.alternating = false;
    // Each list gets a single background instead of stripes: the entries take the application's
    // even-row colour, the outputs its odd-row colour, so the two are told apart. Both stay hidden
    // until display() has something to show in them.
    for (ui::DataGrid* grid : {m_entryGrid, m_outputGrid}) {
        ui::ReadOnlyList(*grid, ui::ListTyping::Ignored);
        grid->setHeadingsBold(true);
        colours.evenRowBack = colours.oddRowBack =
            grid == m_entryGrid ? ui::GridColours::applicationDefault().evenRowBack
                                : ui::GridColours::applicationDefault().oddRowBack;
        grid->setColours(colours);
        grid->hide();
    }
    m_entryModel = new ui::RecordSetModel(this);
    m_outputModel = new ui::RecordSetModel(this);
    const auto common = [] { return commonDatabase(); };
    ui::BindGridToRecordSet(*m_entryGrid, *m_entryModel, common);
    ui::BindGridToRecordSet(*m_outputGrid, *m_outputModel, common);

    // The lists take the extra room: both grow in height, the entries' list by half the width,
    // the outputs' list moves right by that half and grows by it; the totals follow.
    const ui::LayoutExtra half{state.LayoutExtraWidth / 2, state.LayoutExtraHeight};
    half.grow(m_entryGrid, Qt::Horizontal | Qt::Vertical);
    // The shift of the outputs' list equals the growth of the entries' list, so the gap between
    // them stays as placed: the entries end at 120 + 5800 = 5920 twips and the outputs begin at
    // 6000, which leaves 80 at any size.
    half.shift({m_outputGrid}, Qt::Horizontal);
    half.grow(m_outputGrid, Qt::Horizontal | Qt::Vertical);
    half.shift({inCaption, m_totalIn}, Qt::Vertical);
    half.shift({outCaption, m_totalOut}, Qt::Horizontal | Qt::Vertical);
    ui::LayoutExtra{state.LayoutExtraWidth, state.LayoutExtraHeight}.grow(this, Qt::Horizontal | Qt::Vertical);
    setWindowState(windowState() | Qt::WindowMaximized);
    m_criteria->fillLists(session());
}

Frm_Fisa_Magazie::~Frm_Fisa_Magazie()
{
    // The models are children of the window and outlive m_entries and m_outputs, so they must let
    // go of the copies before the members are destroyed.
    release();
}

QString Frm_Fisa_Magazie::articleCode() const
{
    return m_criteria->articleCode();
}

bool Frm_Fisa_Magazie::display()
{
    m_condition->clear();
    const QString article = articleCode();
    // CheckRequired() answers true when the value is missing, so true means stop; with
    // ShowRequiredMessage it has told the user by then.
    if (ui::CheckRequired(article, kArticleLabel, ui::ShowRequiredMessage))
        return false;
    ui::WaitCursor wait;
    const db::Database firm = firmDatabase();
    entries::TagFilter filter;
    // The filter has a try of its own because its errors concern what the user typed and carry
    // their own wording, while a failed read further down gets the general message about the card.
    try {
        filter = stock::stockCardFilter(firm.dialect(), m_criteria->criterionBoxes(), m_criteria->start(),
                                        m_criteria->end());
    } catch (const entries::CriterionError& e) {
        // The cursor is put back before the message opens; otherwise the user would have to answer
        // it under the busy cursor.
        wait.restore();
        MessageBox::show(entries::criterionRefusal(e), QStringLiteral("Mesaj"), MessageBox::Icon::Error);
        return false;
    } catch (const db::TypedTextError& e) {
        wait.restore();
        MessageBox::show(e.message(), QStringLiteral("Mesaj"), MessageBox::Icon::Error);
        return false;
    }
    m_condition->setText(filter.conditionWords);
    // The reads go into locals: if the third one throws, the member lists, the grids and the
    // figures still belong together from the previous display.
    stock::StockCardList entryList;
    stock::StockCardList outputList;
    Decimal total;
    try {
        entryList = stock::stockCardEntries(firm, filter.condition);
        outputList = stock::stockCardOutputs(firm, filter.condition);
        // This read takes only the article, not the filter, so "Stoc Total" stays the same
        // whatever further criteria narrow the two lists.
        total = stock::articleStock(firm, article);
    } catch (const std::exception& e) {
        wait.restore();
        ui::showError(e, QStringLiteral("Fisa de magazie nu a putut fi citita.\r\n"), this);
        return false;
    }
    // From here on the old display is replaced. The models let go of the old copies first, and a
    // list that is not shown this time is left with an empty model.
    release();
    m_entryList = entryList;
    m_outputList = outputList;
    // The line is made from the new entries, so it has to follow the assignment of m_entryList.
    m_article->setText(stock::stockCardArticleLine(article, m_entryList));
    showList(m_entryGrid, m_entryModel, m_entries, m_entryList, true);
    showList(m_outputGrid, m_outputModel, m_outputs, m_outputList, false);
    // Worked out from the rows as read, not from the copies in the grids, with the article's whole
    // stock passed in beside them.
    const stock::StockCardFigures figures = stock::stockCardFigures(m_entryList, m_outputList, total);
    m_selectionStock->setText(stock::stockCardFigureText(figures.selection));
    m_totalIn->setText(stock::stockCardFigureText(figures.in));
    m_totalOut->setText(stock::stockCardFigureText(figures.out));
    m_totalStock->setText(stock::stockCardFigureText(figures.total));
    // A hidden grid gets no focus, so with no entry list to show the focus stays where it was.
    if (m_entryGrid->isVisible())
        m_entryGrid->setFocus();
    return true;
}

// Relies on release() having run. For a list that is not to be shown it only hides the grid, and
// model and copy are already empty. Otherwise shown, which is a reference to m_entries or
// m_outputs, takes ownership of the new copy; had the model not been detached, this assignment
// would free the rows it still points to.
void Frm_Fisa_Magazie::showList(ui::DataGrid* grid, ui::RecordSetModel* model, std::unique_ptr<db::RecordSet>& shown,
                                const stock::StockCardList& list, bool entries)
{
    if (!list.shown()) {
        grid->hide();
        return;
    }
    // The grid gets a copy of its own, so the rows kept for print() are not the ones bound to a
    // control.
    shown = db::MakeUpdatableCopy(*list.rows);
    model->setRecordSet(shown.get());
    // The layout comes after the record set is attached, since it works on the fields the grid has
    // at that moment.
    layOut(*grid, entries ? entryColumns() : outputColumns());
    grid->show();
}

void Frm_Fisa_Magazie::print()
{
    if (ui::CheckRequired(articleCode(), kArticleLabel, ui::ShowRequiredMessage))
        return;
    ui::WaitCursor wait;
    // The box of the selection's stock serves as the mark that a card has been displayed, because
    // display() fills it only after all its reads have succeeded. No message is wanted for this
    // test, hence NoRequiredMessage.
    if (ui::CheckRequired(m_selectionStock->text(), QString(), ui::NoRequiredMessage)) {
        // display() brings its own wait cursor and may open messages, so this one is put back
        // first. When it returns false the user has been told why, and no printout is opened.
        wait.restore();
        if (!display())
            return;
    }
    // The line, the figures and the condition are taken as text from the controls, so the paper
    // carries the same formatting as the screen.
    entries::StockCardSnapshot card;
    card.articleCode = articleCode();
    card.articleLine = m_article->text();
    card.totalStock = m_totalStock->text();
    card.selectionStock = m_selectionStock->text();
    card.condition = m_condition->text();
    // The printout follows the screen: a list whose grid is hidden is passed as null.
    card.entries = m_entryList.shown() ? m_entryList.rows : nullptr;
    card.outputs = m_outputList.shown() ? m_outputList.rows : nullptr;
    reports::ReportPayload payload;
    payload.detail = card;
    ui::WindowRegistry::instance().open(reports::ReportRequest::builtIn(QStringLiteral("FISA_MAGAZIE"), payload));
}

void Frm_Fisa_Magazie::release()
{
    // Each model is detached before its copy is freed. The lists as read, m_entryList and
    // m_outputList, are left alone.
    m_entryModel->setRecordSet(nullptr);
    m_entries.reset();
    m_outputModel->setRecordSet(nullptr);
    m_outputs.reset();
}

void Frm_Fisa_Magazie::closeEvent(QCloseEvent* event)
{
    // The copies are given up at once, since the window itself is deleted only later; the
    // destructor's call then has nothing left to free.
    release();
    event->accept();
}

} // namespace tarvix
