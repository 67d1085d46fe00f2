#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korlan"));
    QApplication::setApplicationName(QStringLiteral("Tarvix"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tarvix   versiunea  3.00"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
