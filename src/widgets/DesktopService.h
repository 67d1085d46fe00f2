#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace tarvix::ui {

// Opens files and addresses with the desktop's default program. Tests install a handler that
// receives the request instead, so nothing is started.
class DesktopService {
public:
    using Handler = std::function<bool(const QUrl&)>;

    static bool openUrl(const QUrl& url);
    static bool openFile(const QString& path);
    // Opens a file the program has just written; when no program opens it, tells the user so
    // under "MESAJ" (notOpenedText) and gives false.
    static bool openWrittenFile(const QString& path, QWidget* parent = nullptr);
    // "A FOST GENERAT FISIERUL: ", CR LF, the path, CR LF, and that no program is set to open
    // files of its kind.
    static QString notOpenedText(const QString& path);

    static void installHandler(Handler handler);
    static void removeHandler();
};

} // namespace tarvix::ui
