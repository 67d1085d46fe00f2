/*
 * Recalculates one entry with an exchange rate and optional added costs. apply() takes over the
 * entry, picks the modality and fills labels, rate and currencies; calculate() then turns the
 * boxes into values, runs recalculateDocument with the session's connection and rounding decimals,
 * and unloads the window when that succeeds. Both share m_entry, so apply() has to come before
 * calculate().
 */
#include "Frm_CalculeazaValuta.h"

#include "lookup/logic/CodeLists.h"
#include "core/DisplayFormat.h"

#include "entries/logic/DocumentRecalculation.h"

#include "core/Decimal.h"
#include "database/DbError.h"
#include "database/DbValue.h"
#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/Guarded.h"
#include "widgets/GridValueParser.h"
#include "widgets/LookupCombo.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/ShowError.h"
#include "widgets/WaitCursor.h"
#include "widgets/WindowRegistry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>

namespace tarvix {

namespace {

// The error of a calculation as the chains show it: "Eroare: ", its number, CR LF, its text.
void showCalculationError(const std::exception& e)
{
    // An exception that is no DbError has no number: the first line is then just "Eroare: " and
    // the second holds its what() text, read as UTF-8.
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    ui::MessageBox::show(QStringLiteral("Eroare: ") + (dbError ? dbError->nativeCode() : QString())
                         + QStringLiteral("\r\n") + (dbError ? dbError->message() : QString::fromUtf8(e.what())));
}

// A stored rate in the user's notation; "0" when there is none.
QString rateText(const QVariant& stored, const QLocale& locale)
{
    // A null and a value that does not convert to a Decimal both end as "0", so the box is filled
    // in either case.
    const auto rate = db::DbValue::isNull(stored) ? std::nullopt : Decimal::fromVariant(stored);
    if (!rate)
        return QStringLiteral("0");
    // The decimal point is swapped for the locale's sign, for example "4.97" to "4,97". The caller
    // passes the box's own locale, the same one calculate() parses the text with.
    QString text = rate->toShortString();
    text.replace(QLatin1Char('.'), locale.decimalPoint());
    return text;
}

} // namespace

Frm_CalculeazaValuta::Frm_CalculeazaValuta(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    // calculate() unloads the window by this name, so it has to stay the one the registry derives
    // from Request.
    setObjectName(ui::windowNameOf<Request>());
    setWindowTitle(QStringLiteral("Calculeaza Valori si Taxe"));
    setFixedSize(ui::twips(4680), ui::twips(4635));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    ui::placeTwips(new QLabel(QStringLiteral("Selectia pentru care se va calcula valorile si taxele"), this),
                   QStringLiteral("Label8"), 40, 120, 4600, 255);
    // Five labels, 300 twips apart: Label2 stands at 480 and Label6 at 480 + 4 * 300 = 1680, just
    // above the rate row at 2040. apply() fills them by position, so their order counts.
    for (int i = 2; i <= 6; ++i)
        m_documentLabels << ui::placeTwips(new QLabel(this), QStringLiteral("Label%1").arg(i), 240, 480 + (i - 2) * 300,
                                           4200, 255);
    m_rateCaption = ui::placeTwips(new QLabel(QStringLiteral("Curs de schimb"), this), QStringLiteral("Label1"), 240,
                                   2040, 2400, 255);
    m_rate = ui::placeTwips(new QLineEdit(this), QStringLiteral("TxtCursSchimb"), 2760, 2010, 1680, 315);
    ui::placeTwips(new QLabel(QStringLiteral("Valoare de Adaugat"), this), QStringLiteral("Label9"), 240, 2520, 2400,
                   255);
    m_addedAmount = ui::placeTwips(new QLineEdit(this), QStringLiteral("TxtValoareAdaugat"), 2760, 2490, 1680, 315);
    ui::placeTwips(new QLabel(QStringLiteral("Curs de schimb"), this), QStringLiteral("Label10"), 240, 2940, 2400, 255);
    m_addedRate = ui::placeTwips(new QLineEdit(this), QStringLiteral("TxtCursAdaugat"), 2760, 2910, 1680, 315);
    ui::placeTwips(new QLabel(QStringLiteral("Moneda"), this), QStringLiteral("Label11"), 240, 3360, 2400, 255);
    m_addedCurrency =
        ui::placeTwips(new ui::LookupCombo(this), QStringLiteral("TxtMonedaAdaugat"), 2760, 3330, 1680, 315);
    m_addedCurrency->setColumns({QStringLiteral("COD"), QStringLiteral("DESCRIERE")}, {800, 3000});
    m_calculate = ui::placeTwips(new ui::CommandButton(QStringLiteral("Calculeaza"), this),
                                 QStringLiteral("CmdCalculeaza"), 1560, 3900, 1560, 495);
    m_calculate->setPlain(0x0080FF80);
    connect(m_calculate, &QPushButton::clicked, this, [this] { calculate(); });
}

bool Frm_CalculeazaValuta::apply(const Request& request)
{
    m_entry = request.entry;
    const bool import = entries::recalculatedAsImport(m_entry);
    // An import entry holds the list; another stays beside it. A window open the other way is
    // shown again in the new one.
    const Qt::WindowModality modality = import ? Qt::ApplicationModal : Qt::NonModal;
    // Qt ignores a change of modality while a window is visible; it takes effect at the next show.
    // Hence the hide() before the new modality is set; apply() does not show the window again
    // itself.
    if (isVisible() && windowModality() != modality)
        hide();
    setWindowModality(modality);

    const QString moneda = m_entry.Moneda;
    // Both branches give exactly five texts, one for each label, because the loop below reads them
    // by label index. For an import entry they are five empty strings, which also wipe the texts
    // of an entry shown earlier.
    const QStringList texts = import
        ? QStringList(5)
        : QStringList{QStringLiteral("Document Numar  : ") + m_entry.key.Document_Numar,
                      QStringLiteral("Document Data : ")
                          + DisplayFormat::shortDate(m_entry.key.Document_Data),
                      QStringLiteral("Magazia : ") + m_entry.key.Cod_Magazie,
                      QStringLiteral("Fel marfa : ") + m_entry.key.Cod_Intrare, QStringLiteral("Moneda : ") + moneda};
    for (int i = 0; i < m_documentLabels.size(); ++i)
        m_documentLabels[i]->setText(texts.at(i));
    m_rateCaption->setText(import ? QStringLiteral("Curs de schimb")
                                  : QStringLiteral("Curs de schimb  ") + moneda + QStringLiteral(" : "));
    // Each apply() replaces the text of the rate box with the stored rate of the new entry, so a
    // rate typed for the previous one is not carried over.
    m_rate->setText(rateText(m_entry.Curs_Schimb, m_rate->locale()));
    fillCurrencies();
    return true;
}

bool Frm_CalculeazaValuta::event(QEvent* event)
{
    // Activation also comes when the user returns from another window, so a currency added there
    // appears without reopening this one. The event still goes on to QDialog.
    if (event->type() == QEvent::WindowActivate)
        fillCurrencies();
    return QDialog::event(event);
}

void Frm_CalculeazaValuta::fillCurrencies()
{
    // An unreadable list leaves the box without one; the costs' currency then counts as "EUR".
    const QVariant chosen = m_addedCurrency->value();
    ui::silently([&] {
        m_addedCurrency->setRows(
            lookup::readCodeList(lookup::CodeList::Currencies, firmDatabase(), commonDatabase()));
    });
    // The choice was taken before the rows were replaced and is put back here, so that a refresh
    // in the middle of typing does not lose it. Without a choice nothing is set.
    if (!db::DbValue::isNull(chosen))
        m_addedCurrency->setValue(chosen);
}

bool Frm_CalculeazaValuta::calculate()
{
    // A currency text the combo refuses ends the run before any box is read.
    if (!m_addedCurrency->checkText())
        return false;
    entries::DocumentRecalculationValues values;
    // Each box in the user's notation (or point notation); an empty one is left to the rule.
    const auto read = [](const QLineEdit* box, const QString& caption, std::optional<Decimal>& out) {
        // A box holding only spaces counts as empty: the reading succeeds and out stays unset.
        // Text that is no number fails instead, so the two cases remain distinct.
        const QString text = box->text().trimmed();
        if (text.isEmpty())
            return true;
        const auto parsed = ui::GridValueParser::parse(text, ui::GridValueKind::Number, box->locale());
        // Either step can fail, the parsing or the conversion to Decimal; both leave out unset and
        // lead to the same message.
        out = parsed ? Decimal::fromVariant(*parsed) : std::nullopt;
        if (!out)
            ui::MessageBox::show(QStringLiteral("Eroare: \r\n") + caption + QStringLiteral(" : nu este un numar"));
        return out.has_value();
    };
    // The boxes are read in order and the first bad one stops the rest, so the user gets one
    // message at a time. Nothing has been sent to the database at this point.
    if (!read(m_rate, QStringLiteral("Curs de schimb"), values.rate)
        || !read(m_addedAmount, QStringLiteral("Valoare de Adaugat"), values.addedAmount)
        || !read(m_addedRate, QStringLiteral("Curs de schimb adaugat"), values.addedRate))
        return false;
    const QVariant currency = m_addedCurrency->value();
    values.addedCurrency = db::DbValue::isNull(currency) ? QString() : currency.toString();

    const AppState& state = session();
    // A run may take a while: a second click must not start another one.
    m_calculate->setEnabled(false);
    bool done = false;
    try {
        // The wait cursor lives only inside the try block: it is destroyed before the handler
        // runs, hence before the error message waits for the user.
        ui::WaitCursor wait;
        // m_entry still carries the stored rate; what the user typed travels in values, where an
        // unset number stands for an empty box.
        entries::recalculateDocument(state.FirmConnection, m_entry, values, state.LeiRoundingDecimals,
                                     state.CurrencyRoundingDecimals);
        done = true;
    } catch (const std::exception& e) {
        showCalculationError(e);
    }
    // Reached after success and after a caught exception alike, so a refused run leaves the button
    // ready for another try.
    m_calculate->setEnabled(true);
    // Unloading may end the life of this window, so it comes last: afterwards only the local done
    // is used, and no member should be touched.
    if (done)
        ui::WindowRegistry::instance().unload(objectName());
    return done;
}

} // namespace tarvix
