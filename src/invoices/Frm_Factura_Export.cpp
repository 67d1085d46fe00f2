/*
 * Edits the header of one export invoice in a window built from a table of controls, and leads
 * from there to the invoice's lines. build turns each row of kControls into a widget, files it by
 * name and binds it to a header column; apply then opens the record, fills the lists and loads the
 * values. The commands work on the boxes, and store carries these into the shared m_header and on
 * to the database, after which the record's key opens the lines or the take-over window. Closing
 * stores once more. Multi-line boxes hold bare line feeds while the stored texts use carriage
 * return plus line feed, so text is converted on its way in and out.
 */
#include "Frm_Factura_Export.h"

#include "invoices/logic/DeclarationOfOrigin.h"
#include "invoices/logic/ExportInvoiceRecords.h"
#include "invoices/logic/InvoiceDvotList.h"
#include "invoices/logic/InvoiceHeader.h"

#include "core/DisplayFormat.h"
#include "database/DbError.h"
#include "database/RecordSet.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/CommandButton.h"
#include "widgets/EnterMovesFocus.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ShowError.h"
#include "widgets/VbColor.h"
#include "widgets/WindowRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tarvix {

namespace {

using ui::MessageBox;
using Kind = ui::FormValue;

// Picks the widget build creates: one-line edit, multi-line edit, lookup combo or check box. The
// first three go into maps by name, but Flag goes into the single member m_payment, so the table
// can hold one Flag row.
enum class Shape { Line, Lines, Code, Flag };

// One bound control of the header: its name, shape, column, how its value reads, where it
// stands, and its label (none when labelWidth is 0).
struct HeaderControl {
    // Serves as object name, as key in the widget maps, in kFocusOrder and in saved models. After
    // a renaming, models written earlier no longer reach the control, because applyModel passes
    // over names it does not find.
    const char* name;
    Shape shape;
    // Must be spelled exactly as in invoiceHeaderFields(), where build looks up its index.
    const char* field;
    Kind kind;
    // In twips, 1440 to the inch.
    int left, top, width, height;
    const char* label;
    int labelLeft, labelTop, labelWidth;
};

// Distance between rows of the left column. CMB_FelExp, the third box, stands at 480 + 2 * 360 =
// 1200; with boxes 300 high, 60 twips stay free between rows.
constexpr int kRow = 360;
constexpr int kBox = 300;
constexpr int kLabel = 240;
// For TXT_InfoLivrare the label starts at 2820 and ends at 2820 + 240 = 3060, and the box starts
// at 2820 + 255 = 3075, which leaves 15 twips between them.
constexpr int kUnder = 255; // a box under its label

// The row order is the order in which widgets are created and in which currentModel writes its
// entries; the Tab order comes from kFocusOrder instead. A row with a null label needs an entry in
// ownLabel, unless it is the check box, which carries its own text.
const HeaderControl kControls[] = {
    {"CHK_Incasare", Shape::Flag, "SeIncaseaza", Kind::Flag, 120, 120, 2400, kBox, nullptr, 0, 0, 0},
    {"TXT_DocumentNumar", Shape::Line, "Document_Numar", Kind::Text, 1260, 480, 1800, kBox, "Numar :", 120, 480, 1100},
    {"TXT_DocumentData", Shape::Line, "Document_Data", Kind::Date, 1260, 480 + kRow, 1800, kBox, "Data :", 120,
     480 + kRow, 1100},
    {"CMB_FelExp", Shape::Code, "Fel_Op", Kind::Code, 1260, 480 + 2 * kRow, 1800, kBox, "Fel Exp :", 120,
     480 + 2 * kRow, 1100},
    {"CMB_Regim", Shape::Code, "Regim", Kind::Code, 1260, 480 + 3 * kRow, 1800, kBox, "Regim :", 120, 480 + 3 * kRow,
     1100},
    {"CMB_Moneda", Shape::Code, "Moneda", Kind::Code, 1260, 480 + 4 * kRow, 1800, kBox, "Moneda:", 120, 480 + 4 * kRow,
     1100},
    {"TXT_Curs", Shape::Line, "Curs_Schimb", Kind::Number, 1260, 480 + 5 * kRow, 1800, kBox, "Curs :", 120,
     480 + 5 * kRow, 1100},
    {"TXT_DVNumar", Shape::Line, "Nr_DVE", Kind::Text, 1260, 480 + 6 * kRow, 1800, kBox, "DVE Nr :", 120,
     480 + 6 * kRow, 1100},
    {"TXT_DVData", Shape::Line, "Data_DVE", Kind::Date, 1260, 480 + 7 * kRow, 1800, kBox, "DVE Data :", 120,
     480 + 7 * kRow, 1100},
    {"TXT_Nume", Shape::Line, "Nume", Kind::Text, 1260, 480 + 8 * kRow, 1800, kBox, "Nume :", 120, 480 + 8 * kRow, 1100},
    {"TXT_Functie", Shape::Line, "Functie", Kind::Text, 1260, 480 + 9 * kRow, 1800, kBox, "Functie :", 120,
     480 + 9 * kRow, 1100},
    {"CMB_Tip_Marfa", Shape::Code, "Tip_Factura", Kind::Code, 1260, 480 + 10 * kRow, 1800, kBox, "Tip Marfa :", 120,
     480 + 10 * kRow, 1100},
    // The seller, consignee and buyer blocks across the top.
    {"TXT_Vanzator", Shape::Lines, "Vanzator", Kind::Lines, 3300, 480, 3800, 1440, "  Expeditor /  Vanzator", 3300, 120,
     2400},
    {"TXT_CF", Shape::Line, "VAT_No_Vanzator", Kind::Text, 4200, 1980, 2900, kBox, "Cod TVA", 3300, 1980, 850},
    {"CMB_CodDestinatar", Shape::Code, "Cod_Destinatar", Kind::Code, 8700, 120, 1700, kBox, " Destinatar", 7300, 120,
     1350},
    {"TXT_Destinatar", Shape::Lines, "Destinatar", Kind::Lines, 7300, 480, 3800, 1440, nullptr, 0, 0, 0},
    {"TXT_VAT_Destinatar", Shape::Line, "VAT_No_Destinatar", Kind::Text, 8200, 1980, 2900, kBox, "Cod TVA", 7300, 1980,
     850},
    {"CMB_CodCumparator", Shape::Code, "Cod_Cumparator", Kind::Code, 12700, 120, 1700, kBox, " Cumparator", 11300, 120,
     1350},
    {"TXT_Cumparator", Shape::Lines, "Cumparator", Kind::Lines, 11300, 480, 3800, 1440, nullptr, 0, 0, 0},
    {"TXT_VAT_Cumparator", Shape::Line, "VAT_No_Cumparator", Kind::Text, 12200, 1980, 2900, kBox, "Cod TVA", 11300, 1980,
     850},
    // The delivery term and the information boxes, each box under its label.
    {"CMB_CondLivrare", Shape::Code, "Cond_Livrare", Kind::Code, 6300, 2460, 1200, kBox,
     "Conditie livrare (Incoterms)", 3300, 2460, 2950},
    {"TXT_CondLivrareLoc", Shape::Line, "Loc_Livrare", Kind::Text, 7600, 2460, 3500, kBox, nullptr, 0, 0, 0},
    {"TXT_InfoLivrare", Shape::Lines, "Info_Livrare", Kind::Lines, 3300, 2820 + kUnder, 3800, 780,
     "Conditii Livrare - Informatii", 3300, 2820, 3800},
    {"TXT_DocTransport", Shape::Line, "Numar_Doc_Transport", Kind::Text, 8150, 2820, 1200, kBox, "Doc.Nr.", 7300, 2820,
     820},
    {"TXT_AutoNr", Shape::Line, "AutoNumar", Kind::Text, 10150, 2820, 950, kBox, "AUTO:", 9420, 2820, 700},
    {"TXT_InfoTransport", Shape::Lines, "Info_Transport", Kind::Lines, 7300, 3180 + kUnder, 3800, 420,
     "Mod Transport - Informatii", 7300, 3180, 3800},
    {"TXT_InfoAmbalare", Shape::Lines, "Info_Ambalare", Kind::Lines, 11300, 2820 + kUnder, 3800, 780,
     "Mod Ambalare - Informatii", 11300, 2820, 3800},
    {"TXT_InfoPlata", Shape::Lines, "Info_Plata", Kind::Lines, 3300, 3960 + kUnder, 3800, 780,
     "Modalitate Plata - Informatii", 3300, 3960, 3800},
    {"TXT_InfoComanda", Shape::Lines, "Info_Comanda", Kind::Lines, 7300, 3960 + kUnder, 3800, 780,
     "Comanda - Informatii", 7300, 3960, 3800},
    // The comments, then the amounts added and subtracted.
    {"TXT_AlteComentarii", Shape::Lines, "Alte_Comentarii", Kind::Lines, 120, 5100 + kUnder, 7000, 1500,
     "Alte comentarii / explicatii", 120, 5100, 4000},
    {"TXT_DescSuma_1", Shape::Line, "Adauga_desc_1", Kind::Text, 7300, 5100 + kUnder, 5800, kBox,
     "SUME care se adauga - MOTIV", 7300, 5100, 4000},
    {"TXT_Suma_1", Shape::Line, "Adauga_valoare_1", Kind::Number, 13200, 5100 + kUnder, 1900, kBox, "SUMA", 13200, 5100,
     1900},
    {"TXT_DescSuma_2", Shape::Line, "Adauga_desc_2", Kind::Text, 7300, 5100 + kUnder + kRow, 5800, kBox, nullptr, 0, 0,
     0},
    {"TXT_Suma_2", Shape::Line, "Adauga_valoare_2", Kind::Number, 13200, 5100 + kUnder + kRow, 1900, kBox, nullptr, 0, 0,
     0},
    {"TXT_DescSuma_3", Shape::Line, "Adauga_desc_3", Kind::Text, 7300, 5100 + kUnder + 2 * kRow, 5800, kBox, nullptr, 0,
     0, 0},
    {"TXT_Suma_3", Shape::Line, "Adauga_valoare_3", Kind::Number, 13200, 5100 + kUnder + 2 * kRow, 1900, kBox, nullptr, 0,
     0, 0},
    {"TXT_DescSuma_4", Shape::Line, "Scade_desc", Kind::Text, 7300, 6435 + kUnder, 5800, kBox,
     "SUME care se scad - MOTIV", 7300, 6435, 4000},
    {"TXT_Suma_4", Shape::Line, "Scade_valoare", Kind::Number, 13200, 6435 + kUnder, 1900, kBox, "SUMA", 13200, 6435,
     1900},
    {"TXT_Text_Standard", Shape::Lines, "Text_Standard", Kind::Lines, 120, 8100 + kUnder, 14980, 1100,
     "Text Standard Factura", 120, 8100, 4000},
};

// How messages name a box that has no label of its own: after the label it stands under.
QString ownLabel(const QString& name)
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("TXT_Destinatar"), QStringLiteral("Destinatar (nume si adresa)")},
        {QStringLiteral("TXT_Cumparator"), QStringLiteral("Cumparator (nume si adresa)")},
        {QStringLiteral("TXT_CondLivrareLoc"), QStringLiteral("Conditie livrare (Incoterms) - loc")},
        {QStringLiteral("TXT_DescSuma_2"), QStringLiteral("SUME care se adauga - MOTIV (rand 2)")},
        {QStringLiteral("TXT_Suma_2"), QStringLiteral("SUMA (rand 2)")},
        {QStringLiteral("TXT_DescSuma_3"), QStringLiteral("SUME care se adauga - MOTIV (rand 3)")},
        {QStringLiteral("TXT_Suma_3"), QStringLiteral("SUMA (rand 3)")},
    };
    // An unknown name gives an empty string, which build takes as having no name to set.
    return labels.value(name);
}

// The focus order of the window; Tab from the last goes back to the first.
const char* const kFocusOrder[] = {
    "CHK_Incasare",      "TXT_DocumentNumar",  "TXT_DocumentData", "CMB_FelExp",         "CMB_Regim",
    "CMB_Moneda",        "TXT_Curs",           "TXT_DVNumar",      "TXT_DVData",         "TXT_Nume",
    "TXT_Functie",       "CMB_Tip_Marfa",      "TXT_Vanzator",     "CMB_CodDestinatar",  "TXT_Destinatar",
    "CMB_CodCumparator", "TXT_Cumparator",     "CMB_CondLivrare",  "TXT_CondLivrareLoc", "TXT_InfoLivrare",
    "TXT_DocTransport",  "TXT_AutoNr",         "TXT_InfoTransport", "TXT_InfoAmbalare",  "TXT_InfoPlata",
    "TXT_InfoComanda",   "TXT_AlteComentarii", "TXT_DescSuma_1",   "TXT_Suma_1",         "TXT_DescSuma_2",
    "TXT_Suma_2",        "TXT_DescSuma_3",     "TXT_Suma_3",       "TXT_DescSuma_4",     "TXT_Suma_4",
    "TXT_CF",            "CmdUpdate",          "CmdPreluare",      "SaveModel",          "CmdUpdate1",
    "CmdListaDVOT",      "CmdDecOrig",         "ComboLimba",       "TXT_VAT_Destinatar", "TXT_VAT_Cumparator",
    "TXT_Text_Standard",
};

// The controls outside the focus marking: the seller's VAT number, the two VAT boxes and the
// standard text.
bool markedByFocus(const QString& name)
{
    // build asks this twice: for the controls whose focus it watches, and for the one-line boxes
    // in which Enter moves on. The three VAT boxes are therefore left out of both.
    return name != QLatin1String("TXT_CF") && name != QLatin1String("TXT_VAT_Destinatar")
        && name != QLatin1String("TXT_VAT_Cumparator") && name != QLatin1String("TXT_Text_Standard");
}

constexpr quint32 kFocusBack = 0x00FFFFC0;

// Puts the database's native code on the first line and the readable text on the second. For an
// exception that is not a DbError the code is empty, so the first line ends after the colon.
QString storeFailureText(const std::exception& e)
{
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    return QStringLiteral("Eroare : ") + (dbError ? dbError->nativeCode() : QString()) + QStringLiteral("\r\n")
        + ui::errorText(e);
}

} // namespace

Frm_Factura_Export::Frm_Factura_Export(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Factura_Export"));
    setWindowTitle(QStringLiteral("Facturi Export"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(15300), ui::twips(9700));
    // The controls exist and are bound from here on, but there is no record until apply opens one.
    build();
}

Frm_Factura_Export::~Frm_Factura_Export() = default;

// The order inside matters. The table loop fills the widget maps, and the partner columns, the
// signal connections and the Enter list all look their widgets up there; setFocusOrder comes last
// because it also needs the buttons and the language box.
void Frm_Factura_Export::build()
{
    QFont bold = font();
    bold.setBold(true);
    for (const HeaderControl& c : kControls) {
        const QString name = QString::fromLatin1(c.name);
        QLabel* label = nullptr;
        if (c.label && c.labelWidth > 0) {
            // The prefix keeps the label's object name apart from its box's, as requiredFilled
            // finds the box by that name among all child widgets.
            label = ui::placeTwips(new QLabel(QString::fromLatin1(c.label), this), QStringLiteral("Lbl_") + name,
                                         c.labelLeft, c.labelTop, c.labelWidth, kLabel);
            label->setFont(bold);
        }
        QWidget* widget = nullptr;
        switch (c.shape) {
        case Shape::Line: {
            auto* box = ui::placeTwips(new QLineEdit(this), name, c.left, c.top, c.width, c.height);
            m_lines.insert(name, box);
            widget = box;
            break;
        }
        case Shape::Lines: {
            auto* box = ui::placeTwips(new QPlainTextEdit(this), name, c.left, c.top, c.width, c.height);
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Tab types a tab character in these boxes instead of moving the focus.
            box->setTabChangesFocus(false);
            m_texts.insert(name, box);
            widget = box;
            break;
        }
        case Shape::Code: {
            auto* combo = ui::placeTwips(new ui::LookupCombo(this), name, c.left, c.top, c.width, c.height);
            combo->setColumns({QStringLiteral("Cod"), QStringLiteral("Denumire")}, {1000, 3500});
            m_combos.insert(name, combo);
            widget = combo;
            break;
        }
        case Shape::Flag:
            m_payment = ui::placeTwips(new QCheckBox(QStringLiteral("<--- Se incaseaza"), this), name, c.left, c.top,
                                       c.width, c.height);
            m_payment->setFont(bold);
            widget = m_payment;
            break;
        }
        // The caption has to be attached before the binding is made below, because the binding is
        // given the result of fieldLabel(widget) at that moment.
        if (label)
            label->setBuddy(widget);
        else if (const QString own = ownLabel(name); !own.isEmpty())
            ui::setFieldLabel(widget, own);
        // Gives -1 when the table names a column that the header does not have.
        const int column = invoices::invoiceHeaderFields().indexOf(QString::fromLatin1(c.field));
        ui::RecordFormBinding::Field& field = m_form.add(widget, column, c.kind, ui::fieldLabel(widget));
        if (name == QLatin1String("TXT_Curs"))
            field.notPositive = QStringLiteral("Cursul de schimb trebuie sa fie mai mare decat 0");
        if (markedByFocus(name)) {
            // The stored value tells eventFilter how to undo the marking: true, for the check box,
            // clears its style sheet, and false puts the background back to white.
            m_marked.insert(widget, c.shape == Shape::Flag);
            widget->installEventFilter(this);
        }
    }
    // The partner list holds the block's columns besides the code and the name.
    for (const char* name : {"CMB_CodDestinatar", "CMB_CodCumparator"})
        m_combos.value(QString::fromLatin1(name))
            ->setColumns({QStringLiteral("Cod"), QStringLiteral("Denumire"), {}, {}, {}, {}, {}, {}, {}, {}},
                         {1000, 3500}, {2, 3, 4, 5, 6, 7, 8, 9});

    // Stands outside kControls because it has no header column, so it is neither loaded nor stored
    // with the invoice; currentModel adds its entry separately.
    m_saveModel = ui::placeTwips(new QCheckBox(QStringLiteral("Salveaza modelul facturii"), this),
                                 QStringLiteral("SaveModel"), 120, 7170, 2700, kBox);
    const auto button = [this](const QString& text, const QString& name, int left, int top, int width) {
        auto* b = ui::placeTwips(new ui::CommandButton(text, this), name, left, top, width, 435);
        b->setPlain(0x00FFFFC0);
        return b;
    };
    m_linesButton = button(QStringLiteral("Introducere Marfuri - MANUAL"), QStringLiteral("CmdUpdate"), 2900, 7100, 2800);
    m_takeOverButton =
        button(QStringLiteral("Preluare date din livrari - iesiri"), QStringLiteral("CmdPreluare"), 5800, 7100, 3100);
    auto* keep = button(QStringLiteral("Retine Modificari"), QStringLiteral("CmdUpdate1"), 9000, 7100, 1900);
    auto* declarationList =
        button(QStringLiteral("Lista  DVOT-uri"), QStringLiteral("CmdListaDVOT"), 11000, 7100, 1700);
    m_languages = ui::placeTwips(new QComboBox(this), QStringLiteral("ComboLimba"), 12900, 7100, 2200, kBox);
    auto* origin = button(QStringLiteral("Declaratie Origine"), QStringLiteral("CmdDecOrig"), 12900, 7520, 2200);
    connect(m_linesButton, &QPushButton::clicked, this, &Frm_Factura_Export::enterLinesManually);
    connect(m_takeOverButton, &QPushButton::clicked, this, &Frm_Factura_Export::takeOverLines);
    connect(keep, &QPushButton::clicked, this, &Frm_Factura_Export::keepChanges);
    connect(declarationList, &QPushButton::clicked, this, &Frm_Factura_Export::appendDeclarationList);
    connect(origin, &QPushButton::clicked, this, &Frm_Factura_Export::appendDeclarationOfOrigin);

    // Leaving a party's code fills its block and VAT number.
    connect(m_combos.value(QStringLiteral("CMB_CodCumparator")), &ui::LookupCombo::textAccepted, this, [this] {
        partnerLeft(m_combos.value(QStringLiteral("CMB_CodCumparator")), m_texts.value(QStringLiteral("TXT_Cumparator")),
                    m_lines.value(QStringLiteral("TXT_VAT_Cumparator")));
    });
    connect(m_combos.value(QStringLiteral("CMB_CodDestinatar")), &ui::LookupCombo::textAccepted, this, [this] {
        partnerLeft(m_combos.value(QStringLiteral("CMB_CodDestinatar")), m_texts.value(QStringLiteral("TXT_Destinatar")),
                    m_lines.value(QStringLiteral("TXT_VAT_Destinatar")));
    });

    // Multi-line boxes are kept out of this list, so that Enter still starts a new line in them.
    QList<QWidget*> enterMoves;
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it)
        if (markedByFocus(it.key()))
            enterMoves << it.value();
    for (ui::LookupCombo* combo : std::as_const(m_combos))
        enterMoves << combo;
    enterMoves << m_payment;
    ui::EnterMovesFocus(this, enterMoves);
    setFocusOrder();
}

void Frm_Factura_Export::setFocusOrder()
{
    QWidget* previous = nullptr;
    for (const char* name : kFocusOrder) {
        // A name without a widget is skipped and its neighbours are joined: for A, a missing B and
        // C, the order becomes A then C.
        QWidget* next = control(QString::fromLatin1(name));
        if (!next)
            continue;
        // Accepts the focus by Tab and by click, whatever policy the widget's class chose for
        // itself.
        next->setFocusPolicy(Qt::StrongFocus);
        if (previous)
            setTabOrder(previous, next);
        previous = next;
    }
}

// Searches the three maps, then the members known by a fixed name, then all child widgets, which
// is how the command buttons are found. Returns null for an unknown name; setFocusOrder and
// applyModel rely on that to pass over it.
QWidget* Frm_Factura_Export::control(const QString& name) const
{
    if (QLineEdit* box = m_lines.value(name))
        return box;
    if (QPlainTextEdit* box = m_texts.value(name))
        return box;
    if (ui::LookupCombo* combo = m_combos.value(name))
        return combo;
    if (name == QLatin1String("CHK_Incasare"))
        return m_payment;
    if (name == QLatin1String("SaveModel"))
        return m_saveModel;
    if (name == QLatin1String("ComboLimba"))
        return m_languages;
    return findChild<QWidget*>(name);
}

// Returns the text in the form the invoice functions take: "A" and "B" on two lines of a
// multi-line box come back as "A\r\nB". A check box or an unknown name gives an empty string, so
// callers handle the check boxes themselves.
QString Frm_Factura_Export::boxText(const QString& name) const
{
    if (QLineEdit* box = m_lines.value(name))
        return box->text();
    if (QPlainTextEdit* box = m_texts.value(name))
        return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (ui::LookupCombo* combo = m_combos.value(name))
        return combo->currentText();
    return {};
}

void Frm_Factura_Export::fillLists()
{
    using invoices::HeaderList;
    // Each list is read once for up to two combos, with nullptr for an unused place. Both partner
    // combos therefore share one read and show the same rows.
    const struct {
        const char* combos[2];
        HeaderList list;
    } lists[] = {
        {{"CMB_Tip_Marfa", nullptr}, HeaderList::GoodsKinds},
        {{"CMB_CodCumparator", "CMB_CodDestinatar"}, HeaderList::Partners},
        {{"CMB_Moneda", nullptr}, HeaderList::Currencies},
        {{"CMB_CondLivrare", nullptr}, HeaderList::DeliveryTerms},
        {{"CMB_FelExp", nullptr}, HeaderList::Operations},
        {{"CMB_Regim", nullptr}, HeaderList::Regimes},
    };
    // Each list has its own guard, so one that fails does not keep the later ones from being
    // filled.
    for (const auto& l : lists) {
        // A list that cannot be read leaves its boxes empty; the header still opens.
        ui::silently([&] {
            const db::ResultSet rows = invoices::readHeaderList(l.list, firmDatabase(), commonDatabase());
            for (const char* name : l.combos)
                if (name)
                    m_combos.value(QString::fromLatin1(name))->setRows(rows);
        });
    }
}

// Goes from the record to the lists, then to the loaded values and, for a new invoice, on to the
// model and the defaults that override it. Returns false, after showing the error, when the record
// cannot be opened; the boxes are not loaded then.
bool Frm_Factura_Export::apply(const Request& request)
{
    m_mode = request.mode;
    const bool viewing = m_mode == EditorMode::View;
    const bool adding = m_mode == EditorMode::Add;
    setWindowTitle(viewing ? QStringLiteral("Facturi Export - DOAR VIZUALIZARE") : QStringLiteral("Facturi Export"));
    try {
        // A new invoice is opened without a key even if the request carries one. The last argument
        // is false when viewing.
        m_header = invoices::openInvoiceHeader(firmDatabase(), adding ? std::nullopt : request.key, !viewing);
        if (adding)
            invoices::startNewInvoice(*m_header, firmFiscalCode());
    } catch (const std::exception& e) {
        ui::showError(e, QStringLiteral("Factura nu a putut fi citita.\r\n"), this);
        return false;
    }
    // The lists come before the values, so that the combos already have their rows when the
    // record's codes arrive.
    fillLists();
    m_form.load(*m_header);
    const AppState& state = session();
    const CodePage codePage = state.exchangeCodePage();
    if (adding) {
        applyModel(request.modelName);
        // A model also holds the number and date of the invoice it was saved from. They are
        // overwritten after the model is applied, so a new invoice starts with no number and
        // today's date.
        m_lines.value(QStringLiteral("TXT_DocumentNumar"))->clear();
        m_lines.value(QStringLiteral("TXT_DocumentData"))->setText(DisplayFormat::shortDate(QDate::currentDate()));
        // A seller block brought by the model is kept. The box is blank when there was no model,
        // when the model held none, or when applyModel cleared it as another firm's; the current
        // firm's details fill it then.
        QPlainTextEdit* seller = m_texts.value(QStringLiteral("TXT_Vanzator"));
        if (invoices::isBlankBox(seller->toPlainText()))
            seller->setPlainText(QString(invoices::firmBlock({state.CurrentFirmName, state.CurrentFirmAddress,
                                                              state.CurrentFirmPostalCode, state.CurrentFirmTown,
                                                              state.CurrentFirmCountry, state.CurrentFirmRegisterNumber,
                                                              state.CurrentFirmPhone, state.CurrentFirmFax}))
                                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Replaces any standard text that the model brought with the one kept for the firm.
        m_texts.value(QStringLiteral("TXT_Text_Standard"))
            ->setPlainText(invoices::readStandardText(firmFiscalCode(), codePage).replace(QStringLiteral("\r\n"),
                                                                                          QStringLiteral("\n")));
    }
    // The seller's VAT number is always the current firm's, also after a model.
    m_lines.value(QStringLiteral("TXT_CF"))->setText(firmFiscalCode());
    // Taken after all filling is done and through boxText, so closeEvent compares like with like
    // and what the model or the record put there does not count as a change by the user.
    m_standardTextAtOpening = boxText(QStringLiteral("TXT_Text_Standard"));
    m_languages->clear();
    m_languages->addItems(invoices::declarationLanguages(codePage));
    // Adding entries to an empty combo selects the first one. Clearing the choice makes the user
    // pick a language, which appendDeclarationOfOrigin insists on.
    m_languages->setCurrentIndex(-1);

    m_takeOverButton->setVisible(!viewing);
    m_linesButton->setText(viewing ? QStringLiteral("Vizualizare Continut")
                                   : (m_mode == EditorMode::Modify ? QStringLiteral("Introducere - Modificare")
                                                                   : QStringLiteral("Introducere Marfuri - MANUAL")));
    // Both buttons follow the window registry: when it cannot open the window for a request, the
    // button is disabled and its tooltip tells why.
    const bool linesOpen = ui::WindowRegistry::instance().canOpen<invoices::ExportInvoiceLinesRequest>();
    m_linesButton->setEnabled(linesOpen);
    m_takeOverButton->setEnabled(ui::WindowRegistry::instance().canOpen<invoices::ExportInvoiceTakeOverRequest>());
    for (ui::CommandButton* waiting : {m_linesButton, m_takeOverButton})
        if (!waiting->isEnabled())
            waiting->setToolTip(QStringLiteral("Fereastra acestei comenzi nu este inca disponibila"));
    setWindowState(windowState() | Qt::WindowMaximized);
    // With the focus starting here, moving on while the box is unticked runs paymentLeft through
    // eventFilter.
    m_payment->setFocus();
    return true;
}

// The model's values go into the controls by name; a model saved for another firm does not
// bring its seller block. Lines naming no control are passed over.
void Frm_Factura_Export::applyModel(const QString& name)
{
    if (name.isEmpty())
        return;
    const std::optional<QString> path = invoices::modelFilePath(name);
    if (!path)
        return;
    const CodePage codePage = session().exchangeCodePage();
    const invoices::InvoiceModel model = invoices::readInvoiceModel(*path, codePage);
    bool otherFirm = false;
    for (const invoices::ModelEntry& entry : model) {
        // The VAT number in the model tells which firm saved it. The value also lands in its box,
        // but apply overwrites that afterwards.
        if (entry.control == QLatin1String("TXT_CF"))
            otherFirm = entry.value != firmFiscalCode();
        // Text goes to the multi-line boxes with bare line feeds, and an empty code becomes a null
        // value. For check boxes "1" ticks and "0" clears, as currentModel writes them, while an
        // empty value counts as ticked. SaveModel is reached this way too, so its tick returns
        // with the model.
        if (QLineEdit* box = m_lines.value(entry.control))
            box->setText(entry.value);
        else if (QPlainTextEdit* text = m_texts.value(entry.control))
            text->setPlainText(QString(entry.value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        else if (ui::LookupCombo* combo = m_combos.value(entry.control))
            combo->setValue(entry.value.isEmpty() ? QVariant() : QVariant(entry.value));
        else if (auto* check = qobject_cast<QCheckBox*>(control(entry.control)))
            check->setChecked(entry.value.isEmpty() || entry.value.toInt() != 0);
    }
    // Done after the loop, because in a saved model the seller block comes before the VAT number
    // that reveals the other firm.
    if (otherFirm)
        m_texts.value(QStringLiteral("TXT_Vanzator"))->clear();
}

// Takes every row of kControls, including the number, the date and the seller's VAT number; what
// must not carry over to a new invoice is put right in apply and applyModel.
invoices::InvoiceModel Frm_Factura_Export::currentModel() const
{
    invoices::InvoiceModel model;
    for (const HeaderControl& c : kControls) {
        const QString name = QString::fromLatin1(c.name);
        if (c.shape == Shape::Flag)
            model << invoices::ModelEntry{name, m_payment->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
        else
            model << invoices::ModelEntry{name, boxText(name)};
    }
    model << invoices::ModelEntry{QStringLiteral("SaveModel"),
                                  m_saveModel->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    return model;
}

// Asks for a name and writes the model of the window's values. A named model that exists is
// replaced only when the user says so; an unnamed one is the last invoice's, replaced always.
void Frm_Factura_Export::saveModel()
{
    QString typed;
    // Cancelling does not give up the saving: it counts as an empty name, the same as confirming
    // an empty box.
    if (!MessageBox::input(QStringLiteral("Introduceti numele sub care se va salva"), typed,
                           QStringLiteral("Nume salvare / stocare")))
        typed.clear();
    const QString name = invoices::cleanModelName(typed);
    const std::optional<QString> path = invoices::modelFilePath(name);
    if (!path)
        return;
    // The last invoice's model is tested first, so for that name the question is never asked.
    if (name != invoices::lastInvoiceModelName() && QFileInfo::exists(*path)
        && !MessageBox::ask(QStringLiteral("Modelul ") + name + QStringLiteral(" exista deja. Il inlocuiti?")))
        return;
    const CodePage codePage = session().exchangeCodePage();
    QDir().mkpath(invoices::invoiceModelsFolder());
    // A model that cannot be written is passed over quietly, so it does not hold up the storing of
    // the invoice and the opening of its lines.
    ui::silently([&] { invoices::writeInvoiceModel(*path, currentModel(), codePage); });
}

bool Frm_Factura_Export::requiredFilled() const
{
    // Gathers all missing fields before reporting, so the user gets them together. report()
    // returning true means something was missing, hence the negation.
    ui::RequiredFields required;
    for (const QString& name : invoices::requiredControls()) {
        if (name == QLatin1String("CHK_Incasare"))
            continue; // a check box always has a value
        required.check(boxText(name), ui::fieldLabel(findChild<QWidget*>(name)));
    }
    return !required.report();
}

// Moves the boxes into the record, then the record into the database, and returns the failure text
// instead of showing it, so each caller words its own message. An empty result means there is
// nothing to report, which includes the cases where nothing was there to store.
QString Frm_Factura_Export::store()
{
    // No open record, View mode or an empty document number all end here without a message. That
    // lets a new invoice be closed again before its number is typed.
    if (!m_header || m_mode == EditorMode::View
        || ui::CheckRequired(boxText(QStringLiteral("TXT_DocumentNumar")), QString(), ui::NoRequiredMessage))
        return {};
    // A value the form refuses ends the call before the database is touched.
    const QString refusal = m_form.write(*m_header);
    if (!refusal.isEmpty())
        return refusal;
    try {
        invoices::storeInvoiceHeader(*m_header);
    } catch (const std::exception& e) {
        return storeFailureText(e);
    }
    return {};
}

// Runs before the lines or take-over window opens, as both get their key from m_header and that
// has to match what the boxes say.
bool Frm_Factura_Export::storeForLines()
{
    const QString failure = store();
    if (failure.isEmpty())
        return true;
    MessageBox::show(failure);
    return false;
}

bool Frm_Factura_Export::keepChanges()
{
    const QString failure = store();
    if (failure.isEmpty())
        return true;
    MessageBox::show(failure, MessageBox::titleMessage(), MessageBox::Icon::Error);
    return false;
}

void Frm_Factura_Export::enterLinesManually()
{
    // The model is saved before the checks, so the typed values are kept as a model even when
    // required fields are still missing.
    if (m_saveModel->isChecked())
        saveModel();
    // View mode stores nothing and is not stopped: after the message the lines still open, with
    // the request's flag set to true. In the editing modes, a missing field or a failed store
    // keeps the user in this window.
    if (m_mode == EditorMode::View) {
        MessageBox::show(QStringLiteral("Doar Vizualizare"), MessageBox::titleMessage(), MessageBox::Icon::Error);
    } else if (!requiredFilled() || !storeForLines()) {
        return;
    }
    ui::WindowRegistry::instance().execModal(
        invoices::ExportInvoiceLinesRequest{invoices::currentInvoiceKey(*m_header), m_mode == EditorMode::View});
}

void Frm_Factura_Export::takeOverLines()
{
    if (m_saveModel->isChecked())
        saveModel();
    if (!requiredFilled())
        return;
    // Unlike the manual entry, taking over has nothing to offer a viewer, so it ends here. apply
    // also hides the button in this mode.
    if (m_mode == EditorMode::View) {
        MessageBox::show(QStringLiteral("Doar Vizualizare"), MessageBox::titleMessage(), MessageBox::Icon::Error);
        return;
    }
    if (!storeForLines())
        return;
    ui::WindowRegistry::instance().execModal(
        invoices::ExportInvoiceTakeOverRequest{invoices::currentInvoiceKey(*m_header)});
}

// "Lista  DVOT-uri": the number and the date, the date read once in the user's notation, name
// the invoice whose declarations are appended to the comments.
void Frm_Factura_Export::appendDeclarationList()
{
    // The list is the invoice's: without its number and date there is none, and the user is told.
    ui::RequiredFields required;
    for (const char* name : {"TXT_DocumentNumar", "TXT_DocumentData"}) {
        const QString box = QString::fromLatin1(name);
        // A box that isBlankBox regards as blank is handed on as an empty string, so that it is
        // reported as missing.
        required.check(invoices::isBlankBox(boxText(box)) ? QString() : boxText(box), ui::fieldLabel(m_lines.value(box)));
    }
    if (required.report())
        return;
    // The same index bound the date box in build, so the value comes through the form's own
    // reading of that box.
    const int dateColumn = invoices::invoiceHeaderFields().indexOf(QStringLiteral("Document_Data"));
    const QDate date = m_form.value(dateColumn).toDate();
    // A filled box has passed the check above, but its text may still not give a date.
    if (!date.isValid()) {
        MessageBox::show(ui::fieldLabel(m_lines.value(QStringLiteral("TXT_DocumentData")))
                             + QStringLiteral(" : data nu este valida"),
                         MessageBox::titleMessage(), MessageBox::Icon::Error);
        return;
    }
    QString list;
    try {
        list = invoices::invoiceDvotList(firmDatabase(), m_lines.value(QStringLiteral("TXT_DocumentNumar"))->text(), date);
    } catch (const std::exception& e) {
        MessageBox::show(storeFailureText(e), MessageBox::titleMessage(), MessageBox::Icon::Error);
        return;
    }
    QPlainTextEdit* comments = m_texts.value(QStringLiteral("TXT_AlteComentarii"));
    // The whole text is rebuilt and set again, which also clears the box's undo history. The
    // change stays in the box until the header is next stored.
    comments->setPlainText(invoices::appendDeclarationList(boxText(QStringLiteral("TXT_AlteComentarii")), list)
                               .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void Frm_Factura_Export::appendDeclarationOfOrigin()
{
    // No language is selected after apply, so this is the usual case until the user picks one.
    if (m_languages->currentIndex() < 0) {
        MessageBox::show(QStringLiteral("Alegeti limba declaratiei de origine din lista de langa buton."),
                         MessageBox::titleMessage(), MessageBox::Icon::Information);
        return;
    }
    const CodePage codePage = session().exchangeCodePage();
    // The language is named by its text, as declarationLanguages listed it, and both reads use the
    // session's exchange code page.
    const QStringList declarations = invoices::declarationsOf(m_languages->currentText(), codePage);
    QPlainTextEdit* comments = m_texts.value(QStringLiteral("TXT_AlteComentarii"));
    comments->setPlainText(invoices::appendDeclarations(boxText(QStringLiteral("TXT_AlteComentarii")), declarations)
                               .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Leaving "Se incaseaza" unticked: a free delivery fills the empty payment and buyer boxes.
void Frm_Factura_Export::paymentLeft()
{
    if (m_payment->isChecked())
        return;
    const QString text = QString(invoices::noPaymentText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Text the user has typed is left alone, since a box is filled only when blank. Ticking the
    // check box later does not take the filled text out again.
    for (const char* name : {"TXT_InfoPlata", "TXT_Cumparator"}) {
        QPlainTextEdit* box = m_texts.value(QString::fromLatin1(name));
        if (invoices::isBlankBox(box->toPlainText()))
            box->setPlainText(text);
    }
}

void Frm_Factura_Export::partnerLeft(ui::LookupCombo* combo, QPlainTextEdit* party, QLineEdit* vat)
{
    // Does nothing for an emptied combo or for a text that matches no row of the list, so the
    // party's block stays as it is.
    if (combo->value().isNull() || combo->valueRow() < 0)
        return;
    QVariantList row;
    // Ten fields: the code, the name and the eight further columns that build gave the partner
    // combos. partnerBlock and partnerVatNumber both work from this row, so its length and order
    // must match those columns.
    for (int i = 0; i < 10; ++i)
        row << combo->valueField(i);
    if (invoices::isBlankBox(party->toPlainText()))
        party->setPlainText(invoices::partnerBlock(row).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The block above is filled only when blank, whereas the VAT number replaces the box's content
    // whenever the partner has one; a null number leaves the box unchanged.
    const QVariant number = invoices::partnerVatNumber(row);
    if (!number.isNull())
        vat->setText(number.toString());
}

// The field that has the focus shows the focus background; a text field selects its text.
bool Frm_Factura_Export::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && m_marked.contains(widget)
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool entering = event->type() == QEvent::FocusIn;
        // On leaving, the check box gets an empty style sheet and so its normal look, while the
        // other controls turn white.
        const QString back = entering ? ui::vbColor(kFocusBack).name()
                                      : (m_marked.value(widget) ? QString() : QStringLiteral("white"));
        widget->setStyleSheet(back.isEmpty() ? QString()
                                             : QStringLiteral("background-color: %1;").arg(back));
        if (entering) {
            // The selection is queued because a mouse click gives the focus first and is handled
            // afterwards; selecting at once would be undone when the click places the cursor.
            if (auto* box = qobject_cast<QLineEdit*>(widget))
                QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
            else if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
                QMetaObject::invokeMethod(text, &QPlainTextEdit::selectAll, Qt::QueuedConnection);
        } else if (widget == m_payment) {
            paymentLeft();
        }
    }
    // The focus event is watched but not consumed, so the widget still handles it itself.
    return QWidget::eventFilter(watched, event);
}

// Closing stores the header; one that cannot be stored is said, and the user may stay. The
// firm's standard text is written when it was changed in an editing mode.
void Frm_Factura_Export::closeEvent(QCloseEvent* event)
{
    // In View mode neither the header nor the standard text is written.
    if (m_mode != EditorMode::View) {
        const QString failure = store();
        if (!failure.isEmpty()
            && MessageBox::showWithDefault(failure + QStringLiteral("\r\nFactura nu a putut fi salvata. Inchideti fara "
                                                                    "salvare?"),
                                           MessageBox::titleMessage(), MessageBox::Icon::Warning,
                                           MessageBox::Buttons::YesNo, MessageBox::Answer::No)
                != MessageBox::Answer::Yes) {
            // Any answer but Yes keeps the window open with the record still held, so the user can
            // correct the values and close again.
            event->ignore();
            return;
        }
        const QString standard = boxText(QStringLiteral("TXT_Text_Standard"));
        // Reached once the header is stored, had nothing to store, or was given up by the user. An
        // unchanged text is not written again.
        if (standard != m_standardTextAtOpening) {
            const CodePage codePage = session().exchangeCodePage();
            invoices::writeStandardText(firmFiscalCode(), standard, codePage);
        }
    }
    // Comes after the last chance to refuse the closing, because store and the line commands need
    // the record while the window stays open. From here on store returns at once.
    m_header.reset();
    event->accept();
}

} // namespace tarvix
