/*
 * Shows one explanatory note at a time in a read-only rich text box, and each command works on
 * that box's single document. The display buttons replace its content, the word search colours it
 * in place, and printing hands the same document to the chosen printer. The notes come from the
 * common database through ExplanatoryNotes and are formatted by TariffNoteText. The window itself
 * keeps no copy of the note, only the printer and the page count of the last printout.
 */
#include "Frm_Explicativ.h"

#include "reference/logic/ExplanatoryNotes.h"
#include "reference/logic/NotePrint.h"
#include "reference/logic/TariffNoteText.h"
#include "session/AppState.h"
#include "widgets/CheckRequired.h"
#include "widgets/Guarded.h"
#include "widgets/LayoutExtra.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrinterChoice.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace tarvix {

namespace {

const QColor kLightCyan(192, 255, 255);
const QColor kLightGreen(192, 255, 192);

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QColor& colour, int left,
                    int top, int width)
{
    auto* b = ui::placeTwips(new QPushButton(caption, parent), name, left, top, width, 375);
    // The colour goes into the style sheet as a hex name: kLightCyan (192, 255, 255) becomes
    // #c0ffff.
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; font-weight: bold; border: 1px solid gray; }")
                         .arg(colour.name()));
    return b;
}

} // namespace

Frm_Explicativ::Frm_Explicativ(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Explicativ"));
    setWindowTitle(QStringLiteral("Tarif Vamal  -  Note Explicative"));
    resize(ui::twips(12000), ui::twips(8760));
    buildControls();
    const AppState& state = session();
    const ui::LayoutExtra extra{state.LayoutExtraWidth, state.LayoutExtraHeight};
    // The note box exists only once buildControls has run, so growing it has to come after. In the
    // design it ends at 120 + 11655 = 11775 of 12000 twips across and 960 + 7575 = 8535 of 8760
    // down; the box and the window take the same extra size, so both margins of 225 stay.
    extra.grow(m_notes, Qt::Horizontal | Qt::Vertical);
    extra.grow(this, Qt::Horizontal | Qt::Vertical);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void Frm_Explicativ::buildControls()
{
    QFont bold = font();
    bold.setBold(true);
    auto* label =
        ui::placeTwips(new QLabel(QStringLiteral("Cod Vamal :"), this), QStringLiteral("Label1"), 120, 150, 1335, 255);
    label->setFont(bold);
    m_code = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_CodVamal"), 1500, 90, 1575, 315);
    m_code->setFont(bold);
    ui::placeTwips(new QLabel(QStringLiteral("(prime cifre, minim 2 cifre)"), this), QStringLiteral("Label2"), 3180,
                   150, 2700, 255);
    auto* chapter = button(this, QStringLiteral("CmdOk_2"), QStringLiteral("Afiseaza Explicativ Capitol"), kLightCyan,
                           5940, 60, 3000);
    auto* heading = button(this, QStringLiteral("CmdOk_4"), QStringLiteral("Afiseaza Explicativ Grupa"), kLightCyan,
                           8985, 60, 3000);
    m_word = ui::placeTwips(new QLineEdit(this), QStringLiteral("Txt_Cautat"), 120, 540, 3015, 315);
    auto* search =
        button(this, QStringLiteral("CmdCautare"), QStringLiteral("Cauta in explicativ"), kLightGreen, 3240, 510, 2400);
    auto* print = button(this, QStringLiteral("CmdPrint"), QStringLiteral("Tipareste"), kLightGreen, 10530, 510, 1455);
    m_notes = ui::placeTwips(new QTextEdit(this), QStringLiteral("Explicativ_Text"), 120, 960, 11655, 7575);
    m_notes->setReadOnly(true);
    // setReadOnly sets the interaction flags itself, so selection by keyboard has to be added
    // after it; in the other order it would be lost.
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    connect(chapter, &QPushButton::clicked, this, [this] { showNotes(2); });
    connect(heading, &QPushButton::clicked, this, [this] { showNotes(4); });
    connect(search, &QPushButton::clicked, this, &Frm_Explicativ::highlightMatches);
    connect(print, &QPushButton::clicked, this, &Frm_Explicativ::print);
}

void Frm_Explicativ::apply(const Request& request)
{
    m_code->setText(request.customsCode);
}

// The note replaces the box's content, and with it the colourings of earlier searches; a code
// shorter than the digits asked for shows nothing new.
void Frm_Explicativ::showNotes(int digits)
{
    const QString typed = m_code->text();
    // A true result means the box is blank and the message has been shown; the command ends before
    // the database is asked.
    if (ui::CheckRequired(typed, QStringLiteral("Cod Vamal"), ui::ShowRequiredMessage))
        return;
    // The optional tells "no note for this code" from a note without text. The first leaves the
    // box as it was, the second still replaces its content.
    std::optional<QString> note;
    if (!ui::guarded([&] { note = ExplanatoryNotes::noteFor(commonDatabase(), typed, digits); }))
        return;
    if (note)
        TariffNoteText::fill(*m_notes->document(), *note);
}

int Frm_Explicativ::highlightMatches()
{
    try {
        QTextCursor last;
        const int count =
            ExplanatoryNotes::highlightMatches(*m_notes->document(), m_word->text(), QColor(0, 0, 255), &last);
        // The cursor stays null unless the search sets it, so a search that sets none leaves the
        // box's own cursor alone. Otherwise the box moves to that place and scrolls it into view.
        if (!last.isNull())
            m_notes->setTextCursor(last);
        return count;
    } catch (const std::exception& e) {
        // A failure is shown with its text and returns 0, the same number as a word that does not
        // occur.
        ui::MessageBox::show(QStringLiteral("Unexpected error number-0 occurred in ") + objectName()
                             + QStringLiteral(":\r\n\r\n") + QString::fromUtf8(e.what()));
        return 0;
    }
}

// A cancel in the print dialog, or a failure while printing, ends the command silently.
void Frm_Explicativ::print()
{
    // Reset before the dialog, so that a cancel leaves 0 and not the count of an earlier printout.
    m_printedPages = 0;
    try {
        if (!ui::ChoosePrinter(this, m_printer))
            return;
        m_printedPages = NotePrint::print(*m_notes->document(), m_printer, NotePrint::kInchTwips, NotePrint::kInchTwips,
                                          NotePrint::kInchTwips, NotePrint::kInchTwips);
    } catch (const std::exception&) {
        m_printedPages = 0;
    }
}

} // namespace tarvix
