/*
 * Builds the complementary pages' window from one table, kArrays, as eleven rows of boxes in three
 * article columns, and ties the boxes to the current row of the value declaration's work file. The
 * constructor creates the boxes first and then calls open, which finds them by object name and
 * binds them to their columns. Leaving an amount or rate box recomputes its article on screen, and
 * the file changes when save runs. Moving to another page, printing and going back to the first
 * page go through save, and stop there when it returns false.
 */
#include "Frm_Pagini_Restul.h"

#include "DvvPrinting.h"

#include "declarations/logic/DvvValueLine.h"
#include "declarations/logic/ValueDeclarationFile.h"
#include "declarations/logic/ValueDeclarationRequest.h"

#include "session/AppState.h"
#include "widgets/EnterMovesFocus.h"
#include "widgets/GridValueParser.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ProgramIcon.h"
#include "widgets/SelectAllText.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tarvix {

namespace {

using ui::MessageBox;
using ui::placeTwips;

// The eleven arrays of boxes, top to bottom: the array, the column prefix of Articole_3, the
// caption, how the box reads its value, and its part: typed, computed or shown only.
enum class BoxPart { Typed, Computed, Shown };
struct SheetArray {
    const char* name;
    // Completed with the place counted from 1, while box names count from 0: Curs_factura_1 shows
    // column Val_Fact_Curs_2.
    const char* prefix;
    const char* caption;
    ui::FormValue kind;
    // Sets the box's colour and focus rules and, in open, whether its column is written back.
    BoxPart part;
    Qt::Alignment align;
};

// The order of the entries is the order of the rows on screen. Their names recur as text in the
// constructor and in recomputeValueLine, so an entry renamed here must be renamed there too,
// because the boxes are looked up by name and the result is used untested.
const SheetArray kArrays[] = {
    {"Aricole", "Articol_", "Articol", ui::FormValue::Number, BoxPart::Shown, Qt::AlignCenter},
    {"Descriere", "Descriere_articol_", "Descriere articol", ui::FormValue::Text, BoxPart::Typed, Qt::AlignLeft},
    {"Val_Factura_valuta", "Val_Fact_Suma_Valuta_", "1.Valoare Facturata - Valoare valuta", ui::FormValue::Number,
     BoxPart::Typed, Qt::AlignRight},
    {"Moneda_Factura", "Val_Fact_Moneda_", "Moneda", ui::FormValue::Text, BoxPart::Typed, Qt::AlignCenter},
    {"Curs_factura", "Val_Fact_Curs_", "Curs", ui::FormValue::Number, BoxPart::Typed, Qt::AlignRight},
    {"Val_Factura_Lei", "Val_Fact_Suma_Lei_", "Valoare Lei", ui::FormValue::Number, BoxPart::Computed, Qt::AlignRight},
    {"Val_Incarc_Ext_valuta", "Incarc_Ext_Suma_Valuta_", "2.Incarcatura Externa - Valoare valuta",
     ui::FormValue::Number, BoxPart::Typed, Qt::AlignRight},
    {"Moneda_Incarc_ext", "Incarc_Ext_Moneda_", "Moneda", ui::FormValue::Text, BoxPart::Typed, Qt::AlignCenter},
    {"Curs_Incarc_Ext", "Incarc_Ext_Curs_", "Curs", ui::FormValue::Number, BoxPart::Typed, Qt::AlignRight},
    {"Val_Incarc_Ext_Lei", "Incarc_Ext_Suma_Lei_", "Valoare Lei", ui::FormValue::Number, BoxPart::Computed,
     Qt::AlignRight},
    {"Valoare_Statistica", "Valoare_Statistica_", "Valoare Statistica (Valoare in vama) =1+2", ui::FormValue::Number,
     BoxPart::Computed, Qt::AlignRight},
};

QString elementName(const char* array, int place)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(place);
}

} // namespace

Frm_Pagini_Restul::Frm_Pagini_Restul(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Pagini_Restul"));
    setWindowTitle(QStringLiteral("DVV - Pagini Complementare"));
    setWindowIcon(ui::ProgramIcon::get());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    resize(ui::twipsRect(0, 0, 12000, 6600).size());
    setWindowState(Qt::WindowMaximized);

    QList<QWidget*> enterMoves;
    int top = 120;
    // Each row starts 75 twips below the one above: the first at 120, the 900 high description at
    // 120 + 315 + 75 = 510, the next at 1485. The three columns start at 4020, 6660 and 9300.
    for (const SheetArray& a : kArrays) {
        const bool description = QLatin1String(a.name) == QLatin1String("Descriere");
        const int height = description ? 900 : 315;
        placeTwips(new QLabel(QString::fromLatin1(a.caption), this), 90, top, 3870, height);
        for (int place = 0; place < 3; ++place) {
            QWidget* w = nullptr;
            if (description) {
                w = new QPlainTextEdit(this);
            } else {
                auto* line = new QLineEdit(this);
                line->setAlignment(a.align | Qt::AlignVCenter);
                w = line;
                if (a.part == BoxPart::Typed) {
                    ui::SelectAllText(line);
                    enterMoves << line;
                } else if (!(QLatin1String(a.name) == QLatin1String("Valoare_Statistica") && place > 0)) {
                    // The computed and shown boxes are out of reach of typing, clicking and Tab.
                    // The exception is Valoare_Statistica in places 1 and 2, which stays editable.
                    line->setReadOnly(true);
                    line->setFocusPolicy(Qt::NoFocus);
                }
                if (a.part == BoxPart::Computed)
                    line->setStyleSheet(QStringLiteral("QLineEdit { background: #E0E0E0; color: #400000; }"));
                else if (a.part == BoxPart::Shown)
                    line->setStyleSheet(QStringLiteral("QLineEdit { background: #C0C0C0; }"));
                else if (a.kind == ui::FormValue::Text)
                    line->setStyleSheet(QStringLiteral("QLineEdit { background: #D4D0C8; }"));
            }
            placeTwips(w, elementName(a.name, place), 4020 + place * 2640, top, 2580, height);
            // Page keys go to the box that has the focus, so the window has to watch every box to
            // turn pages. The filter also sees them before a description box could scroll.
            w->installEventFilter(this);
        }
        top += height + 75;
    }
    // The Tab order runs through one article at a time.
    for (int place = 0; place < 3; ++place) {
        QWidget* previous = nullptr;
        for (const char* name : {"Descriere", "Val_Factura_valuta", "Moneda_Factura", "Curs_factura",
                                 "Val_Incarc_Ext_valuta", "Moneda_Incarc_ext", "Curs_Incarc_Ext"}) {
            QWidget* w = findChild<QWidget*>(elementName(name, place));
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
        // Joins the articles: Curs_Incarc_Ext_0 is followed by Descriere_1, and Curs_Incarc_Ext_1
        // by Descriere_2.
        if (place < 2)
            setTabOrder(previous, findChild<QWidget*>(elementName("Descriere", place + 1)));
        // These four are the inputs of recomputeValueLine; description and currency do not enter
        // the calculation. The lambda copies place, since the loop variable is gone when the
        // signal comes.
        for (const char* name : {"Val_Factura_valuta", "Curs_factura", "Val_Incarc_Ext_valuta", "Curs_Incarc_Ext"})
            connect(box(name, place), &QLineEdit::editingFinished, this, [this, place] { recomputeValueLine(place); });
    }
    // The description boxes are not in the list, so Enter still starts a new line in them.
    ui::EnterMovesFocus(this, enterMoves);

    auto* tipareste = placeTwips(new QPushButton(QStringLiteral("Tipareste DVV-ul"), this),
                                 QStringLiteral("CmdTipareste"), 5700, top + 120, 2400, 420);
    auto* prima = placeTwips(new QPushButton(QStringLiteral("Vizualizare Pagina Primara"), this),
                             QStringLiteral("CmdPaginaPrima"), 8220, top + 120, 3600, 420);
    auto* update = placeTwips(new QPushButton(QStringLiteral("Update"), this), QStringLiteral("CmdUpdate"), 4500,
                              top + 120, 900, 420);
    // Hidden, yet connected to save, which otherwise runs on paging, on printing and on going back
    // to the first page.
    update->setVisible(false);
    connect(tipareste, &QPushButton::clicked, this, &Frm_Pagini_Restul::print);
    connect(prima, &QPushButton::clicked, this, &Frm_Pagini_Restul::backToFirstPage);
    connect(update, &QPushButton::clicked, this, &Frm_Pagini_Restul::save);
    // Last, because open looks up the boxes created above by their names.
    open();
}

Frm_Pagini_Restul::~Frm_Pagini_Restul() = default;

// Finds line edits only: for "Descriere", whose boxes are plain text edits, the result is null.
QLineEdit* Frm_Pagini_Restul::box(const char* array, int place) const
{
    return findChild<QLineEdit*>(elementName(array, place));
}

void Frm_Pagini_Restul::open()
{
    try {
        // If opening fails here, m_sheets stays null and nothing is bound; save, goTo and
        // eventFilter test for that.
        m_file = declarations::dvv::openWorkFile();
        m_sheets = declarations::dvv::openSheets(*m_file);
        m_sheets->moveFirst();
    } catch (const std::exception& e) {
        ui::showError(e, QStringLiteral("Fisierul declaratiei de valoare nu a putut fi deschis.\r\n"), this);
        return;
    }
    for (const SheetArray& a : kArrays)
        for (int place = 0; place < 3; ++place) {
            // The last argument names the box by its caption and article, for example "Curs
            // (articolul 2)", as several captions repeat within an article.
            ui::RecordFormBinding::Field& field = m_binding.add(
                findChild<QWidget*>(elementName(a.name, place)),
                m_sheets->columnIndex(QString::fromLatin1(a.prefix) + QString::number(place + 1)), a.kind,
                QString::fromLatin1(a.caption) + QStringLiteral(" (articolul %1)").arg(place + 1));
            // Articol_ is shown but not stored. The computed lei values and the statistical value
            // are stored along with the typed ones.
            field.written = a.part != BoxPart::Shown;
        }
    m_binding.load(*m_sheets);
}

void Frm_Pagini_Restul::recomputeValueLine(int place)
{
    const QLocale locale;
    bool readable = true;
    // An empty result has two meanings, so readable tells them apart: text that cannot be parsed
    // stops the whole calculation, while a value that is merely absent is passed on as nullopt.
    const auto amount = [&](const char* array) -> std::optional<Decimal> {
        const auto parsed = ui::GridValueParser::parse(box(array, place)->text(), ui::GridValueKind::Number, locale);
        if (!parsed) {
            readable = false; // text that is no number: nothing to multiply
            return std::nullopt;
        }
        return Decimal::fromVariant(*parsed);
    };
    const declarations::ValueLineAmounts amounts{amount("Val_Factura_valuta"), amount("Curs_factura"),
                                                 amount("Val_Incarc_Ext_valuta"), amount("Curs_Incarc_Ext")};
    // The results of the last readable input stay on screen until the text is corrected.
    if (!readable)
        return;
    const declarations::ValueLineLei lei =
        declarations::recomputeValueLine(amounts, session().LeiRoundingDecimals);
    const auto text = [&locale](const std::optional<Decimal>& value) {
        return value ? ui::GridValueParser::editText(value->toVariant(), ui::GridValueKind::Number, locale) : QString();
    };
    box("Val_Factura_Lei", place)->setText(text(lei.invoiceLei));
    box("Val_Incarc_Ext_Lei", place)->setText(text(lei.transportLei));
    // When the calculation reports cleared, the statistical value keeps what its box holds, and
    // just the two lei boxes are set.
    if (!lei.cleared)
        box("Valoare_Statistica", place)->setText(text(lei.statistical));
}

bool Frm_Pagini_Restul::save()
{
    // Without a current row there is nothing to store, which counts as success so that callers
    // carry on.
    if (!m_sheets || m_sheets->isBof() || m_sheets->isEof())
        return true;
    QString refusal;
    try {
        // The row is updated after write has accepted all values. A refusal and an exception both
        // end in cancelUpdate, which drops the half-filled row, while the boxes keep the typed
        // text for correction.
        refusal = m_binding.write(*m_sheets);
        if (refusal.isEmpty())
            m_sheets->update();
    } catch (const std::exception& e) {
        m_sheets->cancelUpdate();
        MessageBox::show(ui::numberedErrorText(e), MessageBox::titleError(), MessageBox::Icon::Error);
        return false;
    }
    if (!refusal.isEmpty()) {
        m_sheets->cancelUpdate();
        MessageBox::show(refusal, MessageBox::titleError(), MessageBox::Icon::Error);
        return false;
    }
    return true;
}

void Frm_Pagini_Restul::goTo(int row)
{
    if (!m_sheets || m_sheets->rowCount() == 0)
        return;
    // Tested before save, so PageUp on page 0 (row -1) beeps and stores nothing.
    if (row < 0 || row >= m_sheets->rowCount()) {
        QApplication::beep();
        return;
    }
    // The page on screen must be stored before the move, because load then overwrites the boxes
    // with the new row.
    if (row == m_sheets->position() || !save())
        return;
    m_sheets->moveTo(row);
    m_binding.load(*m_sheets);
}

bool Frm_Pagini_Restul::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_sheets) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Compared for equality, so Ctrl+Shift+PageDown is neither and goes on to the box. The
        // keypad flag is accepted for the page keys of the numeric pad.
        const bool ctrl = key->modifiers() == Qt::ControlModifier;
        const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        const int here = m_sheets->position();
        if (key->key() == Qt::Key_PageUp && (ctrl || plain)) {
            goTo(ctrl ? 0 : here - 1);
            return true;
        }
        if (key->key() == Qt::Key_PageDown && (ctrl || plain)) {
            // With 5 pages, Ctrl+PageDown goes to row 4; a plain PageDown there asks for row 5 and
            // beeps.
            goTo(ctrl ? m_sheets->rowCount() - 1 : here + 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Frm_Pagini_Restul::backToFirstPage()
{
    // A refused value keeps this window open with its text; it closes once the page is stored.
    if (!save())
        return;
    close();
    ui::WindowRegistry::instance().open(declarations::ValueDeclarationRequest{});
}

void Frm_Pagini_Restul::print()
{
    // Edits still on screen have to be in the file before printing starts.
    if (!save())
        return;
    ui::WindowRegistry::instance().closeOtherForms(QStringLiteral("Frm_Meniu_Principal"),
                                                   QStringLiteral("frm_pagini_restul"));
    printValueDeclaration(this);
}

} // namespace tarvix
