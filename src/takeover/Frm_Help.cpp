/*
 * Shows a local help page in a text browser under an address box. apply() writes the topic's
 * address into the box and refresh() reads it back from there, so the first opening and the button
 * take the same path through localUrl().
 */
#include "Frm_Help.h"

#include "core/AppPaths.h"
#include "widgets/CommandButton.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace tarvix {

Frm_Help::Frm_Help(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Help"));
    setWindowTitle(QStringLiteral("Ajutor"));
    // Closing destroys the window and m_opened with it, so the next opening shows its own topic.
    setAttribute(Qt::WA_DeleteOnClose);
    m_address = new QLineEdit(QStringLiteral("Adresa Web"), this);
    m_address->setObjectName(QStringLiteral("Txt_Adresa"));
    auto* refreshButton = new ui::CommandButton(QStringLiteral("Refresh"), this);
    refreshButton->setObjectName(QStringLiteral("CmdRefresh"));
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("WebHelp"));
    m_browser->setOpenExternalLinks(false);
    auto* top = new QHBoxLayout;
    top->addWidget(m_address, 1);
    top->addWidget(refreshButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_browser, 1);
    connect(refreshButton, &ui::CommandButton::clicked, this, &Frm_Help::refresh);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void Frm_Help::apply(const Request& request)
{
    // A later request is dropped together with its topic.
    if (m_opened)
        return;
    m_opened = true;
    m_address->setText(helpAddress(request.topic));
    refresh();
}

QString Frm_Help::helpAddress(const QString& topic)
{
    return QDir::toNativeSeparators(AppPaths::systemFolder()) + QStringLiteral("/Help.htm#") + topic;
}

QUrl Frm_Help::localUrl(const QString& address)
{
    const QString text = address.trimmed();
    const QUrl typed(text);
    // C:/Help.htm parses with the one-letter scheme "c" and goes on as a path, while an http
    // address stops here with an empty URL.
    if (typed.isValid() && typed.scheme().size() > 1) // a scheme, not a drive letter
        return typed.isLocalFile() ? typed : QUrl();
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    // The fragment is cut off first, because fromLocalFile() would take "#" as part of the file
    // name: C:/S/Help.htm#stoc gives the file C:/S/Help.htm and the fragment stoc.
    QUrl url = QUrl::fromLocalFile(QDir::fromNativeSeparators(hash < 0 ? text : text.left(hash)));
    if (hash >= 0)
        url.setFragment(text.mid(hash + 1));
    return url;
}

void Frm_Help::refresh()
{
    const QUrl url = localUrl(m_address->text());
    if (!url.isValid() || url.isEmpty())
        return;
    // The same page again is read anew, as the address asks.
    if (m_browser->source().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment))
        m_browser->clear();
    m_browser->setSource(url);
}

} // namespace tarvix
