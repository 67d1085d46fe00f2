#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace tarvix::ui {

// Opens files and addresses with the desktop's default program. Tests install a handler that
// receives the request instead, so nothing is started.
class DesktopService {
public:
    using Handler = std::function<bool(const QUrl&)>;

    static bool openUrl(const QUrl& url);
    static bool openFile(const QString& path);

    static void installHandler(Handler handler);
    static void removeHandler();
};

} // namespace tarvix::ui
