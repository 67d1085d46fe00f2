#pragma once

#include "declarations/logic/SadGeneration.h"

#include "database/RecordSet.h"
#include "firmui/FirmWindow.h"

#include <QWidget>

#include <functional>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvix {

namespace ui {
class DataGrid;
class LookupCombo;
class RecordSetModel;
class ResultSetModel;
} // namespace ui

// What the import and the export declaration windows share: the header's boxes and code combos
// (object names as the windows name them, an array's elements "Exportator_0" …), Enter moving on
// and the whole text selected on entering a box, the marks options, the attached documents'
// grid with its drop-down of DocAtasate and its refusals, the required-field check and the
// header as the generation reads it. `CF` is CF_Destinatar (import) or CF_Exportator (export).
class SadDeclarationWindow : public QWidget, protected FirmWindow {
    Q_OBJECT
public:
    SadDeclarationWindow(const QString& name, bool exportWindow, QWidget* parent = nullptr);
    ~SadDeclarationWindow() override;

    // The header as the window holds it (combos by their text).
    declarations::SadHeader header() const;
    declarations::SadMarks marks() const;
    // The attached documents as the grid holds them (pending edits stored first).
    QList<declarations::AttachedDocument> documents() const;
    // The first required field left empty, with its message; false then.
    bool requiredFieldsFilled() const;

protected:
    // Fills the combos' lists from the common database.
    void loadCodeLists();
    // The documents of the grid, anew.
    void setDocuments(const QList<declarations::AttachedDocument>& documents);
    void setMarks(declarations::SadMarks marks);
    // The five lines of a party ("Exportator" or "Destinatar"): name, address or "XXX", postal
    // code and town ("XXX" for a missing one) joined by " - ", country or "XXX", an empty line.
    void presetParty(const QString& array, const QString& name, const QVariant& address, const QVariant& postalCode,
                     const QVariant& town, const QVariant& country);
    // The declarant's code and name and the party responsible for payment (the firm, "Banca: "
    // and its bank, "Cont: " and its account), "XXX" for a missing one.
    void presetDeclarantAndPayer(const QVariant& bank, const QVariant& account);
    // The header procedure's result; none when it fails (every preset then takes its fallback).
    static db::ResultSet headerRowOf(const std::function<db::ResultSet()>& read);
    // A column of its first row; Null without a row.
    static QVariant headerValue(const db::ResultSet& header, const char* column);
    // Shows a generation's outcome: the success message, "Nu exista Asycuda" before it when the
    // customs software is missing, or the error ("EROARE: " number " : " text) or refusal.
    void runGeneration(const std::function<declarations::SadWritten()>& generate);
    // The options every generation takes: the separators of the machine's locale, the code page
    // of the settings, today.
    static declarations::SadOptions generationOptions();
    static declarations::SadDestination destination();

    QLineEdit* box(const QString& name) const;
    ui::LookupCombo* combo(const QString& name) const;
    void setBox(const QString& name, const QString& text);
    void setCombo(const QString& name, const QString& code);

    QGridLayout* m_right = nullptr; // the right half, for the windows' own frames
    QPushButton* m_generate = nullptr;

private:
    void buildHeader();
    void buildMarks(QGridLayout* left);
    QList<QWidget*> buildRightColumn(const std::function<QLineEdit*(int maxLength)>& newBox);
    void nameOwnBoxes();
    void followTabOrder();
    void setUpCodeLists();
    void buildDocumentsGrid();

    bool m_export;
    QList<QWidget*> m_tabOrder;
    QList<QRadioButton*> m_marks;
    ui::DataGrid* m_grid = nullptr;
    std::unique_ptr<db::RecordSet> m_documents;
    ui::RecordSetModel* m_documentsModel = nullptr;
    db::ResultSet m_documentKinds;
    ui::ResultSetModel* m_documentKindsModel = nullptr;
};

} // namespace tarvix
