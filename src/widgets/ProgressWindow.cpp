#include "ProgressWindow.h"

#include "PlaceTwips.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace tarvix::ui {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("Frm_bara_progres"));
    setFixedSize(twips(8550), twips(945));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 255, 255));
    setPalette(pal);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("Bara_Titlu"));
    QFont f = m_title->font();
    f.setBold(true);
    m_title->setFont(f);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Bara_Progres"));
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: rgb(224,224,224); border: 1px solid gray; }"
                                        "QProgressBar::chunk { background: rgb(0,0,255); }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_title);
    layout->addWidget(m_bar);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ProgressWindow::setStep(const QString& text, double percent)
{
    m_title->setText(text);
    m_bar->setValue(int(std::clamp(percent, 0.0, 100.0) + 0.5));
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString ProgressWindow::text() const
{
    return m_title->text();
}

int ProgressWindow::percent() const
{
    return m_bar->value();
}

} // namespace tarvix::ui
