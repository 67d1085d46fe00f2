/*
 * Opens URLs and files with the desktop's programs; each request ends in openUrl, where an
 * installed handler replaces QDesktopServices.
 */
#include "DesktopService.h"

#include "MessageBox.h"

#include <QDesktopServices>
#include <QDir>

namespace tarvix::ui {

namespace {
DesktopService::Handler& handler()
{
    // Built on first use, so a handler can be installed even during static initialisation.
    static DesktopService::Handler h;
    return h;
}
} // namespace

bool DesktopService::openUrl(const QUrl& url)
{
    // The handler's answer is final: false does not fall back to the desktop.
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

bool DesktopService::openFile(const QString& path)
{
    return openUrl(QUrl::fromLocalFile(path));
}

bool DesktopService::openWrittenFile(const QString& path, QWidget* parent)
{
    if (openFile(path))
        return true;
    // The user learns the path here, so a caller getting false need not report it again.
    MessageBox::show(notOpenedText(path), MessageBox::titleMessage(), MessageBox::Icon::Information,
                     MessageBox::Buttons::Ok, parent);
    return false;
}

QString DesktopService::notOpenedText(const QString& path)
{
    return QStringLiteral("A FOST GENERAT FISIERUL: \r\n") + QDir::toNativeSeparators(path)
        + QStringLiteral("\r\nNu este setat nici un program care sa deschida fisierele de acest tip: "
                         "deschideti fisierul din folderul lui.");
}

void DesktopService::installHandler(Handler h)
{
    handler() = std::move(h);
}

void DesktopService::removeHandler()
{
    // Tests false again, so openUrl returns to QDesktopServices.
    handler() = nullptr;
}

} // namespace tarvix::ui
