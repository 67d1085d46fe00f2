/*
 * Fits the general record picker to import models. The constructor passes the window's names,
 * captions and columns to the base class, and apply uses the request's flag to choose between
 * opening and deleting. The overrides supply the rows, open the picked model in the editor through
 * the window registry, word the question and delete the model through ImportModelStore.
 */
#include "Frm_Selectie_Mod_Preluare.h"

#include "takeover/logic/ImportModelEditorRequest.h"
#include "takeover/logic/ImportModelStore.h"

#include "widgets/LookupCombo.h"
#include "widgets/WindowRegistry.h"

namespace tarvix {

Frm_Selectie_Mod_Preluare::Frm_Selectie_Mod_Preluare(QWidget* parent)
    : RecordPickerWindow({QStringLiteral("Frm_Selectie_Mod_Preluare"), QStringLiteral("Selectie Mod Preluare"),
                          QStringLiteral("TDBSelectieModPreluare"), QStringLiteral("CmdModifica"),
                          {QStringLiteral("Nume"), QStringLiteral("Destinatia")}, {1500, 3300},
                          QStringLiteral("Nume structura"), QStringLiteral("Nume")},
                         parent)
{
}

void Frm_Selectie_Mod_Preluare::apply(const Request& request)
{
    showFor(request.forDelete);
}

db::ResultSet Frm_Selectie_Mod_Preluare::readRows(const db::Database& firm) const
{
    return takeover::ImportModelStore::modelNames(firm);
}

void Frm_Selectie_Mod_Preluare::openRecord(const QString& name)
{
    ui::WindowRegistry::instance().open(ImportModelEditorRequest{EditorMode::Modify, name});
}

QString Frm_Selectie_Mod_Preluare::deleteQuestion(const QString& name) const
{
    // Field 1 of the list is the destination, so a model A bound for B gives a question ending in
    // "A - B".
    return QStringLiteral("Stergeti modul de preluare ? \r\n") + name + QStringLiteral(" - ")
        + list()->valueField(1).toString();
}

void Frm_Selectie_Mod_Preluare::deleteRecord(const db::Database& firm, const QString& name) const
{
    takeover::ImportModelStore::deleteModel(firm, name);
}

} // namespace tarvix
