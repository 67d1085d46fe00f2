#include "updater/StoppedUpdate.h"
#include "updater/Frm_Update.h"
#include "widgets/Application.h"
#include "widgets/ProgramIcon.h"

int main(int argc, char* argv[])
{
    tarvix::ui::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korlan"));
    QApplication::setApplicationName(QStringLiteral("Tarvix"));
    return tarvix::ui::Application::runGuarded([&app] {
        QApplication::setWindowIcon(tarvix::ui::ProgramIcon::get());
        tarvix::finishStoppedUpdate();
        tarvix::Frm_Update window;
        window.show();
        return app.exec();
    });
}
