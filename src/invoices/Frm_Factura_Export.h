#pragma once

#include "InvoiceRequests.h"
#include "invoices/logic/InvoiceModels.h"

#include "firmui/FirmWindow.h"
#include "widgets/RecordFormBinding.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tarvix::db {
class RecordSet;
}
namespace tarvix::ui {
class CommandButton;
class LookupCombo;
}

namespace tarvix {

// "Facturi Export": the header of one export invoice, every control bound to one column of its
// row in Factura_Export_Antet. A new invoice starts from the chosen model (or blank), with the
// firm's seller block and standard text; the line buttons store the header (after the required
// check) and open the lines or their take-over from deliveries; "Retine Modificari" and closing
// store it too, and a header that cannot be stored is reported (closing then asks whether to
// leave it unsaved). Dates and amounts are read in the user's notation, once, and travel typed.
// The field that has the focus is marked; Enter moves on in the single-line fields, the code
// boxes and "Se incaseaza".
class Frm_Factura_Export : public QWidget, private FirmWindow {
    Q_OBJECT
public:
    using Request = invoices::ExportInvoiceHeaderRequest;

    explicit Frm_Factura_Export(QWidget* parent = nullptr);
    ~Frm_Factura_Export() override;

    // Opens the invoice of the request; false (the error shown) when its row cannot be read.
    bool apply(const Request& request);

    // The commands.
    void enterLinesManually();
    void takeOverLines();
    // "Retine Modificari": false when the header could not be stored (said).
    bool keepChanges();
    void appendDeclarationList();
    void appendDeclarationOfOrigin();

    const db::RecordSet* header() const { return m_header.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void fillLists();
    void setFocusOrder();
    void applyModel(const QString& name);
    // The controls' values as a model, and the model saved under a name the user gives.
    invoices::InvoiceModel currentModel() const;
    void saveModel();
    // The first required control that is empty, said; true when all are filled.
    bool requiredFilled() const;
    // Stores the header when its number is filled. The refusal or the error's text, empty when
    // stored (or nothing to store).
    QString store();
    // Stores for a line command; false (the error shown) when it could not.
    bool storeForLines();
    void paymentLeft();
    void partnerLeft(ui::LookupCombo* combo, QPlainTextEdit* party, QLineEdit* vat);
    QWidget* control(const QString& name) const;
    QString boxText(const QString& name) const;

    EditorMode m_mode = EditorMode::View;
    std::unique_ptr<db::RecordSet> m_header;
    ui::RecordFormBinding m_form;
    QHash<QString, QLineEdit*> m_lines;
    QHash<QString, QPlainTextEdit*> m_texts;
    QHash<QString, ui::LookupCombo*> m_combos;
    QCheckBox* m_payment = nullptr;
    QCheckBox* m_saveModel = nullptr;
    QComboBox* m_languages = nullptr;
    ui::CommandButton* m_linesButton = nullptr;
    ui::CommandButton* m_takeOverButton = nullptr;
    QString m_standardTextAtOpening;
    QHash<QWidget*, bool> m_marked; // the family of controls the focus marks
};

} // namespace tarvix
