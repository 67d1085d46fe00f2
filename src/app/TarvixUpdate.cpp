#include "widgets/Application.h"

#include <QMainWindow>

int main(int argc, char* argv[])
{
    tarvix::ui::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korlan"));
    QApplication::setApplicationName(QStringLiteral("Tarvix"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("TarvixUpdate"));
    window.show();
    return app.exec();
}
