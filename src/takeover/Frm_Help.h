#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QTextBrowser;

namespace tarvix {

// The help page opened at one topic (a named anchor of System/Help.htm).
struct HelpRequest {
    static constexpr char window[] = "Frm_Help";

    QString topic;
};

// "Help - Ajutor": the program's help page, shown at the topic it was opened with. The address
// box holds the page's address (the help file, "#" and the topic); an address typed there is
// opened by "Refresh". Only local files are shown: the window never goes on the network.
class Frm_Help : public QWidget {
    Q_OBJECT
public:
    using Request = HelpRequest;

    explicit Frm_Help(QWidget* parent = nullptr);

    // The first opening shows the topic; a window already open keeps its page and comes forward.
    void apply(const Request& request);

    // The help file's address at a topic: <System folder>/Help.htm#<topic>.
    static QString helpAddress(const QString& topic);
    // The local file (and fragment) an address typed in the box names; an invalid URL for an
    // address that is no local file.
    static QUrl localUrl(const QString& address);

    // "Refresh": opens the address in the box; an address that is no local file is skipped.
    void refresh();

private:
    bool m_opened = false;
    QLineEdit* m_address = nullptr;
    QTextBrowser* m_browser = nullptr;
};

} // namespace tarvix
