/*
 * Shows a form of 24 numbered boxes with a heading, a logo and a signatory, and prints it as a
 * page. The box index ties everything together: position, caption, copying between boxes and the
 * order in which the page receives the texts. Printing gathers the window's state into a page
 * value, has it turned into positioned commands in twips, and paints those on the device. The
 * heading is loaded at opening and written back only on request.
 */
#include "FRM_ATMP.h"

#include "RequestWindowParts.h"

#include "discharge/logic/AdmissionFiles.h"

#include "core/AppPaths.h"
#include "core/FileHelpers.h"
#include "widgets/CommandButton.h"
#include "widgets/MessageBox.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrinterChoice.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>

namespace tarvix {

using ui::MessageBox;

namespace {

// Where each box stands (left, top, width), by index.
struct BoxPlace {
    // In twips; the height is not listed because the boxes share 285.
    int left, top, width;
};
// Boxes 0 to 22 end at the same right edge, for example 2280 + 5655 = 7935 and 360 + 7575 = 7935.
// Box 23 is the exception: it stands beside the second section title, which ends at 120 + 3825 =
// 3945, just left of 3960.
const BoxPlace kBoxPlaces[24] = {
    {2280, 360, 5655}, {360, 600, 7575},  {2640, 960, 5295}, {360, 1200, 7575}, {2280, 1560, 5655},
    {360, 1800, 7575}, {3360, 2400, 4575}, {480, 2640, 7455}, {4920, 3000, 3015}, {480, 3240, 7455},
    {2280, 3600, 5655}, {2280, 3840, 5655}, {4080, 4200, 3855}, {4440, 4560, 3495}, {5400, 4920, 2535},
    {6000, 5280, 1935}, {5160, 5640, 2775}, {1560, 6240, 6375}, {2400, 6600, 5535}, {2400, 6960, 5535},
    {3720, 7320, 4215}, {3720, 7680, 4215}, {1320, 8040, 6615}, {3960, 2160, 1455}};
const int kSectionTops[3] = {120, 2160, 6000};
const int kSectionWidths[3] = {3780, 3825, 3600};
// The logo's box on the window: the size it prints at.
constexpr int kLogoWidth = 3495;
constexpr int kLogoHeight = 3855;

discharge::AdmissionFiles authorisationFiles()
{
    // Built anew for each use, so the data folder is asked for each time.
    return discharge::AdmissionFiles(AppPaths::dataFolder());
}

QFont pageFont(double points, bool bold)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(false);
    return font;
}

} // namespace

FRM_ATMP::FRM_ATMP(QWidget* parent) : QWidget(parent, Qt::Window)
{
    requestwindow::setUpFormWindow(*this, QStringLiteral("FRM_ATMP"), QStringLiteral("Autorizatia de Admitere Temporara"),
                                   12000, 9800);

    ui::placeTwips(new QLabel(QStringLiteral("Antetul (nume si adresa biroului vamal)"), this), 8040, 240, 3855, 240);
    m_heading = requestwindow::headingBox(this, 8040, 480, 3855, 1575);
    for (int k = 0; k < 3; ++k)
        ui::placeTwips(new QLabel(discharge::authorisationSections().at(k), this), QStringLiteral("Label2_%1").arg(k),
                       120, kSectionTops[k], kSectionWidths[k], 285);
    for (int k = 0; k < 24; ++k) {
        const BoxPlace& p = kBoxPlaces[k];
        auto* box = ui::placeTwips(new QLineEdit(this), QStringLiteral("ATMP_%1").arg(k), p.left, p.top, p.width, 285);
        // The test k < 23 comes first so that the caption list is not asked for index 23. A
        // caption runs from 120 to the box's left edge, so a box at 2280 leaves it 2160 twips.
        if (k < 23 && !discharge::authorisationCaptions().at(k).isEmpty()) {
            auto* caption = ui::placeTwips(new QLabel(discharge::authorisationCaptions().at(k), this),
                                           QStringLiteral("Titlu_%1").arg(k), 120, p.top, p.left - 120, 285);
            // A caption wider in this font than the design's room moves its box to the right,
            // the box keeping its right edge.
            const int needed = caption->fontMetrics().horizontalAdvance(caption->text()) + 6;
            // Worked in pixels: a caption at x 8, 144 wide, whose text measures 154 needs 160, so
            // its box starts at 168 and loses width on the left only.
            if (caption->width() < needed) {
                const QRect place = box->geometry();
                caption->resize(needed, caption->height());
                box->setGeometry(QRect(QPoint(caption->x() + needed, place.y()), place.bottomRight()));
            }
        }
        // The filter lets this window see the box's focus and key events first. Appending in loop
        // order keeps the list position equal to the box number, which leaveBox relies on.
        box->installEventFilter(this);
        m_boxes << box;
    }

    auto* keep = ui::placeTwips(new ui::CommandButton(QStringLiteral("Retine Date Antet"), this),
                                QStringLiteral("CmdRetineAntet"), 10200, 2160, 1695, 375);
    connect(keep, &QPushButton::clicked, this, [this] { keepHeader(); });
    ui::placeTwips(new QLabel(QStringLiteral("Sigla biroului vamal"), this), 8160, 2400, 2000, 240);
    m_logo = ui::placeTwips(new QLabel(this), QStringLiteral("Picture1"), 8160, 2640, kLogoWidth, kLogoHeight);
    // The picture is stretched to the label whatever its own proportions, as it is in printTo.
    m_logo->setScaledContents(true);
    m_withLogo = ui::placeTwips(new QCheckBox(this), QStringLiteral("CuImagine"), 8280, 6840, 255, 255);
    auto* withLogoLabel = ui::placeTwips(new QLabel(QStringLiteral("Tipareste si imaginea (sigla vama)"), this),
                                         QStringLiteral("Label5"), 8600, 6840, 3300, 255);
    // A click on this label toggles the check box; eventFilter recognises it by the object name
    // Label5.
    withLogoLabel->installEventFilter(this);
    auto* print = ui::placeTwips(new ui::CommandButton(QStringLiteral("Tipareste"), this),
                                 QStringLiteral("CmdTipareste"), 8880, 7320, 1695, 375);
    // The local button pointer hides the method of the same name, hence the explicit this.
    connect(print, &QPushButton::clicked, this, [this] { this->print(); });
    ui::placeTwips(new QLabel(QStringLiteral("Numele persoanei care semneaza cererea"), this), 7320, 8880, 3960, 240);
    m_signatory = ui::placeTwips(new QLineEdit(this), QStringLiteral("NumePersoana"), 7320, 9120, 3615, 285);

    const discharge::AdmissionFiles files = authorisationFiles();
    if (FileExists(files.logoFile())) {
        m_logo->setPixmap(QPixmap(files.logoFile()));
        m_withLogo->setChecked(true);
    }
    // The stored CR LF line ends become plain LF for the editor; page() restores them for
    // printing. Without a stored header the heading is left as created.
    if (const std::optional<QString> header = files.readHeader())
        m_heading->setPlainText(QString(*header).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

discharge::AuthorisationPage FRM_ATMP::page() const
{
    // Takes a snapshot of the controls as they stand, with the texts in box order.
    discharge::AuthorisationPage p;
    for (const QLineEdit* box : m_boxes)
        p.boxes << box->text();
    p.heading = discharge::withCrLf(m_heading->toPlainText());
    p.signatory = m_signatory->text();
    p.withLogo = m_withLogo->isChecked();
    p.logoWidth = kLogoWidth;
    p.logoHeight = kLogoHeight;
    return p;
}

bool FRM_ATMP::print()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!ui::ChoosePrinter(this, printer))
        return false;
    // Set after the printer choice, so portrait A4 replaces what was picked there, and before
    // painting begins, when the page layout can still change.
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return printTo(printer);
}

bool FRM_ATMP::printTo(QPagedPaintDevice& device)
{
    // Shows the reason and returns false, so that a failing step can return its result directly.
    const auto failed = [](const QString& why) {
        MessageBox::show(QStringLiteral("Tiparirea nu a reusit: ") + why, MessageBox::titleError(),
                         MessageBox::Icon::Error);
        return false;
    };
    QPainter painter;
    if (!painter.begin(&device))
        return failed(QStringLiteral("imprimanta nu a putut incepe documentul."));
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    // A twip is 1/1440 inch: at 600 dpi, 720 twips become 300 dots. The axes are converted
    // separately because their resolutions may differ.
    const auto x = [dpiX](int twips) { return twips * dpiX / 1440.0; };
    const auto y = [dpiY](int twips) { return twips * dpiY / 1440.0; };
    const auto lineHeight = [&device, dpiY](double points) {
        // Goes the other way, from device dots to whole twips, rounded: a height of 100 dots at
        // 600 dpi gives 240. Measuring on the device itself keeps the line spacing in step with
        // the fonts drawn below.
        return int(QFontMetricsF(pageFont(points, false), &device).height() * 1440.0 / dpiY + 0.5);
    };
    const QPixmap logo = m_logo->pixmap();
    for (const discharge::PageCommand& c : discharge::authorisationCommands(page(), lineHeight)) {
        if (c.kind == discharge::PageCommand::Kind::Picture) {
            // Without a loaded logo the picture command is passed over and the texts still print.
            if (!logo.isNull())
                painter.drawPixmap(QRectF(x(c.left), y(c.top), x(c.width), y(c.height)), logo, logo.rect());
            continue;
        }
        const QFont font = pageFont(c.points, c.bold);
        painter.setFont(font);
        // drawText places the baseline at the given point, so the ascent is added to make the
        // command's top the top of the line.
        painter.drawText(QPointF(x(c.left), y(c.top) + QFontMetricsF(font, &device).ascent()), c.text);
    }
    if (!painter.end())
        return failed(QStringLiteral("documentul nu a putut fi trimis la imprimanta."));
    return true;
}

bool FRM_ATMP::keepHeader()
{
    try {
        // Only the heading is stored; the boxes, the signatory and the logo choice are not.
        authorisationFiles().writeHeader(m_heading->toPlainText());
    } catch (const std::exception& e) {
        requestwindow::showFailure(e);
        return false;
    }
    return true;
}

// Leaving a box copies it where the form repeats it: 0 into 2, 1 into 3, 17 into 18 and 19,
// replacing what they held.
void FRM_ATMP::leaveBox(int k)
{
    // No target is itself a source, so one pass is enough and no copy sets off another.
    const QList<int> targets = k == 0 ? QList<int>{2} : k == 1 ? QList<int>{3} : k == 17 ? QList<int>{18, 19} : QList<int>();
    for (int target : targets)
        m_boxes.at(target)->setText(m_boxes.at(k)->text());
}

bool FRM_ATMP::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("Label5")) {
        m_withLogo->setChecked(!m_withLogo->isChecked());
        return true;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && m_boxes.contains(box)) {
        if (event->type() == QEvent::FocusIn) {
            // Focus events are only observed: they go on to the box afterwards, so typing replaces
            // the selected text.
            box->selectAll();
        } else if (event->type() == QEvent::FocusOut) {
            leaveBox(int(m_boxes.indexOf(box)));
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up) {
                // Copied before the focus moves, so the next box already shows its new text. The
                // focus loss that follows copies the same value again.
                leaveBox(int(m_boxes.indexOf(box)));
                if (key == Qt::Key_Up)
                    focusPreviousChild();
                else
                    focusNextChild();
                // Consumed here, so the box itself does not act on the key.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tarvix
