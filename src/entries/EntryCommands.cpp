#include "EntryCommands.h"

#include "EntryHeaderPanel.h"
#include "EntryLinesGrid.h"
#include "Frm_INTRARI.h"

#include "entries/logic/EntryColumns.h"
#include "entries/logic/RedistributionRequest.h"
#include "firmui/GridSettings.h"
#include "widgets/CommandButton.h"
#include "widgets/DataGrid.h"
#include "widgets/ExcelExport.h"
#include "widgets/Guarded.h"
#include "widgets/LookupCombo.h"
#include "widgets/PlaceTwips.h"
#include "widgets/PrintGridPreview.h"
#include "widgets/VbColor.h"
#include "widgets/WindowRegistry.h"

#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QLineEdit>

namespace tarvix {

namespace {

using L = entries::EntryLine::Column;

QString textOf(const EntryHeaderPanel& header, const char* name)
{
    return header.text(QString::fromLatin1(name))->text();
}

} // namespace

EntryCommands::EntryCommands(Frm_INTRARI* window) : QObject(window), m_window(window)
{
    const struct {
        const char* name;
        const char* caption;
        int left, top, width;
    } buttons[] = {
        {"CmdUpdate", "Retine Modificari", 8520, 2280, 1695},
        {"CmdRefresh", "Refresh", 10320, 2280, 1335},
        {"Cmd_Excel", "Excel", 8520, 2680, 855},
        {"CmdPrint", "Tipareste", 9480, 2680, 975},
        {"Cmd_Redistribuie_Net", "Reds. Net", 10560, 2680, 1095},
    };
    QList<ui::CommandButton*> made;
    for (const auto& b : buttons)
        made << ui::placeTwips(new ui::CommandButton(QString::fromLatin1(b.caption), window),
                               QString::fromLatin1(b.name), b.left, b.top, b.width, 375);
    connect(made[0], &ui::CommandButton::clicked, window, [window] { window->saveHeader(); });
    connect(made[1], &ui::CommandButton::clicked, window, [window] { window->refresh(); });
    connect(made[2], &ui::CommandButton::clicked, this, &EntryCommands::exportLines);
    connect(made[3], &ui::CommandButton::clicked, this, &EntryCommands::print);
    connect(made[4], &ui::CommandButton::clicked, this, &EntryCommands::redistribute);

    m_consumed = ui::placeTwips(new QCheckBox(QStringLiteral("Afiseaza de unde s-a consumat"), window),
                                QStringLiteral("Check_AfiseazaConsumat"), 8640, 3240, 3015, 255);
    m_consumed->setStyleSheet(QStringLiteral("QCheckBox { background-color: %1; color: %2; }")
                                  .arg(ui::vbColor(0x000000FF).name(), ui::vbColor(0x00FFFFFF).name()));
    m_consumed->hide();
    connect(m_consumed, &QCheckBox::toggled, window, [window](bool on) { window->linesGrid()->showConsumed(on); });
}

void EntryCommands::showConsumedBox(bool shown)
{
    m_consumed->setChecked(false);
    m_consumed->setVisible(shown);
}

// The lines as the grid shows them, without the exemption and excise columns, under the
// document's line, landscape.
void EntryCommands::print()
{
    ui::DataGrid& grid = *m_window->linesGrid()->grid();
    for (int column :
         {int(L::ScutireData), int(L::ScutireNumar), int(L::Scutire), int(L::ProcAltele), int(L::ValoareAccize)})
        grid.setFieldHidden(column, true);
    grid.setColumnWidthTwips(L::CodMaPf, 1500);
    grid.setColumnWidthTwips(L::UmSupl, 600);

    const EntryHeaderPanel& h = *m_window->headerPanel();
    const QString number = textOf(h, "GEN_TXT_DocumentNumar");
    const QString date = textOf(h, "GEN_TXT_DocumentData");
    const QString page = QStringLiteral("Document: ") + (number.isEmpty() ? QStringLiteral("xxx") : number)
        + QStringLiteral(" din: ") + (date.isEmpty() ? QStringLiteral("XXX") : date) + QStringLiteral("  //  ")
        + textOf(h, "IMP_TXT_FelOP") + QStringLiteral(" - ") + textOf(h, "IMP_TXT_Regim") + QStringLiteral(" // ")
        + h.combo(QStringLiteral("IMP_Combo_CondLivrare"))->value().toString() + QStringLiteral(" ")
        + textOf(h, "IMP_TXT_CondLivrareLoc") + QStringLiteral(" // DV : ") + textOf(h, "IMP_TXT_DVNumar")
        + QStringLiteral(" ") + textOf(h, "IMP_TXT_DVData");
    ui::PrintGridOptions options = GridSettings::printOptions(session(), m_window->windowTitle(), page);
    options.orientation = 2;
    options.topMarginTwips = 400;
    options.bottomMarginTwips = 100;
    options.zoomPercent = 68;
    options.footerTabs = 13;
    ui::silently([&] { ui::PrintGridPreview(grid, options, m_window); });
}

void EntryCommands::exportLines()
{
    if (const db::RecordSet* lines = m_window->lines())
        ui::ExportToExcel(*lines, m_window);
}

// The net weight of the entry as saved (never a key typed and not saved) is shared in a modal
// window; the editor shows the new weights after "Refresh".
void EntryCommands::redistribute()
{
    RedistributionRequest request;
    if (const db::RecordSet* header = m_window->header())
        if (const auto key = entries::EntryRecords::storedKey(*header))
            request.entry = *key;
    request.viewOnly = m_window->mode() == EditorMode::View;
    auto& registry = ui::WindowRegistry::instance();
    registry.unload(ui::windowNameOf<RedistributionRequest>());
    QPointer<QDialog> window = qobject_cast<QDialog*>(registry.load(request));
    if (!window) // refused: the window said why
        return;
    window->exec();
    if (window)
        registry.unload(ui::windowNameOf<RedistributionRequest>());
}

} // namespace tarvix
