#include "PrintProgress.h"

#include "widgets/CommandButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPrinter>
#include <QVBoxLayout>

namespace tarvix::reports {

PrintProgress::PrintProgress(const QPrinter& printer, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintProgress"));
    setWindowTitle(QStringLiteral("Tiparesc..."));
    setWindowModality(Qt::WindowModal);
    const QString port = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    auto* device = new QLabel(QStringLiteral("on the %1 on %2").arg(printer.printerName(), port), this);
    device->setObjectName(QStringLiteral("PrintDevice"));
    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("PrintPage"));
    auto* cancel = new ui::CommandButton(QStringLiteral("Renunta"), this);
    cancel->setObjectName(QStringLiteral("PrintCancel"));
    connect(cancel, &QAbstractButton::clicked, this, [this] { m_cancelled = true; });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(device);
    layout->addWidget(m_page);
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
}

bool PrintProgress::printing(int page)
{
    m_page->setText(QStringLiteral("Tiparesc pagina %1 din").arg(page));
    if (!isVisible())
        show();
    QCoreApplication::processEvents();
    return !m_cancelled;
}

} // namespace tarvix::reports
