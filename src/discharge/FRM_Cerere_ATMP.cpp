/*
 * Builds the request window from one table of boxes, fills it for a declaration group and passes
 * its content to two printouts and to text files. The table's names are the keys by which boxText
 * and setBoxText reach the widgets, files are written and boxes() feeds the reports. apply decides
 * whether fill may run; fill clears every box, then writes goods, applicant, remembered values and
 * heading. The goods live in the grid alone: showGoods loads them and goods() reads them back with
 * the user's edits, relying on the column order and the field names kept in m_goodsFields.
 */
#include "FRM_Cerere_ATMP.h"

#include "RequestWindowParts.h"

#include "discharge/logic/AdmissionFiles.h"
#include "discharge/logic/RequestSources.h"
#include "discharge/logic/RequestTerms.h"

#include "core/AppPaths.h"
#include "core/Decimal.h"
#include "core/DisplayFormat.h"
#include "database/DbValue.h"
#include "reports/logic/ReportRequest.h"
#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/WindowRegistry.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace tarvix {

using ui::MessageBox;

namespace {

// A box of the form: its name, the label over it (its section's title), the sub-label beside
// it (the part of the section), its place, whether it has several lines, and whether its title
// stands beside it, on its line at its left, where the box above leaves no room over it.
struct AdmissionBox {
    // Serves as object name, as key in m_boxes and as the name written to the saved files, so
    // renaming a box makes fillFromSaved and the remembered values pass over the lines stored
    // under the old name.
    const char* name;
    const char* label;
    const char* sub;
    int left, top, width, height;
    bool multiLine;
    bool titleBeside;
};

// A row added here gets its widget, its place in boxNames() and its line in saved requests without
// further code, but reaches the printouts only when boxes() copies it too. The row order is also
// the order of the lines in a saved request.
const AdmissionBox kAdmissionBoxes[] = {
    {"Numar", "Numar si data cerere", nullptr, 8640, 360, 975, 285, false, false},
    {"DataCerere", nullptr, nullptr, 9840, 360, 1935, 285, false, false},
    {"Ctl_1", "1. Solicitant", nullptr, 120, 360, 4695, 885, true, false},
    {"Ctl_2", "2. Regim Vamal", nullptr, 120, 1560, 4695, 285, false, false},
    {"Ctl_3", "3. Tipul Cererii", nullptr, 4800, 1560, 2000, 285, false, false},
    {"Ctl_4", "4. Formular supl", nullptr, 6840, 1560, 2000, 285, false, false},
    {"Ctl_5", "5. Locul si tipul contabilitatilor / evidentelor", nullptr, 4080, 2100, 4815, 285, false, false},
    {"Ctl_6_a", "6. Termenul de valabilitate al autorizatiei", "a", 480, 2700, 3255, 285, false, false},
    {"Ctl_6_b", nullptr, "b", 4080, 2700, 4815, 285, false, false},
    {"Ctl_9", "9. Informatii privind activitatile planificate", nullptr, 4080, 4440, 4815, 285, false, false},
    {"Ctl_10", "10. Conditii economice", nullptr, 2280, 4755, 6615, 285, false, true},
    {"Ctl_11_a", "11. Birourile vamale", "   a) de plasare", 2400, 5280, 6495, 285, false, false},
    {"Ctl_11_b", nullptr, "   b) de incheiere", 2400, 5520, 6495, 285, false, false},
    {"Ctl_11_c", nullptr, "   c) de incheiere", 2400, 5760, 6495, 285, false, false},
    {"Ctl_12", "12. Identificare", nullptr, 120, 6360, 5295, 525, false, false},
    {"Ctl_13", "13 Termen de incheiere (luni)", nullptr, 5400, 6360, 3500, 525, false, false},
    {"Ctl_14_a", "14. Proceduri simplificate", "a", 480, 7200, 3255, 285, false, false},
    {"Ctl_14_b", nullptr, "b", 4080, 7200, 4815, 285, false, false},
    {"Ctl_15", "15. Transfer", nullptr, 1440, 7560, 7455, 285, false, true},
    {"Ctl_16", "16. Informatii suplimentare", nullptr, 2760, 7920, 6135, 285, false, true},
    {"Ctl_17_B", "Numele persoanei care semneaza cererea", nullptr, 600, 8640, 3615, 285, false, false},
    {"Nume_SefBV", "Nume Sef Birou Vamal", nullptr, 5400, 8640, 3615, 285, false, false},
    {"Antet", "Antetul (nume si adresa biroului vamal)", nullptr, 4920, 240, 3615, 975, true, false},
};

discharge::AdmissionFiles admissionFiles()
{
    return discharge::AdmissionFiles(AppPaths::dataFolder());
}

// Empty or exactly one space counts as blank; two spaces or a lone line break count as content.
// The test decides which boxes stored values may fill, and also refuses a save name.
bool isBlank(const QString& text)
{
    return text.isEmpty() || text == QLatin1String(" ");
}

const QStringList kGoodsCaptions{QStringLiteral("Cod Vamal"), QStringLiteral("Descriere"), QStringLiteral("Cantitate"),
                                 QStringLiteral("UM"), QStringLiteral("Valoare")};
// Runs parallel to kGoodsCaptions, in twips: five entries for the five visible columns. showGoods
// indexes it with c < 5, so that limit and both lists have to change together.
const int kGoodsWidths[] = {1200, 2700, 1400, 1000, 1400};

} // namespace

FRM_Cerere_ATMP::FRM_Cerere_ATMP(QWidget* parent) : QWidget(parent, Qt::Window)
{
    requestwindow::setUpFormWindow(*this, QStringLiteral("FRM_Cerere_ATMP"),
                                   QStringLiteral("Cerere de Autorizare a Regimului de Admitere Temporara"), 12000, 9400);
    for (const AdmissionBox& b : kAdmissionBoxes) {
        // The heading box is picked by its name before multiLine is looked at. The casts to
        // QWidget* are needed because the branches of the conditional must share one type. boxText
        // and setBoxText handle just QLineEdit and QPlainTextEdit, so another kind of widget here
        // would read as empty.
        QWidget* box = QLatin1String(b.name) == QLatin1String("Antet")
            ? static_cast<QWidget*>(requestwindow::headingBox(this, b.left, b.top, b.width, b.height))
            : b.multiLine ? static_cast<QWidget*>(new QPlainTextEdit(this))
                          : static_cast<QWidget*>(new QLineEdit(this));
        ui::placeTwips(box, QLatin1String(b.name), b.left, b.top, b.width, b.height);
        m_boxes.insert(QLatin1String(b.name), box);
        // A section's title stands over its box, as wide as its text: a wider one would lie over
        // the part named beside a box of the line above. Where the box above leaves no room, the
        // title stands on the box's line, ending at its left edge.
        if (b.label && b.titleBeside) {
            auto* label = new QLabel(QLatin1String(b.label), this);
            label->setObjectName(QStringLiteral("Lbl_") + QLatin1String(b.name));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const int width = label->fontMetrics().horizontalAdvance(label->text()) + 6;
            label->setGeometry(ui::twips(b.left) - width - 3, ui::twips(b.top), width, ui::twips(b.height));
        } else if (b.label) {
            // The title takes the 240 twips above the box: for Ctl_2, with top 1560, it starts at
            // 1320. It is placed with width 0 because the needed width is known only from the
            // label's own font, measured on the next step.
            auto* label = ui::placeTwips(new QLabel(QLatin1String(b.label), this),
                                         QStringLiteral("Lbl_") + QLatin1String(b.name), b.left, b.top - 240, 0, 240);
            label->resize(label->fontMetrics().horizontalAdvance(label->text()) + 6, label->height());
        }
        // A part of a section is named on the box's left, its leading blanks kept.
        if (b.sub) {
            auto* sub = new QLabel(QLatin1String(b.sub), this);
            sub->setObjectName(QStringLiteral("Lbl_") + QLatin1String(b.name) + QStringLiteral("_Sub"));
            const int width = sub->fontMetrics().horizontalAdvance(sub->text()) + 6;
            sub->setGeometry(ui::twips(b.left) - width - 3, ui::twips(b.top), width, ui::twips(b.height));
        }
    }
    ui::placeTwips(new QLabel(QStringLiteral("7. Marfuri destinate a fi plasate sub regim vamal"), this),
                   QStringLiteral("Lbl_Grid_7"), 120, 3000, 8775, 240);
    // The grid is not put in m_boxes, so saving, remembering and fillFromSaved pass the goods by.
    // The event filter gives it its Insert and Delete keys.
    m_goods = ui::placeTwips(new QTableWidget(this), QStringLiteral("Grid_7"), 120, 3240, 8775, 945);
    m_goods->installEventFilter(this);
    const auto button = [this](const char* name, const char* text, int left, int top) {
        auto* b = ui::placeTwips(new ui::CommandButton(QLatin1String(text), this), QLatin1String(name), left, top,
                                 2300, 375);
        return b;
    };
    connect(button("CmdTipareste", "Tipareste Cerere", 9480, 3720), &QPushButton::clicked, this,
            &FRM_Cerere_ATMP::printRequest);
    connect(button("CmdAutorizatia", "Tipareste Autorizatie", 9480, 4320), &QPushButton::clicked, this,
            &FRM_Cerere_ATMP::printAuthorisation);
    connect(button("CmdAlegeCerere", "Alege o cerere salvata", 9480, 6000), &QPushButton::clicked, this,
            [] { ui::WindowRegistry::instance().show(QStringLiteral("FRM_Lista_Cerere_ATMP")); });
    connect(button("CmdSalvezaCerere", "Salveaza Cererea", 9480, 6960), &QPushButton::clicked, this,
            [this] { saveRequest(); });
    // The authorisation form printed straight on the printer, the same customs office's heading.
    connect(button("CmdAutorizatieFormular", "Autorizatie (formular)", 9480, 5160), &QPushButton::clicked, this,
            [] { ui::WindowRegistry::instance().show(QStringLiteral("FRM_ATMP")); });
    connect(button("CmdRetineAntet", "Retine Date Antet", 8640, 960), &QPushButton::clicked, this,
            [this] { keepHeader(); });
}

const QStringList& FRM_Cerere_ATMP::boxNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const AdmissionBox& b : kAdmissionBoxes)
            n << QLatin1String(b.name);
        return n;
    }();
    return names;
}

const QStringList& FRM_Cerere_ATMP::rememberedBoxes()
{
    // Each name must match one in kAdmissionBoxes, since boxText answers an unknown name with an
    // empty string and no error. closeEvent writes these boxes and fill accepts only these from
    // the defaults, so both follow this one list.
    static const QStringList names{QStringLiteral("Ctl_3"),    QStringLiteral("Ctl_6_a"),   QStringLiteral("Ctl_9"),
                                   QStringLiteral("Ctl_10"),   QStringLiteral("Ctl_11_a"),  QStringLiteral("Ctl_11_b"),
                                   QStringLiteral("Ctl_11_c"), QStringLiteral("Ctl_12"),    QStringLiteral("Ctl_14_a"),
                                   QStringLiteral("Ctl_14_b"), QStringLiteral("Ctl_17_B"), QStringLiteral("Nume_SefBV")};
    return names;
}

// An unknown name finds a null widget, both casts fail and the result is empty. Multi-line text
// leaves with CR LF line ends, which setBoxText turns back into the single line feeds the editor
// uses, so a text survives being saved and loaded.
QString FRM_Cerere_ATMP::boxText(const QString& name) const
{
    QWidget* box = m_boxes.value(name);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(box))
        return discharge::withCrLf(text->toPlainText());
    return {};
}

void FRM_Cerere_ATMP::setBoxText(const QString& name, const QString& text)
{
    QWidget* box = m_boxes.value(name);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// The group's identity decides: the same group leaves typed text and edited goods untouched, while
// another group replaces them only after a Yes, with No as the default answer. A refusal keeps the
// old m_group, so the next request for that other group asks again. The result is true on each
// path, refusal included.
bool FRM_Cerere_ATMP::apply(const Request& request)
{
    const QString group = request.entry.group().identity();
    if (m_group) {
        if (*m_group == group)
            return true;
        if (MessageBox::showWithDefault(
                QStringLiteral("Cererea deschisa este pentru alta declaratie.\r\nO completati din nou pentru "
                               "declaratia selectata ?"),
                MessageBox::titleMessage(), MessageBox::Icon::Question, MessageBox::Buttons::YesNo,
                MessageBox::Answer::No)
            != MessageBox::Answer::Yes)
            return true;
    }
    fill(request.entry);
    m_group = group;
    return true;
}

// Clearing comes first because the remembered values go only into blank boxes; without it the
// previous group's text would hold them off. When the goods cannot be read the failure is shown
// and the work goes on with an empty result, so the grid is emptied and the applicant, defaults
// and heading are still filled.
void FRM_Cerere_ATMP::fill(const entries::SelectedEntry& entry)
{
    for (const QString& name : boxNames())
        setBoxText(name, QString());
    db::ResultSet goods;
    try {
        goods = discharge::admissionGoods(firmDatabase(), entry.group());
    } catch (const std::exception& e) {
        requestwindow::showFailure(e);
    }
    showGoods(goods);
    if (!goods.isEmpty()) {
        // The first row speaks for the whole group: its term fills box 6 b and, counted from the
        // same row's DV_Data, the months in box 13.
        const QDate term = db::DbValue::toDate(goods.value(0, QStringLiteral("Termen")));
        setBoxText(QStringLiteral("Ctl_2"),
                   QStringLiteral("ADMITERE TEMPORARA  -  ") + goods.value(0, QStringLiteral("regim")).toString());
        setBoxText(QStringLiteral("Ctl_6_b"), DisplayFormat::shortDate(term));
        setBoxText(QStringLiteral("Ctl_13"),
                   discharge::admissionMonths(db::DbValue::toDate(goods.value(0, QStringLiteral("DV_Data"))), term));
    }
    const AppState& s = session();
    // The captions are written even when a firm detail is empty, so this box is never blank after
    // a fill and fillFromSaved leaves it alone.
    setBoxText(QStringLiteral("Ctl_1"),
               QStringList{s.CurrentFirmName, QStringLiteral("Adresa: ") + s.CurrentFirmAddress,
                           s.CurrentFirmTown + QStringLiteral(" - ") + s.CurrentFirmPostalCode,
                           QStringLiteral("CUI: ") + s.CurrentFirmFiscalCode,
                           QStringLiteral("Nr.Reg.Com: ") + s.CurrentFirmRegisterNumber,
                           QStringLiteral("Telefon: ") + s.CurrentFirmPhone}
                   .join(QStringLiteral("\r\n")));
    const discharge::AdmissionFiles files = admissionFiles();
    // Names outside rememberedBoxes() are ignored, so a defaults file cannot write over the
    // applicant or the regime. If a name occurs twice, the first value that is not blank stays,
    // because the second then meets a filled box.
    for (const discharge::BoxLine& line : files.readDefaults())
        if (rememberedBoxes().contains(line.name) && isBlank(boxText(line.name)))
            setBoxText(line.name, line.value);
    if (const std::optional<QString> header = files.readHeader())
        setBoxText(QStringLiteral("Antet"), *header);
}

// Columns are taken by position: 0 code, 1 description, 2 quantity, 3 unit, 4 value, and from 5 on
// hidden. The fields are kept because goods() rebuilds a result set with the same names; a
// procedure that returns another column order would shift captions, number handling and hiding.
void FRM_Cerere_ATMP::showGoods(const db::ResultSet& goods)
{
    m_goodsFields = goods.fields();
    m_goods->clear();
    m_goods->setColumnCount(int(m_goodsFields.size()));
    m_goods->setRowCount(goods.rowCount());
    QStringList captions = kGoodsCaptions;
    for (int c = int(captions.size()); c < m_goodsFields.size(); ++c)
        captions << m_goodsFields.at(c);
    m_goods->setHorizontalHeaderLabels(captions);
    for (int r = 0; r < goods.rowCount(); ++r) {
        for (int c = 0; c < goods.fieldCount(); ++c) {
            const QVariant value = goods.value(r, c);
            // Only quantity and value go through Decimal; a null or unreadable one falls back to
            // the variant's own text. The untouched value is stored under UserRole, from where
            // goods() takes the hidden columns.
            const std::optional<Decimal> number =
                (c == 2 || c == 4) && !db::DbValue::isNull(value) ? Decimal::fromVariant(value) : std::nullopt;
            auto* item = new QTableWidgetItem(number ? number->toString() : value.toString());
            item->setData(Qt::UserRole, value);
            if (c == 2 || c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_goods->setItem(r, c, item);
        }
    }
    for (int c = 0; c < m_goodsFields.size(); ++c) {
        if (c < 5)
            m_goods->setColumnWidth(c, ui::twips(kGoodsWidths[c]));
        else
            m_goods->setColumnHidden(c, true);
    }
}

// The goods as the printouts read them: the shown columns as typed (quantities and values as
// numbers), the hidden ones as the procedure gave them.
db::ResultSet FRM_Cerere_ATMP::goods() const
{
    // A row added with Insert has no items until a cell is typed in, hence the null check. If only
    // its quantity is typed, the row reads as null, null, the number, null, null, and null for
    // each hidden column. Text that Decimal cannot read in column 2 or 4 also becomes null.
    db::ResultSet rows(m_goodsFields);
    for (int r = 0; r < m_goods->rowCount(); ++r) {
        QVector<QVariant> row;
        for (int c = 0; c < m_goodsFields.size(); ++c) {
            const QTableWidgetItem* item = m_goods->item(r, c);
            if (!item) {
                row << QVariant();
            } else if (c >= 5) {
                row << item->data(Qt::UserRole);
            } else if (c == 2 || c == 4) {
                const std::optional<Decimal> number = Decimal::fromString(item->text().trimmed());
                row << (number ? number->toVariant() : QVariant());
            } else {
                row << item->text();
            }
        }
        rows.appendRow(row);
    }
    return rows;
}

// Returning true keeps the key from the grid itself. Delete is consumed whatever the answer, and
// with no current row (-1) it passes on as an ordinary key. Insert adds its row at the end, not at
// the current one.
bool FRM_Cerere_ATMP::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_goods && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // While a cell is edited its keys go to the editor, not here.
        if (key->key() == Qt::Key_Delete && m_goods->currentRow() >= 0) {
            if (MessageBox::show(QStringLiteral("Stergeti inregistrarea ?"), MessageBox::programTitle(),
                                 MessageBox::Icon::Question, MessageBox::Buttons::YesNoCancel)
                == MessageBox::Answer::Yes)
                m_goods->removeRow(m_goods->currentRow());
            return true;
        }
        if (key->key() == Qt::Key_Insert) {
            m_goods->insertRow(m_goods->rowCount());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

reports::AdmissionBoxes FRM_Cerere_ATMP::boxes() const
{
    reports::AdmissionBoxes b;
    // The grid is read afresh at each call, so a printout gets the goods as they stand at that
    // moment, deleted and added rows included.
    b.goods = reports::ReportPayload::share(goods());
    const auto t = [this](const char* name) { return boxText(QLatin1String(name)); };
    b.Numar = t("Numar");
    b.DataCerere = t("DataCerere");
    b.Ctl_1 = t("Ctl_1");
    b.Ctl_2 = t("Ctl_2");
    b.Ctl_3 = t("Ctl_3");
    b.Ctl_4 = t("Ctl_4");
    b.Ctl_5 = t("Ctl_5");
    b.Ctl_6_a = t("Ctl_6_a");
    b.Ctl_6_b = t("Ctl_6_b");
    b.Ctl_9 = t("Ctl_9");
    b.Ctl_10 = t("Ctl_10");
    b.Ctl_11_a = t("Ctl_11_a");
    b.Ctl_11_b = t("Ctl_11_b");
    b.Ctl_11_c = t("Ctl_11_c");
    b.Ctl_12 = t("Ctl_12");
    b.Ctl_13 = t("Ctl_13");
    b.Ctl_14_a = t("Ctl_14_a");
    b.Ctl_14_b = t("Ctl_14_b");
    b.Ctl_15 = t("Ctl_15");
    b.Ctl_16 = t("Ctl_16");
    b.Ctl_17_B = t("Ctl_17_B");
    b.Antet = t("Antet");
    b.Nume_SefBV = t("Nume_SefBV");
    return b;
}

void FRM_Cerere_ATMP::printRequest()
{
    requestwindow::showPrintout(QStringLiteral("CERERE_ADTM"), boxes());
}

void FRM_Cerere_ATMP::printAuthorisation()
{
    requestwindow::showPrintout(QStringLiteral("AUTORIZATIE_ADTM"), boxes());
}

// The steps run from harmless to final: name, path, consent to overwrite, then writing. Cancelling
// or a blank name ends quietly, a name that gives no path is explained to the user, and a failed
// write is shown; each returns false. The lines hold the boxes only, so edits to the goods are not
// part of a saved request.
bool FRM_Cerere_ATMP::saveRequest()
{
    QString name;
    if (!MessageBox::input(QStringLiteral("Introduceti numele"), name, QStringLiteral("NUME SALVARE")) || isBlank(name))
        return false;
    const discharge::AdmissionFiles files = admissionFiles();
    const std::optional<QString> path = files.savedRequestFile(name);
    if (!path) {
        MessageBox::show(discharge::AdmissionFiles::nameRefusal(name), MessageBox::titleError(),
                         MessageBox::Icon::Error);
        return false;
    }
    if (QFileInfo::exists(*path)
        && MessageBox::showWithDefault(QStringLiteral("Exista deja o cerere salvata cu numele \"%1\".\r\nO "
                                                      "inlocuiti ?")
                                           .arg(name),
                                       MessageBox::titleMessage(), MessageBox::Icon::Question,
                                       MessageBox::Buttons::YesNo, MessageBox::Answer::No)
               != MessageBox::Answer::Yes)
        return false;
    QList<discharge::BoxLine> lines;
    for (const QString& box : boxNames())
        lines.append({box, boxText(box)});
    try {
        discharge::AdmissionFiles::writeRequest(*path, lines);
    } catch (const std::exception& e) {
        requestwindow::showFailure(e);
        return false;
    }
    return true;
}

// Lines with unknown names are skipped and filled boxes win. After a normal fill, for example, a
// saved Ctl_1 is ignored because the applicant's block is there, while a saved Numar goes in if
// nothing was typed.
void FRM_Cerere_ATMP::fillFromSaved(const QString& path)
{
    for (const discharge::BoxLine& line : discharge::AdmissionFiles::readRequest(path))
        if (m_boxes.contains(line.name) && isBlank(boxText(line.name)))
            setBoxText(line.name, line.value);
}

bool FRM_Cerere_ATMP::keepHeader()
{
    try {
        admissionFiles().writeHeader(boxText(QStringLiteral("Antet")));
    } catch (const std::exception& e) {
        requestwindow::showFailure(e);
        return false;
    }
    return true;
}

// Blank boxes are written too, so a remembered value the user has emptied does not come back at
// the next fill. The list window is unloaded as well, since its choice has no use without this
// window.
void FRM_Cerere_ATMP::closeEvent(QCloseEvent* event)
{
    QList<discharge::BoxLine> lines;
    for (const QString& name : rememberedBoxes())
        lines.append({name, boxText(name)});
    try {
        admissionFiles().writeDefaults(lines);
    } catch (const std::exception&) {
        // Closing goes on; the defaults stay as they were.
    }
    ui::WindowRegistry::instance().unload(QStringLiteral("FRM_Lista_Cerere_ATMP"));
    QWidget::closeEvent(event);
}

} // namespace tarvix
