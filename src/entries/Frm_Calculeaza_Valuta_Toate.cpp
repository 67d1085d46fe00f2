/*
 * Recalculates all declaration groups in one batch, or resets the tax rates of the lines, from two
 * buttons of one window. The constructor reads the groups to show their number; recalculate() uses
 * that list up, and either run drops it so that the next recalculation reads it anew. Both runs
 * lock the two buttons, show progress through a callback given an index and a total, and put their
 * outcome into the read-only report.
 */
#include "Frm_Calculeaza_Valuta_Toate.h"
#include "core/DisplayFormat.h"

#include "database/DbError.h"
#include "session/AppState.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>

namespace tarvix {

namespace {

// i of n as a percentage rounded half up to two decimals, in the locale's notation ("25",
// "33,33"): whole numbers only, no floating point.
QString progressPercent(int i, int n)
{
    // Without a total there is nothing to divide by, so the progress reads "0".
    if (n <= 0)
        return QStringLiteral("0");
    // Adding n before dividing by 2n rounds half up: 2 of 3 gives (40000 + 3) / 6 = 6667, shown as
    // "66,67" in a comma locale. The product is formed in 64 bits because i * 20000 leaves the
    // range of int above 107374.
    const qint64 hundredths = (qint64(i) * 20000 + n) / (2 * qint64(n));
    QString text = QLocale().toString(hundredths / 100);
    const int fraction = int(hundredths % 100);
    if (fraction != 0) {
        // Padding to two digits keeps small fractions right: 1 of 2000 gives 5 hundredths, hence
        // "0,05" and not "0,5". One trailing zero is dropped, so 1 of 8, 1250 hundredths, reads
        // "12,5".
        QString digits = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLocale().decimalPoint() + digits;
    }
    return text;
}

// Used where a whole step fails, in readGroups() and resetTaxRates(). Groups that fail within a
// batch are listed with their reason in the report instead.
void showBatchError(const std::exception& e)
{
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    ui::MessageBox::show(QStringLiteral("Eroare: ") + (dbError ? dbError->nativeCode() : QString())
                         + QStringLiteral("\r\n") + (dbError ? dbError->message() : QString::fromUtf8(e.what())));
}

QString groupText(const entries::DeclarationGroupRow& row)
{
    return row.group.Cod_Vama + QStringLiteral(" / ") + row.group.Cod_Furnizor + QStringLiteral(" / ")
        + row.group.Fel_Import + QStringLiteral(" / DV ") + row.group.DV_Numar.value_or(QString())
        + QStringLiteral(" - ") + DisplayFormat::shortDate(row.group.DV_Data) + QStringLiteral(" / ")
        + row.group.Doc_Transport;
}

} // namespace

Frm_Calculeaza_Valuta_Toate::Frm_Calculeaza_Valuta_Toate(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Calculeaza_Valuta_Toate"));
    setWindowTitle(QStringLiteral("Calculeaza valuta toate"));
    // Closing the window deletes it, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(9000), ui::twips(6000));
    m_summary =
        ui::placeTwips(new QLabel(QStringLiteral("Label2"), this), QStringLiteral("Label2"), 240, 240, 8400, 315);
    m_progress = ui::placeTwips(new QLabel(this), QStringLiteral("Label1"), 240, 720, 8400, 315);
    m_calculate = ui::placeTwips(new ui::CommandButton(QStringLiteral("Calculeaza"), this),
                                 QStringLiteral("CmdCalculeaza"), 240, 1200, 2400, 495);
    m_reset = ui::placeTwips(new ui::CommandButton(QStringLiteral("Setare taxe Magazie Continut"), this),
                             QStringLiteral("CMD_Setare_Taxe_Magazie_Continut"), 2880, 1200, 3600, 495);
    m_report = ui::placeTwips(new QPlainTextEdit(this), QStringLiteral("Txt_Raport"), 240, 1920, 8400, 3800);
    m_report->setReadOnly(true);
    connect(m_calculate, &QPushButton::clicked, this, [this] { recalculate(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { resetTaxRates(); });
    // When the reading fails its error has already been shown and the window still opens;
    // recalculate() then tries to read the groups again.
    if (readGroups())
        m_summary->setText(QStringLiteral("Se va calcula pentru : ") + QString::number(m_groups->size())
                           + QStringLiteral(" Importuri"));
}

bool Frm_Calculeaza_Valuta_Toate::readGroups()
{
    try {
        m_groups = entries::declarationGroups(firmDatabase());
    } catch (const std::exception& e) {
        showBatchError(e);
        // Unset differs from empty: an unset list makes recalculate() read again, while an empty
        // one counts as a finished reading.
        m_groups.reset();
        return false;
    }
    return true;
}

// Both buttons are switched together because the two runs share the report, the progress label and
// m_groups.
void Frm_Calculeaza_Valuta_Toate::setRunning(bool running)
{
    m_calculate->setEnabled(!running);
    m_reset->setEnabled(!running);
}

bool Frm_Calculeaza_Valuta_Toate::recalculate()
{
    // A second run reads the groups again: the first one may have changed them.
    if (!m_groups && !readGroups())
        return false;
    // The copy has to be taken before the reset, which marks the list as used up while the run
    // still works on it.
    const QList<entries::DeclarationGroupRow> groups = *m_groups;
    m_groups.reset();
    const AppState& state = session();
    setRunning(true);
    m_report->clear();
    const entries::BatchReport report = entries::recalculateAllGroups(
        state.FirmConnection, groups, {state.LeiRoundingDecimals, state.CurrencyRoundingDecimals, state.TaxDecimals},
        [this](int index, int total, const entries::DeclarationGroupRow& row) {
            m_progress->setText(QStringLiteral("Se calculeaza : ") + row.group.DV_Numar.value_or(QString())
                                + QStringLiteral(" - ") + DisplayFormat::shortDate(row.group.DV_Data)
                                + QStringLiteral("    . . . . .  ") + progressPercent(index, total)
                                + QStringLiteral("  %"));
            // The batch keeps the event loop busy, so the new progress text is painted only by
            // handling events here. User input is left out, so no click or key is handled in the
            // middle of a group.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    QStringList lines{QStringLiteral("Calculate: ") + QString::number(report.calculated)};
    const auto list = [&lines](const QString& heading, const QList<entries::BatchGroupOutcome>& outcomes) {
        // A heading appears only with groups under it; a batch in which all were calculated
        // reports the single line "Calculate: " and the number.
        if (outcomes.isEmpty())
            return;
        lines << heading;
        for (const entries::BatchGroupOutcome& o : outcomes)
            lines << QStringLiteral("  ") + groupText(o.row) + QStringLiteral(" : ") + o.reason;
    };
    list(QStringLiteral("Esuate (neschimbate):"), report.failed);
    list(QStringLiteral("Antete diferite (neschimbate):"), report.disagreeing);
    list(QStringLiteral("Validate (neschimbate):"), report.validated);
    m_report->setPlainText(lines.join(QLatin1Char('\n')));
    setRunning(false);
    return true;
}

bool Frm_Calculeaza_Valuta_Toate::resetTaxRates()
{
    // Dropped before the run starts, so the next recalculation reads the groups again even when
    // this one fails halfway.
    m_groups.reset();
    setRunning(true);
    m_report->clear();
    bool done = false;
    try {
        const entries::TaxRateResetReport report =
            entries::resetLineTaxRates(firmDatabase(), [this](int index, int total) {
                m_progress->setText(QStringLiteral("Se calculeaza . . . . .  ") + progressPercent(index, total)
                                    + QStringLiteral("  %"));
                // Paints the label at once without handling other events, unlike the batch above.
                m_progress->repaint();
            });
        m_report->setPlainText(QStringLiteral("Linii: %1, actualizate: %2, validate (neschimbate): %3")
                                   .arg(report.lines)
                                   .arg(report.updated)
                                   .arg(report.validated));
        done = true;
    } catch (const std::exception& e) {
        showBatchError(e);
    }
    // Both the finished and the failed run come through here, so the buttons are enabled again;
    // after a failure the report stays empty.
    setRunning(false);
    return done;
}

} // namespace tarvix
