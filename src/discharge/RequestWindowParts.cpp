/*
 * Building blocks for the customs request windows: window set-up, placed boxes and labels, the
 * signatories, and the checks that precede a print. The signatories pass from the session into the
 * boxes, and from there both to the printout and, through remember(), back to the settings and the
 * session. The registration is checked step by step and written only when every check passes, with
 * a bool telling the caller whether printing may go on. Failures are shown here, so callers need
 * only act on the result.
 */
#include "RequestWindowParts.h"

#include "discharge/logic/AdmissionFiles.h"
#include "discharge/logic/RequestRegistration.h"
#include "database/DbError.h"
#include "firmui/FirmWindow.h"
#include "session/AppState.h"
#include "session/settings/SettingsCatalogue.h"
#include "session/settings/SettingsStore.h"
#include "widgets/CommandButton.h"
#include "widgets/GridValueParser.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/WindowRegistry.h"
#include "reports/logic/ReportRequest.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

namespace tarvix::requestwindow {

void setUpWindow(QWidget& window, const QString& name, const QString& caption, int width, int height)
{
    window.setObjectName(name);
    window.setWindowTitle(caption);
    window.setAttribute(Qt::WA_DeleteOnClose);
    // The size is fixed before the move, because the centring below subtracts the middle of the
    // window's own rectangle.
    window.setFixedSize(ui::twips(width), ui::twips(height));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

void setUpFormWindow(QWidget& window, const QString& name, const QString& caption, int width, int height)
{
    window.setObjectName(name);
    window.setWindowTitle(caption);
    window.setAttribute(Qt::WA_DeleteOnClose);
    // Changing a window flag hides a window that is already visible, so this belongs to set-up,
    // before the first show.
    window.setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    // Without an open main window the form keeps its default icon.
    if (QWidget* main = ui::WindowRegistry::instance().find(QStringLiteral("Frm_Meniu_Principal")))
        window.setWindowIcon(main->windowIcon());
    window.resize(ui::twips(width), ui::twips(height));
    // Maximising comes after resize(), so the size given above remains as the one to restore to.
    window.setWindowState(Qt::WindowMaximized);
}

QPlainTextEdit* headingBox(QWidget* parent, int left, int top, int width, int height)
{
    auto* heading = ui::placeTwips(new QPlainTextEdit(parent), QStringLiteral("Antet"), left, top, width, height);
    QFont small = heading->font();
    small.setPointSizeF(6.75);
    heading->setFont(small);
    return heading;
}

void showPrintout(const QString& code, std::any snapshot)
{
    reports::ReportPayload payload;
    // The snapshot travels type-erased: whoever reads it must ask for exactly the type the window
    // stored.
    payload.detail = std::move(snapshot);
    ui::WindowRegistry::instance().open(reports::ReportRequest::builtIn(code, payload));
}

QLineEdit* box(QWidget* parent, const QString& name, int left, int top, int width, bool editable)
{
    auto* edit = ui::placeTwips(new QLineEdit(parent), name, left, top, width, 285);
    // The box refuses typing, but code can still fill it with setText().
    if (!editable) {
        edit->setReadOnly(true);
        edit->setEnabled(false);
    }
    return edit;
}

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width)
{
    return ui::placeTwips(new QLabel(text, parent), left, top, width, 285);
}

ui::CommandButton* printButton(QWidget* parent, int left, int top)
{
    auto* button =
        ui::placeTwips(new ui::CommandButton(QStringLiteral("Tipareste"), parent), QStringLiteral("CmdPrintRaport"),
                       left, top, 1815, 375);
    button->setPlain(0x00FFFFC0, true);
    return button;
}

// Must run before values() and remember(), which use the four box pointers unchecked. The boxes
// belong to `parent`, so this object must not be used after that window is gone.
void Signatories::place(QWidget* parent, int left1, int left2, int top)
{
    const AppState& state = FirmWindow::session();
    m_function1 = box(parent, QStringLiteral("Txt_Functie_1"), left1, top, 2055);
    m_name1 = box(parent, QStringLiteral("Txt_Nume_1"), left1, top + 360, 2055);
    m_function2 = box(parent, QStringLiteral("Txt_Functie_2"), left2, top, 2055);
    m_name2 = box(parent, QStringLiteral("Txt_Nume_2"), left2, top + 360, 2055);
    m_name1->setText(state.SignatoryName1);
    m_name2->setText(state.SignatoryName2);
    m_function1->setText(state.SignatoryFunction1);
    m_function2->setText(state.SignatoryFunction2);
}

reports::Signatories Signatories::values() const
{
    // The order is name, function, name, function, unlike the order in place(). All four are
    // strings, so a swap would compile and print a name as a function.
    return {m_name1->text(), m_function1->text(), m_name2->text(), m_function2->text()};
}

void Signatories::remember() const
{
    const settings::SettingsStore& store = settings::SettingsStore::instance();
    const QString key = settings::SettingsCatalogue::miscKey();
    const QList<std::pair<QString, QString>> values{{QStringLiteral("Nume_1"), m_name1->text()},
                                                    {QStringLiteral("Nume_2"), m_name2->text()},
                                                    {QStringLiteral("Functie_1"), m_function1->text()},
                                                    {QStringLiteral("Functie_2"), m_function2->text()}};
    for (const auto& [name, text] : values) {
        // The try sits inside the loop, so one setting that cannot be written does not keep the
        // others from being tried.
        try {
            store.SettingsSetValue(settings::SettingsCatalogue::Root, key, name, text, 1);
        } catch (const std::exception&) {
            // The signatories in use are set all the same.
        }
    }
    // The session is updated whatever happened to the settings, so the next window opened in this
    // session shows the signatories just used.
    AppState& state = FirmWindow::session();
    state.SignatoryName1 = m_name1->text();
    state.SignatoryName2 = m_name2->text();
    state.SignatoryFunction1 = m_function1->text();
    state.SignatoryFunction2 = m_function2->text();
}

void showFailure(const std::exception& e)
{
    // Only a database error carries a native code. For any other exception the first line is just
    // "Eroare: " and what() is read as UTF-8.
    const auto* dbError = dynamic_cast<const db::DbError*>(&e);
    ui::MessageBox::show(QStringLiteral("Eroare: ") + (dbError ? dbError->nativeCode() : QString())
                         + QStringLiteral("\r\n") + (dbError ? dbError->message() : QString::fromUtf8(e.what())));
}

std::optional<QDate> typedDate(const QLineEdit* box, const QString& caption, bool required)
{
    const QString text = box->text().trimmed();
    // An optional empty box returns a null date inside a filled optional, which differs from
    // nullopt: callers test the optional for failure and the date for emptiness. A required empty
    // box goes on to the parser, and unless that yields a valid date it ends in the message below.
    if (text.isEmpty() && !required)
        return QDate();
    const std::optional<QVariant> read = ui::GridValueParser::parse(text, ui::GridValueKind::Date, QLocale());
    if (read && read->toDate().isValid())
        return read->toDate();
    ui::MessageBox::show(caption + QStringLiteral(" : data nu este valida"), ui::MessageBox::titleError(),
                         ui::MessageBox::Icon::Error);
    return std::nullopt;
}

bool storeRegistration(discharge::RegisteredSide side, const QLineEdit* number, const QLineEdit* date,
                       const QLineEdit* declaration, const QLineEdit* declarationDate, const QLineEdit* office)
{
    const auto blank = [](const QLineEdit* box) { return box->text().trimmed().isEmpty(); };
    // This comes before every other check, so with the date left blank even a number such as "1|2"
    // is not refused: nothing is stored and the print goes on.
    if (blank(number) || blank(date))
        return true;
    // An empty refusal means the number is accepted. The checks stop at the first problem, so the
    // user sees one message at a time.
    const QString refusal = discharge::registrationRefusal(number->text());
    if (!refusal.isEmpty()) {
        ui::MessageBox::show(refusal, ui::MessageBox::titleError(), ui::MessageBox::Icon::Error);
        return false;
    }
    const std::optional<QDate> registered = typedDate(date, QStringLiteral("Data inreg"), true);
    if (!registered)
        return false;
    // The side decides only the caption here. The declaration's date is required, as it is part of
    // the key the write uses to find the declaration.
    const std::optional<QDate> declared = typedDate(
        declarationDate, side == discharge::RegisteredSide::Dvot ? QStringLiteral("DVOT Data") : QStringLiteral("DVE Data"),
        true);
    if (!declared)
        return false;
    try {
        const int written = discharge::writeRegistration(FirmWindow::firmDatabase(), side,
                                                         {declaration->text(), *declared, office->text()},
                                                         number->text(), *registered);
        // No row written means that no declaration matched the number, date and office, so the
        // print is stopped although no exception was thrown.
        if (written == 0) {
            ui::MessageBox::show(QStringLiteral("Inregistrarea nu a fost scrisa: declaratia nu mai exista."),
                                 ui::MessageBox::titleError(), ui::MessageBox::Icon::Error);
            return false;
        }
    } catch (const std::exception& e) {
        showFailure(e);
        return false;
    }
    return true;
}

QString boxText(const QPlainTextEdit* box)
{
    // toPlainText() separates lines with a bare LF, hence the conversion.
    return discharge::withCrLf(box->toPlainText());
}

} // namespace tarvix::requestwindow
