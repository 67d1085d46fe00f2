/*
 * Registers the lookup windows and runs the column search as a modal dialog. A search from a grid
 * first settles on a column, warns if its type is unsuitable, then builds the request and hands it
 * to the dialog opener. The outcome comes back through a signal that sets a local flag, not
 * through the dialog's exit code.
 */
#include "LookupWindows.h"

#include "FRM_cautare.h"
#include "Frm_CautareTabele.h"
#include "Frm_Cautare_Selectie.h"

#include "database/RecordSet.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBox.h"
#include "widgets/WindowRegistry.h"

#include <QApplication>
#include <QPointer>

namespace tarvix::lookup {

namespace {

const QString dialogName = QStringLiteral("FRM_cautare");

void centreOn(QWidget* dialog, const QWidget* owner)
{
    if (!owner)
        return;
    const QRect frame = owner->frameGeometry();
    // Moves the top-left corner back by half the dialog's size: a 400 by 200 dialog on a frame
    // centred at (500, 300) goes to (300, 200).
    dialog->move(frame.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

} // namespace

void registerLookupWindows(ui::WindowRegistry& registry)
{
    registry.registerFactory(dialogName, [] { return new FRM_cautare; });
    registry.registerWindow<Frm_CautareTabele>();
    registry.registerWindow<Frm_Cautare_Selectie>();
}

bool OpenColumnSearch(const ColumnSearchRequest& request)
{
    auto& registry = ui::WindowRegistry::instance();
    // The dialog can be destroyed during exec(), so it is held by a guarded pointer and tested
    // again before the unload.
    QPointer<FRM_cautare> dialog = registry.load<FRM_cautare>(dialogName);
    if (!dialog) {
        dialog = new FRM_cautare;
        registry.adopt(dialog);
    }
    dialog->setRequest(request);
    dialog->setWindowTitle(QStringLiteral("Caut in coloana: ") + request.bracketedColumn());
    centreOn(dialog, request.targetGrid ? request.targetGrid->window() : QApplication::activeWindow());

    bool bound = false;
    // The lambda writes to a local by reference; disconnecting before the return keeps a dialog
    // that outlives exec() from writing to it later.
    const auto connection = QObject::connect(dialog, &FRM_cautare::resultBound, [&bound] { bound = true; });
    dialog->exec(); // a dialog the registry loaded is deleted when exec() ends
    QObject::disconnect(connection);
    if (dialog)
        registry.unload(dialogName);
    return bound;
}

bool SearchGridColumn(ui::DataGrid& grid, const db::RecordSet& records, bool onCommonDatabase)
{
    if (records.columnCount() == 0)
        return false;
    int column = grid.currentField();
    // No current column, or one beyond the record set, falls back to the first: with 3 columns,
    // both -1 and 3 become 0. The empty record set was turned away above, so column 0 exists.
    if (column < 0 || column >= records.columnCount())
        column = 0;
    const db::RecordSetColumn& field = records.columns().at(column);
    using Kind = db::RecordSetColumnKind;
    // This only warns; the search opens afterwards whatever the column's type.
    if (field.kind != Kind::Text && field.kind != Kind::Other)
        ui::MessageBox::show(QStringLiteral("In aceasta coloana cautarea nu se poate realiza, rezultate obtinute inexacte"),
                             QStringLiteral("Mesaj"), ui::MessageBox::Icon::Error);
    return OpenColumnSearch(ColumnSearchRequest::fromRecordSet(records, &grid, field.name, onCommonDatabase));
}

} // namespace tarvix::lookup
