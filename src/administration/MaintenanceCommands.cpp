#include "MaintenanceCommands.h"

#include "administration/logic/AccessCode.h"
#include "administration/logic/AdminText.h"
#include "administration/logic/IndexRebuild.h"
#include "administration/logic/SessionLogin.h"
#include "SessionRights.h"
#include "stock/logic/AnomaliesRequest.h"
#include "stock/logic/AnomalyChecks.h"
#include "widgets/WaitCursor.h"

#include "core/ValueHelpers.h"
#include "database/DbError.h"
#include "database/procedures/ProcedureRegistry.h"
#include "session/AppState.h"
#include "session/settings/SettingsError.h"
#include "session/settings/SettingsStore.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QWidget>
#include "firmui/FirmWindow.h"

namespace tarvix::admin {

using ui::MessageBox;

namespace {

const QString mainWindowName = QStringLiteral("Frm_Meniu_Principal");
const QString errorPrefix = QStringLiteral("Eroare: ");

// The firm connection of the session, or a message and an invalid connection.
db::Database firmConnection()
{
    const db::Database firm = FirmWindow::firmDatabase();
    if (!firm.isValid() || !firm.isOpen()) {
        MessageBox::error(AdminText::noFirmOpen());
        return {};
    }
    return firm;
}

void reportError(const QString& prefix, const db::DbError& e)
{
    MessageBox::show(AdminText::error(prefix, e), MessageBox::titleError(), MessageBox::Icon::Error);
}

// A window of a subsystem not yet in the program.
bool windowAvailable(const QString& name)
{
    if (ui::WindowRegistry::instance().hasFactory(name))
        return true;
    MessageBox::show(QStringLiteral("Functie neimplementata"), QStringLiteral("mesaj"), MessageBox::Icon::Information);
    return false;
}

} // namespace

void MaintenanceCommands::reindex()
{
    const AppState& state = FirmWindow::session();
    if (state.FirmDatabaseName.isEmpty()) {
        MessageBox::error(AdminText::noFirmOpen());
        return;
    }
    ui::WaitCursor wait;
    int count = 0;
    try {
        const db::Server server = SessionLogin::server(state);
        const db::Database own = server.openFirm(state.FirmDatabaseName, SessionLogin::credentials(state),
                                                 SessionLogin::commonDatabaseName(state), state.FirmDatabaseFile);
        count = IndexRebuild::run(own);
    } catch (const db::DbError& e) {
        wait.restore();
        reportError(QStringLiteral("Eroare : "), e);
        return;
    }
    wait.restore();
    MessageBox::show(QStringLiteral("Tabele REINDEXATE : ") + QString::number(count), QStringLiteral("Mesaj"),
                     MessageBox::Icon::Information);
}

void MaintenanceCommands::quickCheck()
{
    const db::Database firm = firmConnection();
    if (!firm.isValid())
        return;
    int found = 0;
    {
        ui::WaitCursor wait;
        try {
            found = stock::quickAnomalyCheck(firm, 50);
        } catch (const db::DbError& e) {
            wait.restore();
            reportError(errorPrefix, e);
            return;
        }
    }
    if (found == 0)
        MessageBox::show(QStringLiteral("Verificare OK"), QStringLiteral("Mesaj"), MessageBox::Icon::Information);
    else
        MessageBox::show(QStringLiteral("PROBLEME - Rulati din meniu : Intretinere --> Diferente-Anomalii"),
                         QStringLiteral("MESAJ"), MessageBox::Icon::Error);
}

void MaintenanceCommands::anomalies()
{
    ui::CloseOtherForms(mainWindowName, mainWindowName);
    const db::Database firm = firmConnection();
    if (!firm.isValid())
        return;
    QStringList items;
    try {
        // A view is empty when it has no first row: no view is counted to its end.
        for (const AnomalyKind& a : anomalyKinds) {
            if (stock::countAnomalies(firm, QLatin1String(a.view), 1) != 0)
                items << QLatin1String(a.item);
        }
    } catch (const db::DbError& e) {
        reportError(errorPrefix, e);
        return;
    }
    if (items.isEmpty()) {
        MessageBox::show(QStringLiteral("Nu Exista Diferente sau Anomalii, NIMIC DE AFISAT"), QStringLiteral("MESAJ"),
                         MessageBox::Icon::Information);
        return;
    }
    if (windowAvailable(ui::windowNameOf<AnomaliesRequest>()))
        ui::WindowRegistry::instance().open(AnomaliesRequest{items});
}

void MaintenanceCommands::repair()
{
    const db::Database firm = firmConnection();
    if (!firm.isValid() || !SessionRights::requireWrite(firm))
        return;
    auto& procedures = db::ProcedureRegistry::instance();
    ui::WaitCursor wait;
    try {
        const int differences = stock::countAnomalies(firm, QStringLiteral("DiferenteConsum"))
                                + stock::countAnomalies(firm, QStringLiteral("DiferenteUMSupl"));
        wait.restore();
        if (differences == 0) {
            MessageBox::show(QStringLiteral("Nu exista diferente, nimic de reparat"), QStringLiteral("MESAJ"),
                             MessageBox::Icon::Information);
            return;
        }
        MessageBox::show(QStringLiteral("Numar de erori care se vor repara : ") + QString::number(differences)
                             + AdminText::crlf() + QStringLiteral("Aveti rabdare operatiunea poate dura 5-6 minute"),
                         QStringLiteral("Mesaj"), MessageBox::Icon::Information);
        // Consumption differences first, supplementary units second.
        for (const QString& procedure : {QStringLiteral("ReparaDateDiferenteConsum"), QStringLiteral("ReparaDateDifUM")}) {
            ui::WaitCursor working;
            procedures.call(firm, procedure);
        }
    } catch (const db::DbError& e) {
        wait.restore();
        reportError(errorPrefix, e);
        return;
    }
    MessageBox::show(QStringLiteral("Reparare Terminata"), QString(), MessageBox::Icon::Information);
}

void MaintenanceCommands::recalculateAll()
{
    const db::Database firm = firmConnection();
    if (!firm.isValid() || !SessionRights::requireWrite(firm))
        return;
    QString answer;
    if (!MessageBox::input(QStringLiteral("PAROLA"), answer, QString(), true))
        answer.clear();
    answer = NullToDefault(answer, QStringLiteral("X")).toString();
    // The code lives in the settings store: a local settings file that is missing, read-only
    // or locked is reported, never left to end the program.
    try {
        if (!AccessCode::verify(answer, settings::SettingsStore::instance()))
            return;
    } catch (const db::DbError& e) {
        reportError(errorPrefix, e);
        return;
    } catch (const settings::SettingsError& e) {
        MessageBox::show(AdminText::error(errorPrefix, QString(), e.message()), MessageBox::titleError(),
                         MessageBox::Icon::Error);
        return;
    }
    const QString name = QStringLiteral("Frm_Calculeaza_Valuta_Toate");
    if (windowAvailable(name))
        ui::WindowRegistry::instance().show(name);
}

} // namespace tarvix::admin
