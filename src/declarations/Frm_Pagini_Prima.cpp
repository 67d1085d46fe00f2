/*
 * Edits the first page of the value declaration, kept in a work file. apply() fills that file from
 * a declaration group if one is given, then open() reads the page and binds it to the boxes and
 * answer pairs built by the constructor. save() writes the form back and is the gate for leaving:
 * showOtherPages() and print() go on only when it returns true. Questions are numbered from 0 in
 * the widgets but from 1 in the columns and answer rules.
 */
#include "Frm_Pagini_Prima.h"

#include "DvvPrinting.h"

#include "declarations/logic/DvvAnswers.h"
#include "declarations/logic/ValueDeclarationFile.h"
#include "declarations/logic/ValueDeclarationFill.h"

#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ProgramIcon.h"
#include "widgets/SelectAllText.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tarvix {

namespace {

using ui::MessageBox;
using ui::placeTwips;

// One box of the page. name is the widget's object name, by which open() finds it again; column is
// the field it is bound to; height is in twips; caption serves both the label and the binding.
struct PageBox {
    const char* name;
    const char* caption;
    const char* column;
    bool multiLine;
    int height;
    ui::FormValue kind;
};

// The order is the order on screen, from top to bottom. A row added here gets its box and its
// binding without other code, but its column must exist in the page's record set.
const PageBox kPageBoxes[] = {
    {"Vinzator", "1. VINZATOR", "Vinzator_Nume_Adresa", true, 1320, ui::FormValue::Text},
    {"Cumparator", "2. a) CUMPARATOR", "Cumparator_Nume_Adresa", true, 1320, ui::FormValue::Text},
    {"Reprezentant", "2. b) REPREZENTANT", "Reprezentant_Nume_Adresa", true, 1320, ui::FormValue::Text},
    {"ConditiaLivrare", "3. Conditia de livrare", "Conditia_Livrare", false, 315, ui::FormValue::Text},
    {"Numar_Data_Factura", "4. Numarul si data facturilor", "Numar_Data_Factura", true, 570, ui::FormValue::Text},
    {"Numar_Data_Contract", "5. Numarul si data contractului", "Numar_Data_Contract", false, 315, ui::FormValue::Text},
    {"Nr_file", "10. a) Nr de file suplimentar anexate", "Numar_File", false, 315, ui::FormValue::Number},
    {"Locul_Intocmirii", "10. b) Locul intocmirii", "Locul_Intocmirii", false, 315, ui::FormValue::Text},
    {"Data_Intocmirii", "Data intocmirii", "Data_Intocmirii", false, 315, ui::FormValue::Date},
    {"Semnatura", "Semnatura (Nume si prenume)", "Semnatura", false, 315, ui::FormValue::Text},
};

// The position is the question's index i: it picks the check boxes Opt_DA_i and Opt_NU_i and, as i
// + 1, the answer columns. Reordering the texts would attach answers to the wrong questions.
const char* const kQuestions[] = {
    "7.a) Vanzatorul si cumparatorul sunt legati in sensul art.15.4. din Acordul privind aplicarea art VII din GATT? ",
    "7.b) Legatura a influentat pretul marfurilor importate?",
    "7.c) (raspuns facultativ) Valoarea tranzactionala a marfurilor importate este foarte apropiata de o valoare de "
    "referinta?",
    "8.a) Exista RESTRICTII referitoare la cedarea sau utilizarea marfurilor de catre cumparator, altele decat "
    "restrictiile care:\ni) sunt impuse sau cerute de lege sau autoritatile romane;\nii) limiteaza regiunea geografica "
    "in care marfurile pot fi revandute; sau\niii) nu afecteaza substantial valoarea marfurilor",
    "8.b) Vanzarea sau pretul sunt subordonate unor CONDITII sau unor PRESTATII a caror valoare nu se poate determina "
    "in raport cu marfurile evaluate?",
    "9.a) Exista redeverente sau drepturi de licenta relative la marfurile importate pe care cumparatorul trebuie sa "
    "le plateasca?",
    "9.b) Vanzarea este conditionata printr-un acord in baza caruia o parte a produsului oricarei revanzari, cedari "
    "sau utilizari ulterioare revine direct sau indirect vanzatorului?",
};

// Placed under questions 7.c), 8.b) and 9.b), in this order.
const char* const kNotes[] = {
    "*) Nota : Rubricile aferente intrebarilor de la pct.7.b)si 7.c) se completeaza numai in cazul in care la "
    "intrebarea 7.a) s-a raspuns afirmativ",
    "*) Nota : Daca valoarea conditiilor sau prestatiilor este determinabila, precizati suma in rubrica nr.11b",
    "*) Nota : In cazul unui raspuns afirmativ la oricare din intrebari, mentionati conditiile si, daca este posibil, "
    "precizati suma in rubricile nr.15 respectiv 16",
};

} // namespace

Frm_Pagini_Prima::Frm_Pagini_Prima(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Pagini_Prima"));
    setWindowTitle(QStringLiteral("DVV - Pagina Primara"));
    setWindowIcon(ui::ProgramIcon::get());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twipsRect(0, 0, 12000, 8400).size());
    setWindowState(Qt::WindowMaximized);

    // Laid out for the smallest screen the program supports (800 x 600): the page's boxes at the
    // left, the questions with their answer boxes at the right, the commands at the top.
    auto* restul = placeTwips(new QPushButton(QStringLiteral("Vizualizare restul de pagini"), this),
                              QStringLiteral("Cmd_Restul_Paginilor"), 120, 60, 3000, 420);
    auto* tipareste =
        placeTwips(new QPushButton(QStringLiteral("Tipareste DVV-ul"), this), QStringLiteral("CmdTipareste"), 3240, 60,
                   2400, 420);
    auto* update = placeTwips(new QPushButton(QStringLiteral("Update"), this), QStringLiteral("CmdUpdate"), 5760, 60,
                              1200, 420);
    update->setVisible(false);
    connect(restul, &QPushButton::clicked, this, &Frm_Pagini_Prima::showOtherPages);
    connect(tipareste, &QPushButton::clicked, this, &Frm_Pagini_Prima::print);
    connect(update, &QPushButton::clicked, this, &Frm_Pagini_Prima::save);

    // top runs in twips. The first box shows the step: caption at 600, box at 855 with height
    // 1320, so the next caption starts at 855 + 1320 + 60 = 2235. One-line boxes have the caption
    // at their left and advance by height + 60 only.
    int top = 600;
    for (const PageBox& b : kPageBoxes) {
        QWidget* box = nullptr;
        if (b.multiLine) {
            placeTwips(new QLabel(QString::fromLatin1(b.caption), this), 120, top, 5700, 255);
            top += 255;
            box = placeTwips(new QPlainTextEdit(this), QString::fromLatin1(b.name), 120, top, 5700, b.height);
        } else {
            placeTwips(new QLabel(QString::fromLatin1(b.caption), this), 120, top, 3450, b.height);
            box = placeTwips(new QLineEdit(this), QString::fromLatin1(b.name), 3600, top, 2220, b.height);
            ui::SelectAllText(box);
        }
        top += b.height + 60;
    }

    // The questions' texts take the height their words need at the width they have.
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    // Places a wrapped text and returns the position of its lower edge in twips. Font and word
    // wrap are set before heightForWidth(), which depends on both. Label heights are in pixels, at
    // 15 twips each: a label 40 pixels high placed at 900 returns 1500.
    const auto wrapped = [this, &small](const QString& text, int topTwips) {
        auto* label = placeTwips(new QLabel(text, this), 6000, topTwips, 4650, 255);
        label->setFont(small);
        label->setWordWrap(true);
        label->resize(label->width(), label->heightForWidth(label->width()));
        return topTwips + label->height() * 15;
    };
    placeTwips(new QLabel(QStringLiteral("Bifati casuta adecvata"), this), 6000, 600, 3000, 255);
    int qTop = 900;
    for (int i = 0; i < 7; ++i) {
        const int next = wrapped(QString::fromLatin1(kQuestions[i]), qTop);
        auto* yes = placeTwips(new QCheckBox(QStringLiteral("DA"), this), QStringLiteral("Opt_DA_%1").arg(i), 10710,
                               qTop, 615, 300);
        auto* no = placeTwips(new QCheckBox(QStringLiteral("NU"), this), QStringLiteral("Opt_NU_%1").arg(i), 11340,
                              qTop, 615, 300);
        m_yes << yes;
        m_no << no;
        // i is captured by value since the loop has ended when the click comes. clicked rather
        // than toggled keeps the setChecked() calls in open() and answerClicked() from triggering
        // the rule again.
        connect(yes, &QCheckBox::clicked, this, [this, i] { answerClicked(i, true); });
        connect(no, &QCheckBox::clicked, this, [this, i] { answerClicked(i, false); });
        // A short question must still clear its check boxes, 300 high: at 900 with text ending at
        // 1020, the next item starts at 1200 + 45 = 1245.
        qTop = qMax(next, qTop + 300) + 45;
        const int note = i == 2 ? 0 : i == 4 ? 1 : i == 6 ? 2 : -1;
        if (note >= 0)
            qTop = wrapped(QString::fromLatin1(kNotes[note]), qTop) + 45;
    }
}

Frm_Pagini_Prima::~Frm_Pagini_Prima() = default;

// Without a group the window opens on the content the work file already has. The result is true
// even when the fill or the opening failed, as both report their own errors.
bool Frm_Pagini_Prima::apply(const Request& request)
{
    if (request.group) {
        // The fill reads the group and then replaces the file's content in one transaction: a
        // failure is shown and the window opens on what the file held.
        try {
            const db::Database file = declarations::dvv::openWorkFile();
            declarations::fillValueDeclaration(firmDatabase(), file, *request.group,
                                               declarations::ValueDeclarationFillContext::current());
        } catch (const std::exception& e) {
            MessageBox::show(ui::numberedErrorText(e), MessageBox::titleError(), MessageBox::Icon::Error);
        }
    }
    open();
    return true;
}

void Frm_Pagini_Prima::open()
{
    // Dropped before the file is opened again: the record set came from the old handle, and adding
    // to the old binding would bind the boxes twice. If the file or the page cannot be opened,
    // m_page stays empty and save() has nothing to write.
    m_page.reset();
    m_binding = ui::RecordFormBinding();
    try {
        m_file = declarations::dvv::openWorkFile();
        m_page = declarations::dvv::openFirstPage(*m_file);
        m_page->moveFirst();
    } catch (const std::exception& e) {
        ui::showError(e, QStringLiteral("Fisierul declaratiei de valoare nu a putut fi deschis.\r\n"), this);
        return;
    }
    for (const PageBox& b : kPageBoxes)
        m_binding.add(findChild<QWidget*>(QString::fromLatin1(b.name)), m_page->columnIndex(QString::fromLatin1(b.column)),
                      b.kind, QString::fromLatin1(b.caption));
    for (int i = 0; i < 7; ++i) {
        m_binding.add(m_yes.at(i), m_page->columnIndex(declarations::dvv::answerColumn(i + 1, true)),
                      ui::FormValue::Flag);
        m_binding.add(m_no.at(i), m_page->columnIndex(declarations::dvv::answerColumn(i + 1, false)),
                      ui::FormValue::Flag);
    }
    m_binding.load(*m_page);
    // Only question 7.a) is adjusted on opening. The changed check boxes reach the file with the
    // next save(), not here.
    const declarations::AnswerPair first =
        declarations::answerOnOpening({m_yes.at(0)->isChecked(), m_no.at(0)->isChecked()});
    m_yes.at(0)->setChecked(first.yes);
    m_no.at(0)->setChecked(first.no);
}

// clicked arrives after the box has changed, so the pair read here already holds the new state;
// the rule returns what both boxes are to show.
void Frm_Pagini_Prima::answerClicked(int element, bool yes)
{
    const declarations::AnswerPair pair = declarations::answerAfterClick(
        element + 1, yes, {m_yes.at(element)->isChecked(), m_no.at(element)->isChecked()});
    m_yes.at(element)->setChecked(pair.yes);
    m_no.at(element)->setChecked(pair.no);
}

// Writes the form to the current row and tells the caller whether it may go on. False means a
// refused value or an error, already shown.
bool Frm_Pagini_Prima::save()
{
    if (!m_page || m_page->rowCount() == 0 || m_page->isEof() || m_page->isBof())
        return true; // an empty Pag_1 stores nothing
    QString refusal;
    try {
        // A non-empty text is the reason for a refusal; the update is then skipped and cancelled
        // below.
        refusal = m_binding.write(*m_page);
        if (refusal.isEmpty())
            m_page->update();
    } catch (const std::exception& e) {
        m_page->cancelUpdate();
        MessageBox::show(ui::numberedErrorText(e), MessageBox::titleError(), MessageBox::Icon::Error);
        return false;
    }
    if (!refusal.isEmpty()) {
        m_page->cancelUpdate();
        MessageBox::show(refusal, MessageBox::titleError(), MessageBox::Icon::Error);
        return false;
    }
    return true;
}

void Frm_Pagini_Prima::showOtherPages()
{
    if (!save())
        return;
    // With WA_DeleteOnClose the object is deleted later, from the event loop, so the method can
    // still finish after close().
    close();
    ui::WindowRegistry::instance().show(QStringLiteral("Frm_Pagini_Restul"));
}

void Frm_Pagini_Prima::print()
{
    // printValueDeclaration() opens the work file itself, so what is on screen has to be stored
    // first.
    if (!save())
        return;
    // Taken before close(), since this window may be deleted while printing goes on; the lines
    // after close() touch no member.
    QWidget* owner = parentWidget();
    close();
    ui::WindowRegistry::instance().closeOtherForms(QStringLiteral("Frm_Meniu_Principal"), QStringLiteral("d"));
    printValueDeclaration(owner);
}

} // namespace tarvix
