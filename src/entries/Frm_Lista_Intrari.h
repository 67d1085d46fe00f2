#pragma once

#include "entries/logic/EntryListRequest.h"
#include "entries/logic/SelectedEntry.h"

#include "session/EditorMode.h"
#include "widgets/DocumentListWindow.h"
#include "firmui/FirmWindow.h"

namespace tarvix {

// "Lista Intrari …": the import entries of the selection's year and goods kind, the hub of all
// work on entries. The number and date stay frozen at the left; the rows alternate in the
// grids' colours, whatever they hold. A heading click sorts by its column, then by the entry
// order; the two buttons above the list go back to the entry or the declaration order; the
// search row finds or filters by one column. The list reads its rows again, keeping the current
// entry by its key, when it is activated after a command that may have changed data, and at
// once after a delete or a validation. Other windows take the selected entry by its key and
// named fields (selectedEntry()), never by the list's column positions.
class Frm_Lista_Intrari : public ui::DocumentListWindow, private FirmWindow {
    Q_OBJECT
public:
    using Request = entries::EntryListRequest;

    explicit Frm_Lista_Intrari(QWidget* parent = nullptr);

    // Reads the entries of the request's selection. False when they could not be read: the
    // database's error is shown and the window closes.
    bool apply(const Request& request);

    std::optional<entries::SelectedEntry> selectedEntry() const;
    // The mode of the last window the list opened; View keeps the list from reading its rows
    // again on activation.
    EditorMode lastEditorMode() const { return m_lastMode; }

    // "Adauga", "Modificare", "Vizualizare": the entry editor in its mode.
    void addEntry();
    void modifyEntry();
    void viewEntry();
    // "Sterge" and "Validare".
    void deleteEntry();
    void validateEntry();
    // "Taxare": the tax lines of the selected entry, to correct or (validated) to view.
    void showTaxLines();
    void generateSad();
    void fillValueDeclaration();
    // The cumulation mode of the selected entry's declaration group.
    void chooseCumulationMode();
    // "Rapoarte": the entry report picker, which reads this list's selected row at each report.
    // An import entry ("IM") needs its currency, declaration date, import kind and supplier
    // first (each missing one said).
    void openReports();
    void requestImport();
    // "Verifica Scutire": the exemption check of the selected entry's declaration group.
    void checkExemption();
    void requestTemporaryAdmission();
    // "Reds. Costuri Transport": the value recalculation of the selected entry with transport
    // costs to add, for an entry that has additional costs and is not validated.
    void addTransportCosts();
    // "Nr Decl. Vam.": the numbering dialog for the selected import entry's declaration group,
    // refused when goods of its numbered declaration were consumed.
    void numberDeclaration();

protected:
    db::RecordSetOptions listOptions(const db::Dialect& dialect,
                                     const QList<db::RecordSetSortKey>& order) const override;
    bool requeriesOnActivation() const override { return m_lastMode != EditorMode::View; }

private:
    // The selected entry, or "Selectati un document" and nullopt.
    std::optional<entries::SelectedEntry> requireSelection() const;
    // The validated refusal; true when the entry is validated (the refusal shown).
    bool refusedAsValidated(const entries::SelectedEntry& entry) const;
    void closeOtherWindows();

    db::DocumentListFilter m_filter;
    EditorMode m_lastMode = EditorMode::Modify;
};

} // namespace tarvix
