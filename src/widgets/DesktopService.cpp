#include "DesktopService.h"

#include <QDesktopServices>

namespace tarvix::ui {

namespace {
DesktopService::Handler& handler()
{
    static DesktopService::Handler h;
    return h;
}
} // namespace

bool DesktopService::openUrl(const QUrl& url)
{
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

bool DesktopService::openFile(const QString& path)
{
    return openUrl(QUrl::fromLocalFile(path));
}

void DesktopService::installHandler(Handler h)
{
    handler() = std::move(h);
}

void DesktopService::removeHandler()
{
    handler() = nullptr;
}

} // namespace tarvix::ui
