#include "app/WindowCatalog.h"
#include "core/AppPaths.h"
#include "declarations/logic/SadFileWriter.h"
#include "database/DbError.h"
#include "session/AppState.h"
#include "session/InstallationData.h"
#include "startup/logic/SingleInstance.h"
#include "startup/StartupSequence.h"
#include "startup/StartupWindows.h"
#include "updater/StoppedUpdate.h"
#include "session/settings/SettingsError.h"
#include "session/settings/SettingsStore.h"
#include "widgets/Application.h"
#include "widgets/MessageBox.h"
#include "widgets/ProgramIcon.h"
#include "widgets/ShowError.h"
#include "widgets/WindowRegistry.h"

using namespace tarvix;

int main(int argc, char* argv[])
{
    ui::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korlan"));
    QApplication::setApplicationName(QStringLiteral("Tarvix"));
    return ui::Application::runGuarded([&app] {
        QApplication::setWindowIcon(ui::ProgramIcon::get());

        SingleInstance instance;
        if (refuseSecondInstance(instance.acquired()))
            return 1;

        InstallationData::ensureStandardFolders();
        finishStoppedUpdate();
        InstallationData::copyShippedData();

        auto& registry = ui::WindowRegistry::instance();
        // Every subsystem's windows, procedures and printouts.
        app::registerAllWindows(registry);

        StartupSequence::FirstWindow first;
        try {
            first = StartupSequence::run(AppState::instance(), settings::SettingsStore::instance());
        } catch (const db::DbError& e) {
            ui::showError(e, QStringLiteral("Fisierul de setari nu poate fi folosit:\n"));
            return 1;
        } catch (const settings::SettingsError& e) {
            ui::MessageBox::error(e.message());
            return 1;
        } catch (const std::exception&) {
            ui::MessageBox::show(QStringLiteral("ERROR"), ui::MessageBox::titleError(), ui::MessageBox::Icon::Error);
            return 1;
        }

        // A declaration file's write that was stopped (the program killed) left its temporary file.
        declarations::removeSadLeftovers(AppState::instance().AsyFolder, AppPaths::dataFolder());

        registry.show(first == StartupSequence::FirstWindow::ServerConfiguration ? QStringLiteral("Frm_Configurare")
                                                                                 : QStringLiteral("Frm_Selectie_Firma"));
        return app.exec();
    });
}
